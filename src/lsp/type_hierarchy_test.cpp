#include "lsp/type_hierarchy.h"

#include <functional>

#include "support/class_nav_fixture.h"

namespace qblx {
namespace {

using TypeHierarchyTest = ClassNavTest;

TEST_F(TypeHierarchyTest, PreparedOnEveryWayOfNamingAClass) {
  Open("Main.pb");
  const struct {
    const char* file;
    int line, character;
    const char* item;  // "" for none
  } cases[] = {
      {"lib/Round.pbi", 0, 8, "Circle@Round.pbi:0"},   // its Class line
      {"lib/Round.pbi", 9, 22, "Circle@Round.pbi:0"},  // Extends
      {"Main.pb", 8, 20, "Shape@Shapes.pbi:0"},        // a parameter's type
      {"Main.pb", 15, 31, "Circle@Round.pbi:0"},       // NewObject.Circle
      {"Main.pb", 3, 25, "Vec2@Geo.pbi:1"},            // Extends Geo::Vec2
      {"Main.pb", 9, 3, ""},                           // an object variable
      {"Main.pb", 9, 6, ""},                           // a method
      {"Main.pb", 8, 2, ""},                           // a keyword
  };
  for (const auto& c : cases) {
    const json items = At("textDocument/prepareTypeHierarchy", c.file, c.line, c.character);
    EXPECT_EQ(Items(items), (*c.item ? std::vector<std::string>{c.item} : std::vector<std::string>{}))
        << c.file << ":" << c.line << ":" << c.character;
  }
  // The module's class is named with its module in the item's data.
  EXPECT_EQ(ItemAt("textDocument/prepareTypeHierarchy", "Main.pb", 3, 25)["data"]["name"],
            "Geo::Vec2");
}

TEST_F(TypeHierarchyTest, SupertypesAndSubtypesAcrossTheWorkspace) {
  Open("Main.pb");
  const struct {
    const char* file;
    int line, character;
    std::vector<std::string> supertypes, subtypes;
  } cases[] = {
      {"lib/Round.pbi", 9, 8, {"Circle@Round.pbi:0"}, {}},
      {"lib/Round.pbi", 0, 8, {"Shape@Shapes.pbi:0"}, {"Ring@Round.pbi:9"}},
      // Square is declared in a source nobody opened.
      {"lib/Shapes.pbi", 0, 8, {}, {"Circle@Round.pbi:0", "Square@Other.pb:1"}},
      {"lib/Geo.pbi", 1, 9, {}, {"Disc@Main.pb:3"}},
  };
  for (const auto& c : cases) {
    const json item = ItemAt("textDocument/prepareTypeHierarchy", c.file, c.line, c.character);
    ASSERT_TRUE(item.is_object()) << c.file << ":" << c.line;
    EXPECT_EQ(Items(Ask("typeHierarchy/supertypes", json{{"item", item}})), c.supertypes)
        << item["name"];
    EXPECT_EQ(Items(Ask("typeHierarchy/subtypes", json{{"item", item}})), c.subtypes)
        << item["name"];
  }
}

TEST_F(TypeHierarchyTest, AModulesClassIsOneClassWithItsMethods) {
  Open("Main.pb");
  // The block of bodies in Module Geo belongs to the class DeclareModule
  // exports, and "Declare" there declares a method, not an attribute.
  const json symbols = Ask("textDocument/documentSymbol",
                           json{{"textDocument", {{"uri", Uri("lib/Geo.pbi")}}}});
  // The outline nests the class in its module: one Vec2 wherever it stands.
  std::vector<json> classes;
  std::function<void(const json&)> collect = [&](const json& list) {
    for (const json& symbol : list) {
      if (symbol["name"] == "Vec2") classes.push_back(symbol);
      if (symbol.contains("children")) collect(symbol["children"]);
    }
  };
  collect(symbols);
  ASSERT_EQ(classes.size(), 1u) << symbols.dump();
  std::vector<std::string> members;
  for (const json& child : classes[0]["children"])
    members.push_back(child["name"].get<std::string>() + ":" + std::to_string(child["kind"].get<int>()));
  EXPECT_EQ(members, (std::vector<std::string>{"x:8", "Length:6"}));
}

TEST_F(TypeHierarchyTest, ItemsTheServerCannotFollow) {
  json item = ItemAt("textDocument/prepareTypeHierarchy", "lib/Round.pbi", 0, 8);
  ASSERT_TRUE(item.is_object());
  // A class that has gone since the item was given: no answer.
  item["data"]["name"] = "Gone";
  EXPECT_TRUE(Ask("typeHierarchy/subtypes", json{{"item", item}}).is_null());
  // One of a file that does not exist.
  json missing = item;
  missing["uri"] = Uri("Missing.pbi");
  EXPECT_TRUE(Ask("typeHierarchy/supertypes", json{{"item", missing}}).is_null());
  EXPECT_TRUE(Ask("callHierarchy/incomingCalls", json{{"item", missing}}).empty());
  // An item without the server's data is refused as invalid.
  item.erase("data");
  const json refused = client.Request("typeHierarchy/supertypes", json{{"item", item}});
  EXPECT_EQ(refused["error"]["code"], -32602);
}

}  // namespace
}  // namespace qblx
