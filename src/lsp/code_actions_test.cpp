#include "lsp/code_actions.h"

#include "support/lsp_fixture.h"

namespace qblx {
namespace {

TEST(NearestNames, FewestEditsWithinReach) {
  const std::vector<Str> classes = {u"Shape", u"Circle", u"Point", u"Cycle", u"Scene"};
  const struct {
    const char16_t* name;
    std::vector<Str> nearest;
  } cases[] = {
      {u"Cirle", {u"Circle", u"Cycle"}},  // a letter left out; then two edits
      {u"pointt", {u"Point"}},           // letter case is no edit
      {u"Sahpe", {u"Shape"}},            // two letters swapped
      {u"Circle", {u"Cycle"}},           // the name itself is not offered
      {u"Zebra", {}},                    // nothing near
      {u"Sc", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(lsp::NearestNames(c.name, classes, 3), c.nearest) << ToUtf8(c.name);
}

using CodeActionTest = LspProjectTest;

TEST_F(CodeActionTest, ClassNotFoundOffersTheNearestClasses) {
  std::vector<std::string> lines = MainLines();
  lines[8] = "*p.Point = NewObject.Poynt() ; Poynt";
  Open("Main.pb", Joined(lines));
  const json published =
      client.WaitForDiagnostics(Uri("Main.pb"), [](const json& d) { return !d.empty(); });
  ASSERT_FALSE(published.is_null());
  const json diagnostics = published["params"]["diagnostics"];
  const json actions = Whole("textDocument/codeAction", "Main.pb",
                             json{{"range", diagnostics[0]["range"]},
                                  {"context", {{"diagnostics", diagnostics}}}})["result"];
  ASSERT_EQ(actions.size(), 1u) << actions;
  EXPECT_EQ(actions[0]["title"], "Change to 'Point'");
  EXPECT_EQ(actions[0]["kind"], "quickfix");
  EXPECT_EQ(actions[0]["diagnostics"], diagnostics);
  EXPECT_EQ(actions[0]["edit"]["changes"][Uri("Main.pb")],
            json::parse(R"([{"range":{"start":{"line":8,"character":21},
                                      "end":{"line":8,"character":26}},
                             "newText":"Point"}])"));
  // An unknown member: the nearest member the class checks name.
  Open("Edit.pb", Joined({"XIncludeFile \"lib/Shapes.pbi\"", "Define *c.Circle",
                          "*c\\Radis = 3"}));
  const json unknown =
      client.WaitForDiagnostics(Uri("Edit.pb"), [](const json& d) { return !d.empty(); });
  ASSERT_FALSE(unknown.is_null());
  const json memberDiagnostics = unknown["params"]["diagnostics"];
  ASSERT_EQ(memberDiagnostics.size(), 1u) << memberDiagnostics;
  const json memberActions = Whole("textDocument/codeAction", "Edit.pb",
                                   json{{"range", memberDiagnostics[0]["range"]},
                                        {"context", {{"diagnostics", memberDiagnostics}}}})["result"];
  ASSERT_EQ(memberActions.size(), 1u) << memberActions;
  EXPECT_EQ(memberActions[0]["title"], "Change to 'Radius'");
  EXPECT_EQ(memberActions[0]["edit"]["changes"][Uri("Edit.pb")][0]["range"],
            json::parse(R"({"start":{"line":2,"character":3},"end":{"line":2,"character":8}})"));

  // Other diagnostics, and none at all, give no action.
  const json other = json{{"range", diagnostics[0]["range"]},
                          {"message", "Parent method \"X()\" does Not exist in class \"Y\"!"}};
  EXPECT_EQ(Whole("textDocument/codeAction", "Main.pb",
                  json{{"range", other["range"]},
                       {"context", {{"diagnostics", json::array({other})}}}})["result"],
            json::array());
}

}  // namespace
}  // namespace qblx
