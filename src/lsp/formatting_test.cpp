/*
 * Checks formatting and range formatting through the server: each test opens a file, asks for
 * edits and applies them with Applied to compare the resulting text. The cases cover the toolset's
 * class words, PureBasic's nested and middle words, tabs against spaces and other tab sizes, and
 * words inside strings, inside comments, behind a backslash or after a module. They also cover
 * continued statements, closing words with nothing open, a range within a file and mixed line
 * breaks.
 */
#include "lsp/formatting.h"

#include "support/lsp_fixture.h"

namespace qblx {
namespace {

using FormattingTest = LspProjectTest;
using json = lsp::json;

// `text` with the edits of a formatting answer made (each within one line;
// the texts in these tests are ASCII, so characters are bytes).
std::string Applied(const std::string& text, const json& edits) {
  // The text is split after each break and each line keeps its break, so replacing a line's
  // leading part never touches its ending.
  std::vector<std::string> lines;  // each with its line break
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    // A \r followed by \n counts as one break; a lone \r or a lone \n also ends a line, as in the
    // line-break test.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    lines.push_back(text.substr(start, i + 1 - start));
    start = i + 1;
  }
  // A last line without a break is kept too; text that ends in a break adds no empty line.
  if (start < text.size()) lines.push_back(text.substr(start));
  for (const json& edit : edits) {
    const json& range = edit["range"];
    // The server's edits are expected to stay on one line and start at column 0, so each one
    // replaces only the line's leading blanks.
    EXPECT_EQ(range["start"]["line"], range["end"]["line"]);
    EXPECT_EQ(range["start"]["character"], 0);
    std::string& line = lines.at(range["start"]["line"].get<size_t>());
    // Columns count as bytes here. This works because every edit ends within the leading blanks,
    // before any non-ASCII character such as the é in the line-break test.
    line.replace(0, range["end"]["character"].get<size_t>(), edit["newText"].get<std::string>());
  }
  std::string out;
  for (const std::string& line : lines) out += line;
  return out;
}

// Builds the formatting options of a request; the range test adds a range to them for
// rangeFormatting.
json Options(int tabSize, bool spaces) {
  return json{{"options", {{"tabSize", tabSize}, {"insertSpaces", spaces}}}};
}

TEST_F(FormattingTest, LinesIndentedByTheIndentationTable) {
  // tabSize and spaces default to 2 and true, so only the cases that need tabs or another width
  // set them.
  const struct {
    const char* what;
    std::vector<std::string> in;
    std::vector<std::string> out;
    int tabSize = 2;
    bool spaces = true;
  } cases[] = {
      {"a class with its sections and methods",
       {"Singleton Class Box Extends Shape", "BeginPublic", "Method.d Area()",
        "    ProcedureReturn This\\w * 2", "EndMethod", "   EndPublic", "  BeginPrivate",
        "  Abstract Draw()", "EndPrivate", "  Public Method Init() : EndMethod", "  EndClass"},
       {"Singleton Class Box Extends Shape", "  BeginPublic", "    Method.d Area()",
        "      ProcedureReturn This\\w * 2", "    EndMethod", "  EndPublic", "  BeginPrivate",
        "    Abstract Draw()", "  EndPrivate", "  Public Method Init() : EndMethod", "EndClass"}},
      {"nested blocks, middle words and a Select two levels deep",
       {"Procedure.i P(a)", "If a > 1", "For i = 1 To a", "Select i", "Case 1", "x = 1",
        "Default", "x = 2", "EndSelect", "Next", "ElseIf a = 0", "Repeat : a + 1 : Until a > 3",
        "Else", "While a : Wend", "EndIf", "ProcedureReturn a", "EndProcedure"},
       {"Procedure.i P(a)", "  If a > 1", "    For i = 1 To a", "      Select i", "        Case 1",
        "          x = 1", "        Default", "          x = 2", "      EndSelect", "    Next",
        "  ElseIf a = 0", "    Repeat : a + 1 : Until a > 3", "  Else", "    While a : Wend",
        "  EndIf", "  ProcedureReturn a", "EndProcedure"}},
      {"compiler directives, in tabs; letter case of the words",
       {"compilerif #PB_Compiler_OS = #PB_OS_Linux", "x = 1", "CompilerElse", "  x = 2",
        "COMPILERENDIF", "CompilerSelect #A", "CompilerCase 1", "y = 1", "CompilerEndSelect"},
       {"compilerif #PB_Compiler_OS = #PB_OS_Linux", "\tx = 1", "CompilerElse", "\tx = 2",
        "COMPILERENDIF", "CompilerSelect #A", "\tCompilerCase 1", "\t\ty = 1",
        "CompilerEndSelect"},
       4, false},
      {"words in strings, comments, behind a backslash or a module; comment lines",
       {"If a ; Repeat", "s$ = \"EndIf\"", "; While", "*p\\Next = 1 : Geo::If()", "EndIf"},
       {"If a ; Repeat", "  s$ = \"EndIf\"", "  ; While", "  *p\\Next = 1 : Geo::If()",
        "EndIf"}},
      {"continued statements and blank lines keep their form",
       {"Procedure P(a,", "           b)", "x = Max(a, ", "        b) ; first", "If a And", "b",
        "y = a + _", "   b", "   ", "", "EndIf", "EndProcedure"},
       {"Procedure P(a,", "           b)", "  x = Max(a, ", "        b) ; first", "  If a And",
        "b", "    y = a + _", "   b", "   ", "", "  EndIf", "EndProcedure"}},
      {"a closing word with nothing open stays at the left margin",
       {"  EndIf", "  x = 1", "Wend : If a", "b = 1", "EndIf"},
       {"EndIf", "x = 1", "Wend : If a", "  b = 1", "EndIf"}},
      {"structures, modules and macros",
       {"DeclareModule Geo", "Structure Vec", "StructureUnion", "a.l", "EndStructureUnion",
        "EndStructure", "EndDeclareModule", "Macro M(x)", "x + 1", "EndMacro",
        "Enumeration", "#One", "EndEnumeration"},
       {"DeclareModule Geo", "   Structure Vec", "      StructureUnion", "         a.l",
        "      EndStructureUnion", "   EndStructure", "EndDeclareModule", "Macro M(x)",
        "   x + 1", "EndMacro", "Enumeration", "   #One", "EndEnumeration"},
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string in = Joined(c.in);
    // The file's text is opened before the request because Formatting reads it back through the
    // platform.
    Open("Format.pb", in);
    const json edits =
        Whole("textDocument/formatting", "Format.pb", Options(c.tabSize, c.spaces))["result"];
    EXPECT_EQ(Applied(in, edits), Joined(c.out));
    // A line that already stands right gets no edit.
    size_t changed = 0;
    // The number of lines that differ is the expected number of edits: in the first case 8 of the
    // 11 lines change.
    for (size_t i = 0; i < c.in.size(); ++i) changed += c.in[i] != c.out[i];
    EXPECT_EQ(edits.size(), changed);
  }
}

// A range is indented with the levels of the whole file and only its lines
// change; an end at the start of a line leaves that line out.
TEST_F(FormattingTest, RangeInTheMiddleOfAFile) {
  const std::string in = Joined({"Procedure P()", "If a", "x = 1", "y = 2", "z = 3", "EndIf",
                                 "EndProcedure"});
  Open("Range.pb", in);
  json params = Options(2, true);
  params["range"] = {{"start", {{"line", 2}, {"character", 3}}},
                     {"end", {{"line", 4}, {"character", 0}}}};
  const json edits = Whole("textDocument/rangeFormatting", "Range.pb", params)["result"];
  EXPECT_EQ(Applied(in, edits), Joined({"Procedure P()", "If a", "    x = 1", "    y = 2", "z = 3",
                                        "EndIf", "EndProcedure"}));
}

// Line breaks of every kind stay as they are: the edits touch the blanks
// in front of the lines alone.
TEST_F(FormattingTest, LineBreaksStay) {
  // The text mixes \r\n, a lone \r after EndClass and a lone \n after If b. A tab indent and a
  // non-ASCII comment show that only the leading blanks are replaced.
  const std::string in =
      "Class A\r\nMethod M()\r\n\tx = 1 ; é\r\nEndMethod\r\nEndClass\rIf b\nc = 1\r\nEndIf\r\n";
  Open("Crlf.pb", in);
  const json edits = Whole("textDocument/formatting", "Crlf.pb", Options(4, true))["result"];
  // With four spaces per level, the tab in front of x = 1 becomes eight spaces at level 2.
  EXPECT_EQ(Applied(in, edits),
            "Class A\r\n    Method M()\r\n        x = 1 ; é\r\n    EndMethod\r\nEndClass\rIf b\n"
            "    c = 1\r\nEndIf\r\n");
}

}  // namespace
}  // namespace qblx
