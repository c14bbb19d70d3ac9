#include "lsp/diagnostics.h"

#include "support/lsp_fixture.h"

namespace qblx {
namespace {

using DiagnosticsTest = LspProjectTest;

// The checks beyond the translation, as the editor receives them: each
// program opened alone, its diagnostics' start (line and UTF-16 character,
// from 0), message and note.
TEST_F(DiagnosticsTest, BlocksHiddenMembersAndNotesOnTheirPlace) {
  const struct {
    const char* name;
    std::vector<std::string> lines;
    int line, character;
    const char* message;
    const char* note;  // "" for none
  } cases[] = {
      {"Method.pb",
       {"Class A", "  Public Method X()", "  Public Method Y()", "  EndMethod", "EndClass"},
       1, 9, "Block \"Method\" is not closed (missing \"EndMethod\")", ""},
      {"Stray.pb", {"If #True", "EndIf", "EndWith"},
       2, 0, "\"EndWith\" closes no block (no open \"With\")", ""},
      {"Cirlce.pb",
       {"XIncludeFile \"lib/Shapes.pbi\"", "*c.Circle = NewObject.Cirlce()"},
       1, 12, "Class not found: Cirlce", "did you mean \"Circle\"?"},
      {"Other.pb",
       {"Class Box", "  Private size.i", "  Public Method Copy(*from.Box)",
        "    This\\size = *from\\size", "  EndMethod", "EndClass"},
       3, 22,
       "Private member \"size\" of class \"Box\" used through another object than This; only "
       "This\\size reaches it",
       ""},
      {"Continued.pb",
       {"XIncludeFile \"lib/Shapes.pbi\"", "Define *c.Circle", "Debug \"\xC3\xA4\" + _",
        "      *c\\Radiu"},
       3, 9, "Unknown member \"Radiu\" in class \"Circle\" (did you mean \"Radius\"?)", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.name, Joined(c.lines));
    const json published =
        client.WaitForDiagnostics(Uri(c.name), [](const json& d) { return !d.empty(); });
    ASSERT_FALSE(published.is_null());
    const json& list = published["params"]["diagnostics"];
    ASSERT_EQ(list.size(), 1u) << list;
    EXPECT_EQ(list[0]["range"]["start"], (json{{"line", c.line}, {"character", c.character}}));
    EXPECT_EQ(list[0]["message"], c.message);
    if (*c.note) {
      EXPECT_EQ(list[0]["relatedInformation"][0]["message"], c.note);
      EXPECT_EQ(list[0]["relatedInformation"][0]["location"]["range"], list[0]["range"]);
    } else {
      EXPECT_FALSE(list[0].contains("relatedInformation"));
    }
  }
}

}  // namespace
}  // namespace qblx
