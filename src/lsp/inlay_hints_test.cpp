// Parameter names at the arguments of calls to methods, procedures and
// NewObject, left out where the argument says the name already.
#include "lsp/inlay_hints.h"

#include "support/lsp_fixture.h"

namespace qblx {
namespace {

using InlayHintTest = LspProjectTest;

// The source under test; the trailing numbers are the lines that the expected hints refer to.
std::vector<std::string> Calls() {
  return {
      "XIncludeFile \"lib/Shapes.pbi\"",                // 0
      "XIncludeFile \"lib/Scene.pbi\"",                 // 1
      "Procedure Move(*shape.Shape, dx.l, dy.l = 0)",   // 2
      "EndProcedure",                                   // 3
      "Procedure SetWidth(width.d)",                    // 4
      "EndProcedure",                                   // 5
      "Define *c.Circle = NewObject.Circle(1.0, 2.0)",  // 6
      "*c\\Init(w, 2.0)",                               // 7
      "Move(*shape, 1, 2)",                             // 8
      "Move(*c, boxDx, Len(\"a, b\"))",                 // 9
      "SetWidth(3)",                                    // 10
      "Define *s.Scene = NewObject.Scene()",            // 11
      "*s\\Paint(*c, Max(1, 2)) : Move(*c\\Main, 0)",   // 12
      "; Move(1, 2) in a comment",                      // 13
      "x$ = \"Move(1, 2)\" : *c\\Radius = Len(\"x\")",  // 14
      "With *s : \\Paint(*c, times) : EndWith",         // 15
  };
}

// Each hint becomes "line:character label". Kind 2 is LSP's parameter hint.
std::vector<std::string> Hints(const LspClient::json& result) {
  std::vector<std::string> out;
  for (const auto& hint : result) {
    EXPECT_EQ(hint["kind"], 2);
    out.push_back(std::to_string(hint["position"]["line"].get<int>()) + ":" +
                  std::to_string(hint["position"]["character"].get<int>()) + " " +
                  hint["label"].get<std::string>());
  }
  return out;
}

// Request parameters that cover the given range.
LspClient::json LinesRange(int fromLine, int fromCharacter, int toLine, int toCharacter) {
  return LspClient::json{{"range",
                          {{"start", {{"line", fromLine}, {"character", fromCharacter}}},
                           {"end", {{"line", toLine}, {"character", toCharacter}}}}}};
}

TEST_F(InlayHintTest, NamesTheArgumentsThatDoNotSayThem) {
  Open("Calls.pb", Joined(Calls()));
  EXPECT_EQ(Hints(Whole("textDocument/inlayHint", "Calls.pb", LinesRange(0, 0, 16, 0))["result"]),
            (std::vector<std::string>{
                "6:36 w:", "6:41 h:",          // NewObject: Init's parameters
                "7:11 h:",                     // "w" says w
                "8:13 dx:", "8:16 dy:",        // "*shape" says *shape
                "9:5 *shape:", "9:16 dy:",     // "boxDx" says dx
                                               // SetWidth(3): the name says it
                "12:9 *s:", "12:13 times:",    // Max is built in: none
                "12:31 *shape:", "12:40 dx:",  // "*c\\Main" is no *shape
                "15:17 *s:",                   // \Paint in a With block; "times" says it
            }));
  // Only the requested range.
  EXPECT_EQ(Hints(Whole("textDocument/inlayHint", "Calls.pb", LinesRange(8, 14, 9, 6))["result"]),
            (std::vector<std::string>{"8:16 dy:", "9:5 *shape:"}));
}

// The word rules alone, with no server. "w" does not say "width" because only a name ending in the
// parameter counts, not a prefix of it.
TEST(InlayHintWords, ArgumentSaysParameter) {
  const struct {
    const char* argument;
    const char* parameter;
    bool says;
  } cases[] = {
      {"width", "Width", true},       {"*shape", "*shape", true},    {"shape", "*shape", true},
      {"*box\\width", "width", true}, {"boxWidth", "width", true},   {"box_width", "width", true},
      {"text$", "text$", true},       {"bandwidth", "width", false}, {"width + 1", "width", false},
      {"Len(width)", "width", false}, {"\"width\"", "width", false}, {"w", "width", false},
  };
  // A failure names the argument and parameter pair.
  for (const auto& c : cases)
    EXPECT_EQ(lsp::ArgumentSaysParameter(FromUtf8(c.argument), FromUtf8(c.parameter)), c.says)
        << c.argument << " / " << c.parameter;
}

}  // namespace
}  // namespace qblx
