#include "platform/box_line.h"

#include <gtest/gtest.h>

namespace qblx {
namespace {

TEST(BoxLine, TitleAndTextWithTheirBreaksKeptOrMadeBlanks) {
  struct Case {
    StrView text;
    StrView kept, blanks;
  };
  const Case cases[] = {
      {u"", u"T: ", u"T: "},
      {u"Done!", u"T: Done!", u"T: Done!"},
      // CR LF is one break; a lone CR or LF is one too, and two in a row two.
      {u"a\r\nb", u"T: a\r\nb", u"T: a b"},
      {u"a\rb\nc\n\nd", u"T: a\rb\nc\n\nd", u"T: a b c  d"},
      {u"\n\r", u"T: \n\r", u"T:   "},
      {u"end\r", u"T: end\r", u"T: end "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BoxLine(u"T", c.text), c.kept);
    EXPECT_EQ(BoxLine(u"T", c.text, BoxBreaks::AsBlanks), c.blanks);
  }
}

}  // namespace
}  // namespace qblx
