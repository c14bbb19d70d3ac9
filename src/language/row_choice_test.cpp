/*
 * Tests the row choices of row_choice.h with table-driven cases: which part of a row text is
 * pasted, which class name a header row gives, and which expand state a right click leaves.
 */
#include <gtest/gtest.h>

#include "language/row_choice.h"
#include "language/viewer_model.h"
#include "support/test_util.h"

namespace qblx {
namespace {

// "INIT(init(x))" starts with "Init(" in any case, so substr(4) drops four letters and leaves
// "(init(x))"; a bare "Init" has no parenthesis and pastes whole.
TEST(PasteText, TextBeforeTheFirstSeparatorTheInitRowWithoutItsName) {
  struct Case {
    std::u16string row, pasted;
  } cases[] = {
      {u"Init(a, b)\u00A0(Public)", u"(a, b)"},
      {u"ReInit(x)\u00A0(Public)", u"ReInit(x)"},
      {u"INIT(init(x))", u"(init(x))"},
      {u"Start(Init(x))", u"Start(Init(x))"},
      {u"Area(factor.d)\u00A0(.d)\u00A0(Public)", u"Area(factor.d)"},
      {u"items()\u00A0(.s())\u00A0(Public)", u"items()"},
      {u"Init", u"Init"},
      {u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(PasteText(c.row), c.pasted) << ToUtf8(c.row);
}

TEST(HeaderClassName, SecondField) {
  EXPECT_EQ(HeaderClassName(u"Singleton Class:\u00A0Logger"), u"Logger");
  EXPECT_EQ(HeaderClassName(u"Class:\u00A0Shape\u00A0(Extends Base)"), u"Shape");
  EXPECT_EQ(HeaderClassName(u"Procedures"), u"");
}

TEST(AccordionExpanded, SelectedRowOpensItsLevelsOthersClose) {
  // Two classes with their groups; the right click is on the second
  // "Methods" group.
  const std::vector<TreeRow> rows = {
      {0, u"Class:\u00A0A"}, {1, u"Attributes"}, {2, u"x"}, {1, u"Methods"}, {2, u"m()"},
      {0, u"Class:\u00A0B"}, {1, u"Methods"},    {2, u"n()"},
  };
  const std::vector<bool> all(rows.size(), true);
  // Row 6 is a level-1 "Methods", so rows 1 and 3 at the same level close while the level-0 and
  // level-2 rows keep their state; from all-collapsed, choosing row 0 opens it alone and row 5
  // stays closed.
  EXPECT_EQ(AccordionExpanded(rows, all, 6),
            (std::vector<bool>{true, false, true, false, true, true, true, true}));
  EXPECT_EQ(AccordionExpanded(rows, std::vector<bool>(rows.size(), false), 0),
            (std::vector<bool>{true, false, false, false, false, false, false, false}));
  // A selected index outside the rows returns the state unchanged.
  EXPECT_EQ(AccordionExpanded(rows, all, -1), all);
  EXPECT_EQ(AccordionExpanded(rows, all, 99), all);
}

}  // namespace
}  // namespace qblx
