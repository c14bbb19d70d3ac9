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
  // Nothing named at a keyword, a number or a plain variable.
  EXPECT_TRUE(At("textDocument/references", "Edit.pb", 2, 2)["result"].is_null());
  EXPECT_TRUE(At("textDocument/references", "Edit.pb", 2, 37)["result"].is_null());
  EXPECT_TRUE(At("textDocument/references", "Edit.pb", 8, 0)["result"].is_null());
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
}

}  // namespace
}  // namespace qblx
