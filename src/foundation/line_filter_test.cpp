#include "foundation/line_filter.h"

#include <gtest/gtest.h>

#include "support/test_util.h"

namespace qblx {
namespace {

constexpr NeedleSet kNeedles{"class", "method", "*", "\\", "this"};

TEST(NeedleSet, FindsEachNeedleIgnoringLetterCase) {
  const struct {
    const char* text;
    uint32_t found;  // bits of kNeedles
  } cases[] = {
      {"", 0},
      {"Debug x", 0},
      {"CLASS Shape", 1},
      {"  EndClass", 1},
      {"Public Method.i Run(*p.Shape)", 2 | 4},
      {"x = This\\y", 8 | 16},
      {"classmethod", 1 | 2},
      {"clas s metho", 0},
      {"a\\", 8},                        // at the very end
      {"; a comment mentioning this", 16},  // any text counts, comments too
      {"methoD", 2},
      {"metho", 0},                      // cut off by the end
      {"th\xC4\xB0s cl\xC3\x81ss", 0},  // no non-ASCII letter stands for an ASCII one
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kNeedles.Find(U(c.text), kNeedles.All()), c.found) << c.text;
    EXPECT_EQ(kNeedles.Any(U(c.text)), c.found != 0) << c.text;
  }
}

TEST(NeedleSet, LooksOnlyForTheWantedNeedles) {
  const Str text = u"Method Run() : This\\x = 1";
  EXPECT_EQ(kNeedles.Find(text, 1 | 2), 2u);
  EXPECT_EQ(kNeedles.Find(text, 8 | 1u << 20), 8u);  // bits of no needle are ignored
  EXPECT_FALSE(kNeedles.Any(text, 1 | 4));
  EXPECT_TRUE(kNeedles.Any(text, 1 | 16));
  EXPECT_FALSE(kNeedles.Any(text, 0));
  EXPECT_EQ(kNeedles.All(), 31u);
}

TEST(NeedleSet, NeedlesSharingTheirFirstLetter) {
  constexpr NeedleSet needles{"procedure", "protect", "private", "p"};
  EXPECT_EQ(needles.Find(u"ProtectedProcedure", needles.All()), 1u | 2u | 8u);
  EXPECT_EQ(needles.Find(u"PRIVATE", needles.All() & ~8u), 4u);
  EXPECT_EQ(needles.Find(u"pro", needles.All()), 8u);
}

}  // namespace
}  // namespace qblx
