/*
 * Checks the folding ranges the server gives for documents opened in the test project. Each case
 * is opened as Fold.pb and its ranges are compared as text, and an include file is checked both as
 * saved and with unsaved edits.
 */
#include "lsp/folding.h"

#include "support/lsp_fixture.h"

namespace qblx {
namespace {

using FoldingTest = LspProjectTest;

// "start-end" of every range, in the order the server gives them.
std::string Ranges(const lsp::json& response) {
  // Each range is written as start-end with a trailing space, so an answer with no ranges gives
  // the empty string.
  std::string out;
  for (const lsp::json& range : response["result"])
    out += std::to_string(range["startLine"].get<int>()) + "-" +
           std::to_string(range["endLine"].get<int>()) + " ";
  return out;
}

TEST_F(FoldingTest, BlocksOfTheToolsetAndOfPureBasic) {
  // Each case names what it checks, its lines and the expected ranges in the server's order; inner
  // blocks come before the blocks around them, as in 2-3 1-4 0-5.
  const struct {
    const char* what;
    std::vector<std::string> lines;
    const char* ranges;
  } cases[] = {
      {"class, section and method",
       {"Class A", "  BeginPublic", "    Method M()", "      x = 1", "    EndMethod",
        "  EndPublic", "EndClass"},
       "2-3 1-4 0-5 "},
      {"letter case and the Repeat pairs",
       {"REPEAT", "  x + 1", "until x > 3", "Repeat", "  Delay(1)", "ForEver"},
       "0-1 3-4 "},
      {"every closing word of its own opening words",
       {"ProcedureC P()", "  ForEach l()", "    a = 1", "  Next", "  Select a", "    Case 1",
        "  EndSelect", "EndProcedure"},
       "1-2 4-5 0-6 "},
      {"words in strings and comments open and close nothing",
       {"If a ; While", "  s$ = \"EndIf\"", "  b = 1", "EndIf ; Wend"},
       "0-2 "},
      {"a block on one line, and one without a body",
       {"If a : b = 1 : EndIf", "While x", "Wend"},
       ""},
      {"an opening word never closed ends with the block around it",
       {"Procedure P()", "  If a", "    b = 1", "EndProcedure", "EndIf"},
       "0-2 "},
      {"blocks of PureBasic's declarations",
       {"Structure S", "  a.l", "EndStructure", "DataSection", "  Data.l 1", "EndDataSection",
        "CompilerIf #True", "  x = 1", "CompilerEndIf", "With *p", "  \\a = 1", "EndWith"},
       "0-1 3-4 6-7 9-10 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case reuses the path Fold.pb, and SCOPED_TRACE tags a failure with the case's
    // description.
    Open("Fold.pb", Joined(c.lines));
    EXPECT_EQ(Ranges(Whole("textDocument/foldingRange", "Fold.pb")), c.ranges);
  }
}

TEST_F(FoldingTest, IncludeFileAsTheEditorHoldsIt) {
  EXPECT_EQ(Ranges(Whole("textDocument/foldingRange", "lib/Shapes.pbi")),
            "4-5 1-9 14-15 17-18 12-19 ");
  std::vector<std::string> lines = ShapesLines();
  lines[10] = "";  // Shape's EndClass taken out, unsaved: Shape stays open
  // The edited lines are held as the editor's text, so Shape's range 1-9 is gone from the answer
  // while the other ranges keep their lines.
  Open("lib/Shapes.pbi", Joined(lines));
  EXPECT_EQ(Ranges(Whole("textDocument/foldingRange", "lib/Shapes.pbi")),
            "4-5 14-15 17-18 12-19 ");
}

}  // namespace
}  // namespace qblx
