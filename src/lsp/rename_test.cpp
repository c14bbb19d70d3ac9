#include "lsp/rename.h"

#include "support/lsp_fixture.h"

namespace qblx {
namespace {

using RenameTest = LspProjectTest;

// "file:line:start-end=text" of every edit, files in name order.
std::vector<std::string> Edits(const lsp::json& edit) {
  std::vector<std::string> out;
  for (const auto& [uri, edits] : edit["changes"].items()) {
    const std::string file = uri.substr(uri.rfind('/') + 1);
    for (const lsp::json& e : edits)
      out.push_back(file + ":" + std::to_string(e["range"]["start"]["line"].get<int>()) + ":" +
                    std::to_string(e["range"]["start"]["character"].get<int>()) + "-" +
                    std::to_string(e["range"]["end"]["character"].get<int>()) + "=" +
                    e["newText"].get<std::string>());
  }
  return out;
}

TEST_F(RenameTest, AClassInEveryFileOfTheProject) {
  Open("Edit.pb");
  const json prepared = At("textDocument/prepareRename", "Edit.pb", 2, 31)["result"];
  EXPECT_EQ(prepared, json::parse(R"({"placeholder":"Circle","range":{
      "start":{"line":2,"character":29},"end":{"line":2,"character":35}}})"));
  const json edit =
      At("textDocument/rename", "Edit.pb", 2, 31, json{{"newName", "Ring"}})["result"];
  EXPECT_EQ(Edits(edit), (std::vector<std::string>{"Edit.pb:2:10-16=Ring", "Edit.pb:2:29-35=Ring",
                                                   "Scene.pbi:1:15-21=Ring",
                                                   "Shapes.pbi:12:6-12=Ring"}));
  // Only the letter case changed: not a clash with itself.
  EXPECT_EQ(Edits(At("textDocument/rename", "Edit.pb", 2, 31, json{{"newName", "CIRCLE"}})["result"])
                .size(),
            4u);
}

TEST_F(RenameTest, RefusedWithTheReason) {
  Open("Edit.pb");
  const struct {
    const char* what;
    const char* file;
    int line, character;
    const char* newName;  // nullptr: prepareRename
    const char* error;
  } cases[] = {
      {"a PureBasic keyword", "Edit.pb", 2, 2, nullptr, "\"Define\" is a keyword, not a name"},
      {"a toolset keyword", "Edit.pb", 2, 22, nullptr, "\"NewObject\" is a keyword, not a name"},
      {"no class or member", "Edit.pb", 8, 0, nullptr,
       "Only a class or a member of a class can be renamed"},
      {"into a keyword", "Edit.pb", 2, 12, "endif", "\"endif\" is a keyword, not a name"},
      {"into a toolset word", "Edit.pb", 2, 12, "This", "\"This\" is a keyword, not a name"},
      {"into no name", "Edit.pb", 2, 12, "2Ring",
       "\"2Ring\" is not a PureBasic name: a letter or \"_\", then letters, digits or \"_\""},
      {"into two words", "Edit.pb", 2, 12, "Big Ring",
       "\"Big Ring\" is not a PureBasic name: a letter or \"_\", then letters, digits or \"_\""},
      {"into another class", "Edit.pb", 2, 12, "shape", "A class \"Shape\" exists already"},
      {"a member into an inherited one", "lib/Shapes.pbi", 13, 10, "WIDTH",
       "\"WIDTH\" is a member already: Circle.Width"},
      {"an override into a member of a class it reaches", "lib/Shapes.pbi", 17, 17, "area",
       "\"area\" is a member already: Shape.Area, Circle.Area"},
      {"a method into a protected attribute", "lib/Shapes.pbi", 8, 17, "hidden",
       "\"hidden\" is a member already: Shape.Hidden, Circle.Hidden"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const json response =
        c.newName ? At("textDocument/rename", c.file, c.line, c.character,
                       json{{"newName", c.newName}})
                  : At("textDocument/prepareRename", c.file, c.line, c.character);
    ASSERT_TRUE(response.contains("error")) << response;
    EXPECT_EQ(response["error"]["code"], -32803);
    EXPECT_EQ(response["error"]["message"], c.error);
  }
}

}  // namespace
}  // namespace qblx
