/*
 * Checks the text helpers against fixed examples and seeded random inputs: Base64 packing and its
 * round trip, trimming and dropping, case-blind comparison and search, FindChar against
 * std::u16string_view::find, and the byte round trips of UTF-8 and Windows-1252.
 */
#include "text/text.h"

#include <gtest/gtest.h>

#include <random>

#include "support/test_util.h"

namespace qblx {
namespace {

TEST(Text, EncodeTextPacksBase64IntoCodeUnits) {
  EXPECT_EQ(EncodeText(u""), u"");
  // "A" is bytes 0x41, 0x00 and encodes as "QQA=". Packed low byte first, that is 0x5151 ('Q','Q')
  // and 0x3D41 ('A','=').
  EXPECT_EQ(EncodeText(u"A"), Str({char16_t(0x5151), char16_t(0x3D41)}));
  // Decoding skips characters outside Base64 and drops a byte left alone.
  EXPECT_EQ(DecodeText(Str({char16_t(0x5151), char16_t(0x2121), char16_t(0x3D41)})), u"A");
  // Two characters give only 12 bits, which is one byte, so its unit never completes.
  EXPECT_EQ(DecodeText(Str({char16_t(0x5151)})), u"");
  std::mt19937 rng(7);
  for (int i = 0; i < 500; ++i) {
    Str s;
    // Random units across the full 16-bit range include lone surrogates. Encoding works on bytes,
    // so those must round-trip as well.
    for (int k = int(rng() % 12); k > 0; --k) s.push_back(char16_t(rng() % 0x10000));
    if (i % 5 == 0) s += u"|^\"\u00E9";
    const Str encoded = EncodeText(s);
    EXPECT_EQ(encoded.find_first_of(u"|^"), Str::npos);
    EXPECT_EQ(DecodeText(encoded), s);
  }
}

TEST(Text, TrimAndDrop) {
  EXPECT_EQ(TrimBlanks(u"\t\u00A0 \t"), u"");
  EXPECT_EQ(TrimBlanks(u" \u00A0a b\t"), u"a b");
  EXPECT_EQ(DropLeft(u"abc", 1), u"bc");
  EXPECT_EQ(DropLeft(u"abc", 3), u"");
  EXPECT_EQ(DropRight(u"abc", 2), u"a");
  EXPECT_EQ(DropRight(u"abc", 7), u"");
}

TEST(Text, CaseInsensitiveComparison) {
  EXPECT_TRUE(SameText(u"EndClass", u"ENDCLASS"));
  EXPECT_TRUE(SameText(u"\u00C4rger", u"\u00E4RGER"));
  EXPECT_FALSE(SameText(u"Class", u"Classes"));
  EXPECT_EQ(FindNoCase(u"x = NEWOBJECT.C", u"newobject"), 4u);
  EXPECT_EQ(FindNoCase(u"abc", u"abcd"), Str::npos);
}

TEST(Text, FindCharAgreesWithFindAtEveryLengthAndStart) {
  // Lengths around the eight-unit blocks, the unit at every place, a
  // look-alike in the other byte, and starts past the end.
  for (size_t length = 0; length <= 20; ++length) {
    for (size_t place = 0; place <= length; ++place) {
      Str text(length, u'a');
      if (place < length) text[place] = u'_';
      // 0x5F00 carries "_" only in its high byte, so a unit must not match just because one of its
      // bytes does.
      if (length > 2) text[length / 2] = place == length / 2 ? u'_' : char16_t(0x5F00);
      for (size_t from = 0; from <= length + 1; ++from)
        EXPECT_EQ(FindChar(text, u'_', from), StrView(text).find(u'_', from))
            << length << " " << place << " " << from;
    }
  }
}

TEST(Text, Utf8RoundTripsEveryByteString) {
  std::mt19937 rng(99);
  for (int i = 0; i < 2000; ++i) {
    std::string bytes;
    for (int k = int(rng() % 24); k > 0; --k) bytes.push_back(char(rng() % 256));
    // Random bytes include invalid UTF-8, which must come back byte for byte through the
    // 0xDC80..0xDCFF units.
    ASSERT_EQ(ToUtf8(FromUtf8(bytes)), bytes);
  }
  // A valid four-byte sequence becomes a surrogate pair.
  EXPECT_EQ(FromUtf8("\xF0\x9F\x98\x80"), Str({char16_t(0xD83D), char16_t(0xDE00)}));
}

TEST(Text, Cp1252RoundTripsEveryByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(char(b));
  std::string back;
  AppendCp1252(back, FromCp1252(all));
  EXPECT_EQ(back, all);
  // 0x81 has no character and stays the unit 0x81.
  EXPECT_EQ(FromCp1252("\x80\x81"), Str({char16_t(0x20AC), char16_t(0x81)}));
  // Long ASCII runs before, between and after other bytes, at every offset.
  for (size_t at = 0; at < 40; ++at) {
    std::string text(48, 'a');
    // Moving the 0x80 through every offset makes the 16-byte fast path stop at different blocks,
    // so the scalar loop has to take over correctly from each one.
    text[at] = '\x80';
    text[at + 5] = '\xE9';
    Str expected(48, u'a');
    expected[at] = 0x20AC;
    expected[at + 5] = 0xE9;
    EXPECT_EQ(FromCp1252(text), expected) << at;
  }
}

}  // namespace
}  // namespace qblx
