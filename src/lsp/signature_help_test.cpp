/*
 * Drives textDocument/signatureHelp through the project fixture. Each test opens one file, asks at
 * positions mostly at a line's end, and compares the signature's label, parameter offsets and
 * active parameter with a table of expected values. Every case runs under SCOPED_TRACE so that a
 * failure names it. A case whose label is empty expects a null result, as for a procedure's call
 * or an attribute.
 */
#include "lsp/signature_help.h"

#include "support/lsp_fixture.h"

namespace qblx {
namespace {

using SignatureHelpTest = LspProjectTest;

TEST_F(SignatureHelpTest, InsideMethodCallsAndNewObject) {
  // Circle and Draw are declared only in the included lib/Shapes.pbi, so those cases also check
  // that signatures come from an included file.
  Open("Sig.pb", Joined({
                     "XIncludeFile \"lib/Shapes.pbi\"",               // 0
                     "Class Square Extends Shape",                    // 1
                     "  Public Method Init(w.d, h.d)",                // 2
                     "    Parent\\Init(w, ",                          // 3
                     "    This\\Draw(",                               // 4
                     "  EndMethod",                                   // 5
                     "  Public Method Area()",                        // 6
                     "  EndMethod",                                   // 7
                     "EndClass",                                      // 8
                     "Define *c.Circle = NewObject.Circle(1.0, ",     // 9
                     "With *c",                                       // 10
                     "  \\Init(Len(\"x, y\"), ",                      // 11
                     "EndWith",                                       // 12
                     "*c\\Init(Max(1, 2), ",                          // 13
                     "x = Foo(*c\\Area(",                             // 14
                     "x = Foo(1, ",                                   // 15
                     "*c\\Radius(",                                   // 16
                 }));
  const struct {
    const char* what;
    int line, character;
    const char* label;  // "" for no signature
    int active;
  } cases[] = {
      {"Parent\\", 3, 19, "Init(w.d, h.d)", 1},
      {"This\\", 4, 14, "Draw()", 0},
      {"NewObject.Class(", 9, 41, "Circle(w.d, h.d)", 1},
      {"\\ inside With, a comma in a string", 11, 21, "Init(w.d, h.d)", 1},
      {"past an inner call", 13, 19, "Init(w.d, h.d)", 1},
      {"inside an inner call without a signature", 13, 15, "Init(w.d, h.d)", 0},
      {"a method call inside a procedure's call", 14, 16, "Area()", 0},
      {"a procedure's call", 15, 11, "", 0},
      {"an attribute", 16, 10, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const json help = At("textDocument/signatureHelp", "Sig.pb", c.line, c.character)["result"];
    // An empty label string marks a case that expects a null result, so its other fields go
    // unchecked.
    if (!*c.label) {
      EXPECT_TRUE(help.is_null()) << help;
      continue;
    }
    // ASSERT ends the case at once, so the indexing below never reads a null result.
    ASSERT_FALSE(help.is_null());
    EXPECT_EQ(help["signatures"][0]["label"], c.label);
    EXPECT_EQ(help["activeParameter"], c.active);
  }
  // The parameters as offsets into the label; the row text as documentation.
  const json help = At("textDocument/signatureHelp", "Sig.pb", 3, 19)["result"];
  // The offsets are half-open into the label: "Init(" is 5 characters, so "w.d" is 5 to 8, and
  // after ", " "h.d" is 10 to 13.
  EXPECT_EQ(help["signatures"][0]["parameters"],
            json::parse(R"([{"label":[5,8]},{"label":[10,13]}])"));
  // The documentation is the member's row text joined to its access "(Public)" by a no-break
  // space, U+00A0.
  EXPECT_EQ(help["signatures"][0]["documentation"], "Init(w.d, h.d)\u00A0(Public)");
}

// Each parameter's offsets come from the member's parameter records, so a
// comma inside a default's string or call is no parameter boundary.
TEST_F(SignatureHelpTest, DefaultsHoldingCommas) {
  Open("Comma.pb", Joined({
                       "Class Greeter",                                                  // 0
                       "  Public Method Init(name$ = \"a, b\", size.l = 1)",             // 1
                       "  EndMethod",                                                    // 2
                       "  Public Method Say(text$ = \"Hello, World\", n.l = Max(1, 2))",  // 3
                       "  EndMethod",                                                    // 4
                       "EndClass",                                                       // 5
                       "Define *g.Greeter = NewObject.Greeter(",                         // 6
                       "*g\\Say(\"x\", ",                                                // 7
                       "Class Caller",                                                   // 8
                       "  Public Prototype.l Call(*This, x.l)",                           // 9
                       "EndClass",                                                       // 10
                       "Define *k.Caller",                                               // 11
                       "*k\\Call(",                                                      // 12
                       "Class Clock",                                                    // 13
                       "  Public Prototype Tick(*This)",                                 // 14
                       "EndClass",                                                       // 15
                       "Define *t.Clock",                                                // 16
                       "*t\\Tick(",                                                      // 17
                       "*g\\Say(*k\\Call(",                                              // 18
                   }));
  // In the Greeter label, "Greeter(" takes 8 characters and "name$ = "a, b"" 14 more, so that
  // parameter spans 8 to 22 with the string's comma inside it. "size.l = 1" follows ", " at 24 to
  // 34.
  const struct {
    int line, character;
    const char* label;
    const char* parameters;
    int active;
  } cases[] = {
      {6, 38, "Greeter(name$ = \"a, b\", size.l = 1)", R"([{"label":[8,22]},{"label":[24,34]}])",
       0},
      {7, 12, "Say(text$ = \"Hello, World\", n.l = Max(1, 2))",
       R"([{"label":[4,26]},{"label":[28,43]}])", 1},
      // A prototype naming the object itself shows it as the member rows do.
      {12, 8, "Call(x.l)", R"([{"label":[5,8]}])", 0},
      // ... also when the object is its only parameter.
      {17, 8, "Tick()", "[]", 0},
      // A call inside another call: the innermost one.
      {18, 15, "Call(x.l)", R"([{"label":[5,8]}])", 0},
  };
  // The label names each case in the trace, as this table has no description column.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const json help = At("textDocument/signatureHelp", "Comma.pb", c.line, c.character)["result"];
    ASSERT_FALSE(help.is_null());
    EXPECT_EQ(help["signatures"][0]["label"], c.label);
    EXPECT_EQ(help["signatures"][0]["parameters"], json::parse(c.parameters));
    EXPECT_EQ(help["activeParameter"], c.active);
  }
}

}  // namespace
}  // namespace qblx
