#include "foundation/line_filter.h"

#include <gtest/gtest.h>

#include <random>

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
    EXPECT_EQ(kNeedles.FindAll(U(c.text)), c.found) << c.text;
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
  EXPECT_EQ(needles.FindAll(u"ProtectedProcedure"), 1u | 2u | 8u);
}

// Needles too long together for the automaton are all found by the vector
// scan instead.
TEST(NeedleSet, FindsAllOfManyLongNeedles) {
  constexpr NeedleSet needles{"aaaaaaaaaaaaaab", "bbbbbbbbbbbbbbc", "cccccccccccccca",
                              "dddddddddddddde", "eeeeeeeeeeeeeef", "ffffffffffffffg",
                              "gggggggggggggga", "hhhhhhhhhhhhhha", "iiiiiiiiiiiiiix"};
  EXPECT_EQ(needles.FindAll(u"x IIIIIIIIIIIIIIX aaaaaaaaaaaaaaaB"), 1u | 256u);
  EXPECT_EQ(needles.FindAll(u"aaaaaaaaaaaaaa"), 0u);
}

// Random texts of every length up to a few blocks of the vector scan, from
// an alphabet of needle letters in both cases, look-alikes and characters
// beyond ASCII, against a search needle by needle.
TEST(NeedleSet, AgreesWithASearchPerNeedle) {
  const std::string_view needles[] = {"class", "method", "*", "\\", "this", "mm", "ss"};
  constexpr NeedleSet set{"class", "method", "*", "\\", "this", "mm", "ss"};
  const char16_t alphabet[] = {u'c', u'L', u'a', u'S', u's', u'm', u'E', u't', u'h', u'o', u'd',
                               u'T', u'i', u'*', u'\\', u'|', u' ', u'\n', u'\x0A', u'\x53',
                               u'\x00E0', u'\x0153', u'\x8073', u'\xFF53', u'\x7F'};
  std::mt19937 random(7);
  for (int round = 0; round < 4000; ++round) {
    Str text(random() % 70, u' ');
    for (char16_t& c : text) c = alphabet[random() % std::size(alphabet)];
    uint32_t expected = 0;
    for (size_t k = 0; k < std::size(needles); ++k)
      if (FindNoCase(text, U(needles[k])) != StrView::npos) expected |= 1u << k;
    const uint32_t wanted = random() % 2 ? set.All() : uint32_t(random()) & set.All();
    ASSERT_EQ(set.Find(text, wanted), expected & wanted) << ToUtf8(text);
    ASSERT_EQ(set.FindAll(text), expected) << ToUtf8(text);
    ASSERT_EQ(set.Any(text, wanted), (expected & wanted) != 0) << ToUtf8(text);
  }
}

}  // namespace
}  // namespace qblx
