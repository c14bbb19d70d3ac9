#include "lsp/semantic_tokens.h"

#include "support/lsp_fixture.h"

namespace qblx {
namespace {

using SemanticTokensTest = LspProjectTest;

// "line:start:length:type" with "+" for a declaration, per token, decoded
// from the protocol's relative form with the legend of the initialize result.
std::vector<std::string> Decode(const lsp::json& data, const lsp::json& legend) {
  std::vector<std::string> out;
  int line = 0, start = 0;
  for (size_t i = 0; i + 5 <= data.size(); i += 5) {
    const int deltaLine = data[i].get<int>();
    start = deltaLine == 0 ? start + data[i + 1].get<int>() : data[i + 1].get<int>();
    line += deltaLine;
    out.push_back(std::to_string(line) + ":" + std::to_string(start) + ":" +
                  std::to_string(data[i + 2].get<int>()) + ":" +
                  legend["tokenTypes"][data[i + 3].get<int>()].get<std::string>() +
                  (data[i + 4].get<int>() == 1 ? "+" : ""));
  }
  return out;
}

TEST_F(SemanticTokensTest, ClassesMembersAndTheToolsetsKeywords) {
  const json legend = initialized["result"]["capabilities"]["semanticTokensProvider"]["legend"];
  Open("Sem.pb", Joined({
                     "XIncludeFile \"lib/Shapes.pbi\"",                           // 0
                     "Class Box Extends Shape ; Class Fake",                      // 1
                     "  Public *Inner.Circle",                                    // 2
                     "  Public Method Area()",                                    // 3
                     "    ProcedureReturn This\\Width",                           // 4
                     "  EndMethod",                                               // 5
                     "EndClass",                                                  // 6
                     "Define *b.Box = NewObject.Box() : s$ = \"NewObject.Box\"",  // 7
                 }));
  const json tokens = Whole("textDocument/semanticTokens/full", "Sem.pb")["result"];
  EXPECT_EQ(Decode(tokens["data"], legend),
            (std::vector<std::string>{
                "1:0:5:keyword", "1:6:3:class+", "1:18:5:class",                     //
                "2:2:6:keyword", "2:10:5:property+", "2:16:6:class",                 //
                "3:2:6:keyword", "3:9:6:keyword", "3:16:4:method+",                  //
                "4:20:4:keyword", "4:25:5:property",                                 //
                "5:2:9:keyword", "6:0:8:keyword",                                    //
                "7:10:3:class", "7:16:9:keyword", "7:26:3:class"}));
}

// An abstract method is a method, declared where Abstract names it; a
// member whose name ends its line keeps its whole length.
TEST_F(SemanticTokensTest, AbstractMethodsAndNamesAtTheLineEnd) {
  const json legend = initialized["result"]["capabilities"]["semanticTokensProvider"]["legend"];
  Open("Abs.pb", Joined({
                     "Class Figure",                    // 0
                     "  Public Abstract.d Area()",      // 1
                     "  Public count.i",                // 2
                     "EndClass",                        // 3
                     "Define *f.Figure",                // 4
                     "*f\\count",                       // 5
                 }));
  const json tokens = Whole("textDocument/semanticTokens/full", "Abs.pb")["result"];
  EXPECT_EQ(Decode(tokens["data"], legend),
            (std::vector<std::string>{"0:0:5:keyword", "0:6:6:class+",                       //
                                      "1:2:6:keyword", "1:9:8:keyword", "1:20:4:method+",   //
                                      "2:2:6:keyword", "2:9:5:property+", "3:0:8:keyword",  //
                                      "4:10:6:class", "5:3:5:property"}));
}

}  // namespace
}  // namespace qblx
