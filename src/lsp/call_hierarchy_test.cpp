#include "lsp/call_hierarchy.h"

#include "support/class_nav_fixture.h"

namespace qblx {
namespace {

using CallHierarchyTest = ClassNavTest;

TEST_F(CallHierarchyTest, PreparedOnMethodsAndProcedures) {
  Open("Main.pb");
  const struct {
    const char* file;
    int line, character;
    const char* item;  // "" for none
  } cases[] = {
      {"Main.pb", 13, 3, "Paint@Main.pb:8"},        // a call
      {"Main.pb", 8, 12, "Paint@Main.pb:8"},        // its Procedure line
      {"Main.pb", 16, 4, "Draw@Round.pbi:5"},       // *c\Draw(): the Circle's
      {"lib/Shapes.pbi", 2, 17, "Draw@Shapes.pbi:2"},  // a declaration
      {"Main.pb", 19, 11, "Length@Geo.pbi:3"},      // a module's class
      {"lib/Geo.pbi", 8, 16, "Length@Geo.pbi:3"},   // its body in the module
      {"Main.pb", 10, 30, ""},                      // a name in a comment
      {"Main.pb", 15, 1, ""},                       // a keyword
      {"lib/Round.pbi", 1, 10, ""},                 // an attribute
  };
  for (const auto& c : cases) {
    const json items = At("textDocument/prepareCallHierarchy", c.file, c.line, c.character);
    EXPECT_EQ(Items(items), (*c.item ? std::vector<std::string>{c.item} : std::vector<std::string>{}))
        << c.file << ":" << c.line << ":" << c.character;
  }
}

TEST_F(CallHierarchyTest, IncomingAndOutgoingCalls) {
  Open("Main.pb");
  const struct {
    const char* file;
    int line, character;
    std::vector<std::string> incoming, outgoing;
  } cases[] = {
      {"Main.pb", 8, 12, {"Twice@Main.pb:12 13:2-7 13:14-19"},
       {"Draw@Shapes.pbi:2 9:5-9", "Area@Shapes.pbi:1 10:11-15"}},
      // Called from the main code: the file stands for it.
      {"Main.pb", 12, 12, {"Main.pb@Main.pb:0 17:0-5"}, {"Paint@Main.pb:8 13:2-7 13:14-19"}},
      // Called through Shape and through Parent\ of a subclass.
      {"lib/Shapes.pbi", 2, 17, {"Paint@Main.pb:8 9:5-9", "Draw@Round.pbi:5 6:11-15"}, {}},
      // The Circle's Draw: behind a Shape it may run, behind a Circle it
      // does; Ring's own Draw hides it except through Parent\.
      {"lib/Round.pbi", 5, 17,
       {"Paint@Main.pb:8 9:5-9", "Main.pb@Main.pb:0 16:3-7", "Draw@Round.pbi:10 11:11-15"},
       {"Draw@Shapes.pbi:2 6:11-15"}},
      // A call behind a Shape or a Circle may hold a Ring.
      {"lib/Round.pbi", 10, 17, {"Paint@Main.pb:8 9:5-9", "Main.pb@Main.pb:0 16:3-7"},
       {"Draw@Round.pbi:5 11:11-15", "Area@Round.pbi:2 11:25-29"}},
      // An abstract method is called through its class only; This\Area()
      // in a Ring runs the Circle's.
      {"lib/Shapes.pbi", 1, 21, {"Paint@Main.pb:8 10:11-15"}, {}},
      {"lib/Round.pbi", 2, 18, {"Paint@Main.pb:8 10:11-15", "Draw@Round.pbi:10 11:25-29"}, {}},
      {"lib/Geo.pbi", 3, 23, {"Length@Main.pb:4 5:24-30", "Main.pb@Main.pb:0 19:9-15"}, {}},
      {"Main.pb", 4, 20, {"Main.pb@Main.pb:0 19:9-15"}, {"Length@Geo.pbi:3 5:24-30"}},
  };
  for (const auto& c : cases) {
    const json item = ItemAt("textDocument/prepareCallHierarchy", c.file, c.line, c.character);
    ASSERT_TRUE(item.is_object()) << c.file << ":" << c.line;
    EXPECT_EQ(Calls(Ask("callHierarchy/incomingCalls", json{{"item", item}}), "from"), c.incoming)
        << c.file << ":" << c.line;
    EXPECT_EQ(Calls(Ask("callHierarchy/outgoingCalls", json{{"item", item}}), "to"), c.outgoing)
        << c.file << ":" << c.line;
  }
}

TEST_F(CallHierarchyTest, TheMainCodeOfAFile) {
  Open("Main.pb");
  const json twice = ItemAt("textDocument/prepareCallHierarchy", "Main.pb", 12, 12);
  const json callers = Ask("callHierarchy/incomingCalls", json{{"item", twice}});
  ASSERT_EQ(callers.size(), 1u);
  // Its outgoing calls are those outside every body, in line order.
  EXPECT_EQ(Calls(Ask("callHierarchy/outgoingCalls", json{{"item", callers[0]["from"]}}), "to"),
            (std::vector<std::string>{"Draw@Round.pbi:5 16:3-7", "Twice@Main.pb:12 17:0-5",
                                      "Length@Geo.pbi:3 19:9-15"}));
}

}  // namespace
}  // namespace qblx
