#include "lsp/references.h"

#include "support/lsp_fixture.h"

namespace qblx {
namespace {

class ReferencesTest : public LspProjectTest {
 protected:
  // "file:line:start-end" of each location, the declarations marked "+"
  // when `withDeclaration` asks for them apart.
  std::vector<std::string> Places(const json& locations) {
    std::vector<std::string> out;
    for (const json& location : locations) {
      std::string file = location["uri"].get<std::string>();
      file = file.substr(file.rfind('/') + 1);
      const json& range = location["range"];
      out.push_back(file + ":" + std::to_string(range["start"]["line"].get<int>()) + ":" +
                    std::to_string(range["start"]["character"].get<int>()) + "-" +
                    std::to_string(range["end"]["character"].get<int>()));
    }
    return out;
  }
  std::vector<std::string> References(const std::string& file, int line, int character,
                                      bool declarations = true) {
    return Places(At("textDocument/references", file, line, character,
                     json{{"context", {{"includeDeclaration", declarations}}}})["result"]);
  }
};

TEST_F(ReferencesTest, ClassesAcrossTheProjectsFiles) {
  Open("Edit.pb");
  // Types of variables, parameters and attributes, NewObject, Extends and
  // the declaration; never the names in comments and strings.
  const std::vector<std::string> circle = {"Edit.pb:2:10-16", "Edit.pb:2:29-35",
                                           "Shapes.pbi:12:6-12", "Scene.pbi:1:15-21"};
  EXPECT_EQ(References("Edit.pb", 2, 12), circle);
  EXPECT_EQ(References("Edit.pb", 2, 31), circle);
  EXPECT_EQ(References("lib/Scene.pbi", 1, 15), circle);
  EXPECT_EQ(References("lib/Shapes.pbi", 12, 8, false),
            (std::vector<std::string>{"Edit.pb:2:10-16", "Edit.pb:2:29-35", "Scene.pbi:1:15-21"}));
  EXPECT_EQ(References("lib/Shapes.pbi", 1, 6),
            (std::vector<std::string>{"Shapes.pbi:1:6-11", "Shapes.pbi:12:21-26",
                                      "Scene.pbi:2:25-30"}));
  // Nothing named at a keyword or a number; a plain variable is its own.
  EXPECT_TRUE(At("textDocument/references", "Edit.pb", 2, 2)["result"].is_null());
  EXPECT_TRUE(At("textDocument/references", "Edit.pb", 2, 37)["result"].is_null());
  EXPECT_EQ(References("Edit.pb", 8, 0), (std::vector<std::string>{"Edit.pb:8:0-2"}));
}

TEST_F(ReferencesTest, MembersThroughEveryKindOfReach) {
  Open("Edit.pb");
  // A method, its override and the call through Parent share one slot; the
  // calls behind an object, a parameter, With and a typed attribute chain.
  const std::vector<std::string> draw = {
      "Edit.pb:3:3-7",     "Shapes.pbi:8:16-20", "Shapes.pbi:17:16-20", "Shapes.pbi:18:11-15",
      "Scene.pbi:3:7-11", "Scene.pbi:5:7-11",   "Scene.pbi:8:14-18"};
  const struct {
    const char* file;
    int line, character;
  } fromEach[] = {{"Edit.pb", 3, 4},         {"lib/Shapes.pbi", 8, 17}, {"lib/Shapes.pbi", 17, 16},
                  {"lib/Shapes.pbi", 18, 13}, {"lib/Scene.pbi", 5, 9},   {"lib/Scene.pbi", 8, 16}};
  for (const auto& from : fromEach)
    EXPECT_EQ(References(from.file, from.line, from.character), draw)
        << from.file << ":" << from.line;
  // An attribute, written behind This and behind the backslash of a With.
  EXPECT_EQ(References("lib/Scene.pbi", 6, 8, false),
            (std::vector<std::string>{"Shapes.pbi:5:9-14", "Scene.pbi:6:7-12"}));
  // A member of the subclass only: not in the parent's files' other classes.
  EXPECT_EQ(References("Edit.pb", 4, 5),
            (std::vector<std::string>{"Edit.pb:4:3-9", "Shapes.pbi:13:9-15"}));
}

TEST_F(ReferencesTest, HighlightsStayInTheDocument) {
  Open("Edit.pb");
  const json highlights = At("textDocument/documentHighlight", "lib/Shapes.pbi", 12, 8)["result"];
  ASSERT_EQ(highlights.size(), 1u);
  EXPECT_EQ(highlights[0]["range"]["start"]["line"], 12);
  EXPECT_EQ(highlights[0]["kind"], 3);  // the declaration
  const json inEdit = At("textDocument/documentHighlight", "Edit.pb", 2, 12)["result"];
  ASSERT_EQ(inEdit.size(), 2u);
  EXPECT_EQ(inEdit[1]["range"]["start"]["character"], 29);
  EXPECT_EQ(inEdit[1]["kind"], 1);
  const json draws = At("textDocument/documentHighlight", "lib/Scene.pbi", 3, 8)["result"];
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[2]["range"], json::parse(R"({"start":{"line":8,"character":14},
                                              "end":{"line":8,"character":18}})"));
}

}  // namespace
}  // namespace qblx
