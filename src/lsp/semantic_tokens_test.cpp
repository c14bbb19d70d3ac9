/*
 * Drives the server through the semantic-token requests on opened documents and checks each
 * answer, decoded with the legend the initialize result announced. Decode turns the relative
 * groups of five integers into readable tokens with absolute lines. Edited applies a delta's edits
 * to an earlier array, so a delta can be compared with a fresh full answer. Each test opens its
 * document before asking, and expected columns count from 0 in the line's text.
 */
#include "lsp/semantic_tokens.h"

#include <algorithm>

#include "support/lsp_fixture.h"

namespace qblx {
namespace {

using SemanticTokensTest = LspProjectTest;

// "line:start:length:type" with "+" for a declaration and "/name" for each
// other modifier, per token, decoded from the protocol's relative form with
// the legend of the initialize result.
std::vector<std::string> Decode(const lsp::json& data, const lsp::json& legend) {
  std::vector<std::string> out;
  int line = 0, start = 0;
  // Only whole groups of five are read; a trailing partial group is ignored.
  for (size_t i = 0; i + 5 <= data.size(); i += 5) {
    const int deltaLine = data[i].get<int>();
    start = deltaLine == 0 ? start + data[i + 1].get<int>() : data[i + 1].get<int>();
    line += deltaLine;
    out.push_back(std::to_string(line) + ":" + std::to_string(start) + ":" +
                  std::to_string(data[i + 2].get<int>()) + ":" +
                  legend["tokenTypes"][data[i + 3].get<int>()].get<std::string>());
    const int modifiers = data[i + 4].get<int>();
    // Bits are read from the lowest, so modifiers 3 (declaration and static) print as "+/static".
    for (size_t bit = 0; bit < legend["tokenModifiers"].size(); ++bit) {
      if (!(modifiers & (1 << bit))) continue;
      const std::string name = legend["tokenModifiers"][bit].get<std::string>();
      out.back() += name == "declaration" ? "+" : "/" + name;
    }
  }
  return out;
}

TEST_F(SemanticTokensTest, ClassesMembersAndTheToolsetsKeywords) {
  const json legend = initialized["result"]["capabilities"]["semanticTokensProvider"]["legend"];
  // Shape is not declared in this text, so its class mark and its abstract modifier come from the
  // project's class model. The "Class Fake" after ";" gets no mark.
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
                "1:0:5:keyword", "1:6:3:class+", "1:18:5:class/abstract",                   //
                "2:2:6:keyword", "2:10:5:property+", "2:16:6:class",                 //
                "3:2:6:keyword", "3:9:6:keyword", "3:16:4:method+",                  //
                "4:20:4:keyword", "4:25:5:property",                                 //
                "5:2:9:keyword", "6:0:8:keyword",                                    //
                "7:8:1:variable+", "7:10:3:class", "7:16:9:keyword", "7:26:3:class",  //
                "7:34:2:variable+"}));
}

// An abstract method is a method, declared where Abstract names it, and
// abstract, as is its class; a member whose name ends its line keeps its
// whole length.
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
  // "*f\count" ends the document: f is at 1, and count at 3 keeps all 5 letters.
  EXPECT_EQ(Decode(tokens["data"], legend),
            (std::vector<std::string>{
                "0:0:5:keyword", "0:6:6:class+/abstract",                                 //
                "1:2:6:keyword", "1:9:8:keyword", "1:20:4:method+/abstract",              //
                "2:2:6:keyword", "2:9:5:property+", "3:0:8:keyword",                      //
                "4:8:1:variable+", "4:10:6:class/abstract", "5:1:1:variable", "5:3:5:property"}));
}

// PureBasic's own names, declared and used: a module, a declared procedure,
// a structure and its field, a constant, a macro, a global variable, a
// procedure with its parameters and a local variable, and a method's
// parameter. Built-in types and macro parameters stay unmarked, as does a
// procedure's local variable named in the main code.
TEST_F(SemanticTokensTest, EveryKindOfName) {
  const json legend = initialized["result"]["capabilities"]["semanticTokensProvider"]["legend"];
  Open("Kinds.pb", Joined({
                       "DeclareModule Geo",                     // 0
                       "  Declare.i Scale(v)",                  // 1
                       "EndDeclareModule",                      // 2
                       "Structure Point",                       // 3
                       "  x.l",                                 // 4
                       "EndStructure",                          // 5
                       "#Limit = 10",                           // 6
                       "Macro Twice(v)",                        // 7
                       "  (v) * 2",                             // 8
                       "EndMacro",                              // 9
                       "Global total.i",                        // 10
                       "Procedure.i Sum(*p.Point, n)",          // 11
                       "  Protected k = n + #Limit",            // 12
                       "  total + *p\\x + Twice(k)",            // 13
                       "  ProcedureReturn Geo::Scale(k)",       // 14
                       "EndProcedure",                          // 15
                       "Class Box",                             // 16
                       "  Public size.i",                       // 17
                       "  Public Method Grow(by.i)",            // 18
                       "    This\\size + by",                   // 19
                       "  EndMethod",                           // 20
                       "EndClass",                              // 21
                       "Procedure Other()",                     // 22
                       "  k = 1",                               // 23
                       "EndProcedure",                          // 24
                       "k + total",                             // 25
                   }));
  const json tokens = Whole("textDocument/semanticTokens/full", "Kinds.pb")["result"];
  EXPECT_EQ(Decode(tokens["data"], legend),
            (std::vector<std::string>{
                "0:14:3:namespace+", "1:12:5:function+", "3:10:5:struct+", "4:2:1:property+",
                "6:0:6:variable+/readonly", "7:6:5:macro+", "10:7:5:variable+/static",
                "11:12:3:function+", "11:17:1:parameter+", "11:19:5:struct", "11:26:1:parameter+",
                "12:12:1:variable+", "12:16:1:parameter", "12:20:6:variable/readonly",
                "13:2:5:variable/static", "13:11:1:parameter", "13:13:1:property",
                "13:17:5:macro", "13:23:1:variable",                                       //
                "14:18:3:namespace", "14:23:5:function", "14:29:1:variable",               //
                "16:0:5:keyword", "16:6:3:class+", "17:2:6:keyword", "17:9:4:property+",  //
                "18:2:6:keyword", "18:9:6:keyword", "18:16:4:method+", "18:21:2:parameter+",
                "19:4:4:keyword", "19:9:4:property", "19:16:2:parameter",                 //
                "20:2:9:keyword", "21:0:8:keyword", "22:10:5:function+", "23:2:1:variable+",
                "25:4:5:variable/static"}));
}

