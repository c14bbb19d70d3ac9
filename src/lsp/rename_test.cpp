/*
 * Checks prepareRename and rename through the shared project fixture: the edits a class or method
 * rename makes across files, every refusal with its exact message, and the `$` suffix kept both
 * ways. Edits flattens a WorkspaceEdit into short strings, so each expectation is one readable
 * list.
 */
#include "lsp/rename.h"

#include "support/lsp_fixture.h"

namespace qblx {
namespace {

using RenameTest = LspProjectTest;

// "file:line:start-end=text" of every edit, files in name order.
std::vector<std::string> Edits(const lsp::json& edit) {
  std::vector<std::string> out;
  // The json object iterates its keys in sorted order, so edits come out grouped by uri.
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

TEST_F(RenameTest, AMethodThroughWithAndParent) {
  Open("Edit.pb");
  const std::vector<std::string> expected = {
      "Edit.pb:3:3-7=Render",     "Scene.pbi:3:7-11=Render",   "Scene.pbi:5:7-11=Render",
      "Scene.pbi:8:14-18=Render", "Shapes.pbi:8:16-20=Render", "Shapes.pbi:17:16-20=Render",
      "Shapes.pbi:18:11-15=Render"};
  // From the backslash of a With, and from a call through Parent.
  EXPECT_EQ(Edits(At("textDocument/rename", "lib/Scene.pbi", 5, 8,
                     json{{"newName", "Render"}})["result"]),
            expected);
  EXPECT_EQ(Edits(At("textDocument/rename", "lib/Shapes.pbi", 18, 12,
                     json{{"newName", "Render"}})["result"]),
            expected);
  const json prepared = At("textDocument/prepareRename", "lib/Scene.pbi", 5, 8)["result"];
  EXPECT_EQ(prepared["placeholder"], "Draw");
  // The placeholder is the current name, and the range starts where the word does, not at the
  // cursor (character 8).
  EXPECT_EQ(prepared["range"]["start"]["character"], 7);
}

TEST_F(RenameTest, RefusedWithTheReason) {
  Open("Edit.pb");
  const struct {
    const char* what;
    const char* file;
    int line, character;
    // A case with a null newName sends prepareRename, so the refusal comes from resolving the
    // position alone.
    const char* newName;  // nullptr: prepareRename
    const char* error;
  } cases[] = {
      {"a PureBasic keyword", "Edit.pb", 2, 2, nullptr, "\"Define\" is a keyword, not a name"},
      {"a toolset keyword", "Edit.pb", 2, 22, nullptr, "\"NewObject\" is a keyword, not a name"},
      {"no name: a word of a string", "Edit.pb", 8, 8, nullptr,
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
      {"an attribute, from a use, into a method of the class", "Edit.pb", 4, 5, "Area",
       "\"Area\" is a member already: Circle.Area"},
      {"a type suffix added", "Edit.pb", 4, 5, "r$",
       "\"r$\" and \"Radius\" differ in the type suffix \"$\": a rename keeps the type of every use"},
      {"the constructor", "lib/Shapes.pbi", 4, 17, "Setup",
       "Init is the method NewObject calls: it keeps its name, and no other takes it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const json response =
        c.newName ? At("textDocument/rename", c.file, c.line, c.character,
                       json{{"newName", c.newName}})
                  : At("textDocument/prepareRename", c.file, c.line, c.character);
    ASSERT_TRUE(response.contains("error")) << response;
    // -32803 is the protocol's RequestFailed error code.
    EXPECT_EQ(response["error"]["code"], -32803);
    EXPECT_EQ(response["error"]["message"], c.error);
  }
}

// Taking a type suffix away changes the type of every use as much as
// adding one.
TEST_F(RenameTest, ATypeSuffixStaysEitherWay) {
  Open("Book.pb", "Class Book\n  Public Title$\nEndClass\nDefine *b.Book\n*b\\Title$ = \"x\"\n");
  for (const char* name : {"Title", "Name"}) {
    SCOPED_TRACE(name);
    const json response = At("textDocument/rename", "Book.pb", 1, 10, json{{"newName", name}});
    ASSERT_TRUE(response.contains("error")) << response;
    EXPECT_EQ(response["error"]["message"],
              "\"" + std::string(name) +
                  "\" and \"Title$\" differ in the type suffix \"$\": a rename keeps the type of every use");
  }
  // Keeping the `$` passes every check, and both places, declaration and use, are renamed.
  EXPECT_EQ(Edits(At("textDocument/rename", "Book.pb", 1, 10, json{{"newName", "Name$"}})["result"]),
            (std::vector<std::string>{"Book.pb:1:9-15=Name$", "Book.pb:4:3-9=Name$"}));
}

}  // namespace
}  // namespace qblx
