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

// A built-in called with the wrong number of arguments, while names the
// source's files take for their own stay silent: an include file's
// procedure through every edit of the top source (which takes the include
// file's analysis over), and a macro of the top source only while it is
// there.
TEST_F(DiagnosticsTest, BuiltinCallsFollowTheNamesTheSourceTakes) {
  folder.Write("lib/own.pbi", "Procedure Mid(a)\nEndProcedure\n");
  auto starts = [](const json& list) {
    std::vector<std::string> out;
    for (const json& d : list)
      out.push_back(std::to_string(d["range"]["start"]["line"].get<int>()) + ":" +
                    d["message"].get<std::string>());
    return out;
  };
  const std::string len = "Function \"Len\" takes 1 argument, not 2";
  const struct {
    std::vector<std::string> lines;
    std::vector<std::string> expected;
  } steps[] = {
      {{"XIncludeFile \"lib/own.pbi\"", "Mid(1)", "x = Len(1, 2)"}, {"2:" + len}},
      {{"XIncludeFile \"lib/own.pbi\"", "Macro Left(a) : a : EndMacro", "Mid(1)", "y = Left(1)",
        "x = Len(1, 2)"},
       {"4:" + len}},
      {{"XIncludeFile \"lib/own.pbi\"", "Mid(1)", "y = Left(1)", "x = Len(1, 2)"},
       {"2:Function \"Left\" takes 2 arguments, not 1", "3:" + len}},
  };
  bool opened = false;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.expected.front());
    if (opened) Change("Own.pb", Joined(step.lines));
    else Open("Own.pb", Joined(step.lines));
    opened = true;
    const json published = client.WaitForDiagnostics(
        Uri("Own.pb"), [&](const json& d) { return starts(d) == step.expected; });
    ASSERT_FALSE(published.is_null());
  }
}

}  // namespace
}  // namespace qblx
