#include "foundation/line_words.h"

#include <gtest/gtest.h>

#include "support/test_util.h"

namespace qblx {
namespace {

using namespace line_word;

// Questions asked in turn of one line, as the passes ask them: each answer
// is that of a fresh search; a text changed with ForgetWords is searched
// afresh.
TEST(LineWords, AnswersAsAFreshSearchWhateverWasAskedBefore) {
  SourceLine line{U("  Public Method.l Run(*p.Shape) : This\\x = 1"), LineKind::Code};
  EXPECT_TRUE(HasLineWords(line, kClass | kMethod));
  EXPECT_EQ(FindLineWords(line, kClass | kMethod | kThis), kMethod | kThis);
  EXPECT_FALSE(HasLineWords(line, kClass | kWith | kParent));
  EXPECT_EQ(FindLineWords(line, kStar | kDot | kOpening | kBackslash | kEquals | kPublic),
            kStar | kDot | kOpening | kBackslash | kEquals | kPublic);
  EXPECT_FALSE(HasLineWords(line, kClass));
  EXPECT_EQ(FindLineWords(line, kProtect | kPrivate | kNewObject), 0u);

  line.Text = U("EndClass ; with NEWOBJECT");
  line.ForgetWords();
  EXPECT_TRUE(HasLineWords(line, kClass));
  EXPECT_EQ(FindLineWords(line, kClass | kMethod | kWith | kNewObject | kThis),
            kClass | kWith | kNewObject);
  EXPECT_FALSE(HasLineWords(line, kMethod | kThis));
}

}  // namespace
}  // namespace qblx
