/*
 * Builds three rows (a member with row number 7, a class header and a group) and checks ChooseRow
 * and RightClickRow against a table giving the expected kind, text, line and save flag for each
 * combination.
 */
#include "viewer/row_action.h"

#include <gtest/gtest.h>

#include "support/test_util.h"

namespace qblx {
namespace {

using Kind = RowAction::Kind;

TEST(RowAction, ChoosingAndRightClickingRows) {
  // Choosing this member is expected to paste only "(a, b)": the text of the row is not pasted as
  // it stands.
  const TreeRow member{2, u"Init(a, b)\u00A0(Public)", RowRole::Method, 7};
  const TreeRow header{0, u"Class:\u00A0Shape", RowRole::Class, kClassHeaderRow};
  const TreeRow group{1, u"Methods", RowRole::Group, kGroupRow};
  struct Case {
    const char* what;
    RowAction action;
    Kind kind;
    const char16_t* text;
    int64_t line;
    bool save;
  } cases[] = {
      {"member, double-click", ChooseRow(&member, false), Kind::Insert, u"(a, b)", -1, true},
      {"member, Return: no save", ChooseRow(&member, true), Kind::Insert, u"(a, b)", -1, false},
      {"class header, Return", ChooseRow(&header, true), Kind::Insert, u"Shape", -1, true},
      {"group, double-click", ChooseRow(&group, false), Kind::Nothing, u"", -1, true},
      {"group, Return", ChooseRow(&group, true), Kind::End, u"", -1, false},
      {"nothing selected, Return", ChooseRow(nullptr, true), Kind::End, u"", -1, false},
      {"member, right click", RightClickRow(&member, false), Kind::GoToLine, u"", 7, true},
      {"member list, right click", RightClickRow(&member, true), Kind::Nothing, u"", -1, true},
      {"group, right click", RightClickRow(&group, true), Kind::Accordion, u"", -1, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.action.kind, c.kind) << c.what;
    EXPECT_EQ(c.action.text, c.text) << c.what;
    EXPECT_EQ(c.action.line, c.line) << c.what;
    // For Nothing and Accordion the window does not end, so the save flag, which applies only on
    // ending, is not checked.
    if (c.kind != Kind::Nothing && c.kind != Kind::Accordion)
      EXPECT_EQ(c.action.saveSettings, c.save) << c.what;
  }
}

}  // namespace
}  // namespace qblx
