// The pieces of the class checks; the checks themselves run end to end in
// preprocessor/check_mode_test.cpp, as `quorbelix --check` runs them.
#include "foundation/class_checks.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_util.h"

namespace qblx {
namespace {

TEST(ClassChecks, NearestNameAndParameterCounts) {
  EXPECT_EQ(NearestName(u"Grwo", {u"Grow", u"Init"}), u"Grow");
  EXPECT_EQ(NearestName(u"radus", {u"radius", u"ratio"}), u"radius");
  EXPECT_EQ(NearestName(u"Volume", {u"Grow", u"Init"}), u"");
  EXPECT_EQ(NearestName(u"x", {u"y"}), u"");  // one letter apart is no resemblance
  EXPECT_EQ(NearestName(Str(100000, u'a'), {Str(100000, u'a') + u"b"}), u"");  // no huge table
  TestRun run;
  const struct {
    const char16_t* parameters;
    int64_t required, all;
  } counts[] = {
      {u"", 0, 0},
      {u"a.i", 1, 1},
      {u"a.i, b.s = \"x,y\"", 1, 2},
      {u"List l.s(), Array a.i(2), m = Max(1, 2)", 2, 3},
      {u"*p.Point, f.d = 1.5, g = #Big", 1, 3},
  };
  for (const auto& c : counts) {
    run.SetLines({"Class T", "Public Method M(" + ToUtf8(c.parameters) + ")", "EndMethod",
                  "EndClass"});
    run.ctx.ClassEntries.clear();
    ParseClasses(run.ctx);
    ASSERT_EQ(run.ctx.ClassEntries.size(), 1u);
    const ParameterCount count = CountParameters(run.ctx.ClassEntries[0].Members[0].Parameters);
    EXPECT_EQ(count.required, c.required) << ToUtf8(c.parameters);
    EXPECT_EQ(count.all, c.all) << ToUtf8(c.parameters);
  }
}

}  // namespace
}  // namespace qblx
