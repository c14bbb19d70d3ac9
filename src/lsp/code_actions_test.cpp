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

class CodeActionTest : public LspProjectTest {
 protected:
  // Opens `name` with `text`, waits for its diagnostics (into
  // `diagnostics`) and asks for the actions on the first of them.
  json ActionsOnOpening(const std::string& name, const std::string& text, json& diagnostics) {
    Open(name, text);
    const json published =
        client.WaitForDiagnostics(Uri(name), [](const json& d) { return !d.empty(); });
    if (published.is_null()) return json();
    diagnostics = published["params"]["diagnostics"];
    return Whole("textDocument/codeAction", name,
                 json{{"range", diagnostics[0]["range"]},
                      {"context", {{"diagnostics", diagnostics}}}})["result"];
  }
};

TEST_F(CodeActionTest, ClassNotFoundOffersTheNearestClasses) {
  std::vector<std::string> lines = MainLines();
  lines[8] = "*p.Point = NewObject.Poynt() ; Poynt";
  json diagnostics;
  const json actions = ActionsOnOpening("Main.pb", Joined(lines), diagnostics);
  ASSERT_EQ(actions.size(), 1u) << actions;
  EXPECT_EQ(actions[0]["title"], "Change to 'Point'");
  EXPECT_EQ(actions[0]["kind"], "quickfix");
  EXPECT_EQ(actions[0]["diagnostics"], diagnostics);
  EXPECT_EQ(actions[0]["edit"]["changes"][Uri("Main.pb")],
            json::parse(R"([{"range":{"start":{"line":8,"character":21},
                                      "end":{"line":8,"character":26}},
                             "newText":"Point"}])"));
  // An unknown member: the nearest member the class checks name.
  json memberDiagnostics;
  const json memberActions = ActionsOnOpening(
      "Edit.pb", Joined({"XIncludeFile \"lib/Shapes.pbi\"", "Define *c.Circle", "*c\\Radis = 3"}),
      memberDiagnostics);
  ASSERT_EQ(memberDiagnostics.size(), 1u) << memberDiagnostics;
  ASSERT_EQ(memberActions.size(), 1u) << memberActions;
  EXPECT_EQ(memberActions[0]["title"], "Change to 'Radius'");
  EXPECT_EQ(memberActions[0]["edit"]["changes"][Uri("Edit.pb")][0]["range"],
            json::parse(R"({"start":{"line":2,"character":3},"end":{"line":2,"character":8}})"));

  // A misspelt Parent method: the name of the note beside the message.
  std::vector<std::string> shapes = ShapesLines();
  shapes[18] = "    Parent\\Drw()";
  json parentDiagnostics;
  const json parentActions = ActionsOnOpening("lib/Shapes.pbi", Joined(shapes), parentDiagnostics);
  ASSERT_EQ(parentActions.size(), 1u) << parentDiagnostics;
  EXPECT_EQ(parentActions[0]["title"], "Change to 'Draw'");
  EXPECT_EQ(parentActions[0]["edit"]["changes"][Uri("lib/Shapes.pbi")][0]["range"],
            json::parse(R"({"start":{"line":18,"character":11},"end":{"line":18,"character":14}})"));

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
