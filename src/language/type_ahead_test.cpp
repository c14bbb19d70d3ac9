/*
 * Drives a fresh TypeAhead per case through timed key steps over a fixed row list, checking each
 * answer and carrying any found row on as the current one.
 */
#include "language/type_ahead.h"

#include <gtest/gtest.h>

namespace qblx {
namespace {

std::vector<TreeRow> Rows() {
  std::vector<TreeRow> rows;
  for (const char16_t* text : {u"Autocomplete - Class:\u00A0Shape", u"Attributes", u"w\u00A0(.d)",
                               u"Methods", u"Grow(f.d)", u"Area()", u"GetName()", u"grid()"})
    rows.push_back(TreeRow{1, text});
  return rows;
}

TEST(TypeAhead, LettersInARowSelectTheFirstRowStartingWithThem) {
  const std::vector<TreeRow> rows = Rows();
  struct Step {
    char16_t c;
    uint64_t at;
    int selected;  // what Type answers
  };
  const struct Case {
    const char* what;
    std::vector<Step> steps;
  } cases[] = {
      {"a prefix grows letter by letter", {{u'g', 0, 4}, {u'r', 300, 4}, {u'i', 600, 7}}},
      {"any letter case", {{u'A', 0, 0}, {u'R', 100, 5}}},
      {"a pause starts a new prefix", {{u'a', 0, 0}, {u'g', 2000, 4}}},
      {"within the pause the prefix goes on", {{u'a', 0, 0}, {u'r', 1000, 5}}},
      {"no row matches: the selection stays", {{u'x', 0, -1}, {u'a', 100, -1}}},
      {"the same letter again steps through its rows", {{u'g', 0, 4}, {u'g', 100, 6}, {u'g', 200, 7}}},
  };
  for (const Case& c : cases) {
    TypeAhead typing;
    // Row 2 starts selected. A first "g" finds row 4 by prefix. Then "gg" matches no row and
    // cycles from row 5 to row 6, and "ggg" cycles from row 7 to row 7.
    int current = 2;
    for (const Step& step : c.steps) {
      const int selected = typing.Type(step.c, step.at, rows, current);
      EXPECT_EQ(selected, step.selected) << c.what << " at " << step.at;
      // An answer of -1 leaves the selection where it was, so current keeps its value.
      if (selected >= 0) current = selected;
    }
  }
}

}  // namespace
}  // namespace qblx