// The integers of `data` with the edits of a delta answer made, the later
// edits first so that the earlier starts still hold.
std::vector<int> Edited(std::vector<int> data, const lsp::json& edits) {
  // Sorting by start, highest first, keeps each lower start valid after the higher edits change
  // the array's length.
  std::vector<lsp::json> sorted(edits.begin(), edits.end());
  std::sort(sorted.begin(), sorted.end(),
            [](const lsp::json& a, const lsp::json& b) { return a["start"] > b["start"]; });
  for (const lsp::json& edit : sorted) {
    const auto at = data.begin() + edit["start"].get<ptrdiff_t>();
    data.erase(at, at + edit["deleteCount"].get<ptrdiff_t>());
    // An edit that only deletes may carry no data.
    const std::vector<int> inserted =
        edit.value("data", lsp::json::array()).get<std::vector<int>>();
    data.insert(data.begin() + edit["start"].get<ptrdiff_t>(), inserted.begin(), inserted.end());
  }
  return data;
}

// After an edit the delta from the earlier result gives the tokens a full
// request gives; a result id the server no longer knows gets the whole
// tokens. A range gives the full tokens of its lines; a singleton is static.
TEST_F(SemanticTokensTest, DeltaAndRangeAgreeWithTheWholeTokens) {
  const json legend = initialized["result"]["capabilities"]["semanticTokensProvider"]["legend"];
  const std::vector<std::string> lines = {
      "Singleton Class Counter",   // 0
      "  Public count.i",          // 1
      "  Public Method Add()",     // 2
      "    This\\count + 1",       // 3
      "  EndMethod",               // 4
      "EndClass",                  // 5
      "Define *c.Counter",         // 6
      "*c\\Add()",                 // 7
  };
  Open("Delta.pb", Joined(lines));
  const json first = Whole("textDocument/semanticTokens/full", "Delta.pb")["result"];
  ASSERT_TRUE(first["resultId"].is_string());
  // The third token is Counter, after the keywords Singleton and Class; a singleton class gets
  // static.
  EXPECT_EQ(Decode(first["data"], legend)[2], "0:16:7:class+/static");

  std::vector<std::string> edited = lines;
  edited.insert(edited.begin() + 6, "; a new line");
  edited[1] = "  Public total.i";
  edited[3] = "    This\\total + 1";
  Change("Delta.pb", Joined(edited));
  const json delta = Whole("textDocument/semanticTokens/full/delta", "Delta.pb",
                           json{{"previousResultId", first["resultId"]}})["result"];
  ASSERT_TRUE(delta.contains("edits"));
  // Each kept answer takes the next counter value as its id.
  EXPECT_NE(delta["resultId"], first["resultId"]);
  const json full = Whole("textDocument/semanticTokens/full", "Delta.pb")["result"];
  EXPECT_EQ(Edited(first["data"].get<std::vector<int>>(), delta["edits"]),
            full["data"].get<std::vector<int>>());

  // Find fails for this id, so no edits are made and the answer carries only the whole tokens.
  const json unknown = Whole("textDocument/semanticTokens/full/delta", "Delta.pb",
                             json{{"previousResultId", "no such result"}})["result"];
  EXPECT_EQ(unknown["data"], full["data"]);

  const json range = Whole("textDocument/semanticTokens/range", "Delta.pb",
                           json{{"range", {{"start", {{"line", 2}, {"character", 0}}},
                                           {"end", {{"line", 3}, {"character", 99}}}}}})["result"];
  std::vector<std::string> expected;
  for (const std::string& token : Decode(full["data"], legend))
    if (token.starts_with("2:") || token.starts_with("3:")) expected.push_back(token);
  EXPECT_EQ(Decode(range["data"], legend), expected);
  // Guards against both sides being empty, which would pass without checking anything.
  EXPECT_FALSE(expected.empty());
}

}  // namespace
}  // namespace qblx
