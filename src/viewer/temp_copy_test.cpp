/*
 * Unit tests for the window-free functions of the temporary copy. They cover splitting and joining
 * at the settings block, reading a cursor from the argument and from the block, and counting
 * characters before a byte column. They also cover inserting text and rewriting the two cursor
 * lines.
 */
#include "viewer/temp_copy.h"

#include <gtest/gtest.h>

#include "support/test_util.h"

namespace qblx {
namespace {

// CursorPosition 2 stores line minus 1, so SettingsCursor reads this block as 3x7.
constexpr char kBlock[] =
    "; IDE Options = PureBasic 6.10 LTS (Linux - x64)\n"
    "; CursorPosition = 2\n"
    "; CursorColumn = 7\n"
    "; FirstLine = 0\n"
    "; EnableXP\n";

TEST(TempCopy, SplitsBeforeTheLastOptionsLineAtALineStart) {
  // The quoted options text is not at a line start and the first real options line is not the last
  // one, so both stay in the text part.
  const std::string text = "Debug \"; IDE Options = x\"\n; IDE Options = old\nDebug 1\n";
  const TempCopy copy = SplitTempCopy(text + kBlock);
  EXPECT_EQ(copy.text, text);
  EXPECT_EQ(copy.settings, kBlock);
  EXPECT_EQ(JoinTempCopy(copy), text + kBlock);
  EXPECT_EQ(SplitTempCopy("Debug 1\n").settings, "");
  EXPECT_EQ(SplitTempCopy("Debug 1\n").text, "Debug 1\n");
}

TEST(TempCopy, CursorsFromTheArgumentAndTheBlock) {
  EXPECT_EQ(ParseEditorCursor(u"3x7"), (EditorCursor{3, 7}));
  // Zero, a sign, a missing number, a third field or a leading letter each give no place.
  for (const char16_t* bad : {u"", u"3", u"3x", u"x7", u"0x1", u"1x0", u"3x7x1", u"-3x7", u"a3x7"})
    EXPECT_EQ(ParseEditorCursor(bad), EditorCursor{}) << ToUtf8(bad);
  EXPECT_EQ(SettingsCursor(kBlock), (EditorCursor{3, 7}));
  // The IDE leaves CursorPosition out on the first line.
  EXPECT_EQ(SettingsCursor("; IDE Options = x\n; CursorColumn = 4\n"), (EditorCursor{1, 4}));
  // A CursorPosition without a CursorColumn is no place.
  EXPECT_EQ(SettingsCursor("; IDE Options = x\n; CursorPosition = 4\n"), EditorCursor{});
}

TEST(TempCopy, AnalysisCursorCountsCharactersBeforeTheByteColumn) {
  // The text holds a byte-order mark, two two-byte letters before "*o\" ending in CR LF, and a
  // tab, one case each for the byte-to-character count.
  const TempCopy copy{"\xEF\xBB\xBF" "a\n\xC3\xA4\xC3\xB6*o\\\r\n\tx\n", ""};
  struct Case {
    EditorCursor cursor;
    const char16_t* text;
  } cases[] = {
      {{1, 2}, u"1x2"},   // the byte-order mark is no part of the line
      {{2, 8}, u"2x6"},   // two two-byte letters, then "*o\"
      {{2, 99}, u"2x6"},  // beyond the end: the end, before CR LF
      {{3, 2}, u"3x2"},   // a tab is one byte
      {{4, 1}, u"4x1"},   // the empty line after the last line break
      {{5, 1}, u""},
      {{0, 1}, u""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AnalysisCursorText(copy, c.cursor), c.text) << c.cursor.line << "x" << c.cursor.column;
}

TEST(TempCopy, InsertKeepsEveryOtherByteAndPlacesTheCursorAfterTheText) {
  TempCopy copy{"Define *o.Shape\r\n*o\\\r\n\xC3\xA4 = 1\r\n", kBlock};
  // Column 4 is right after "*o\", and the six bytes of "Area()" move the cursor to 10. The CR LF
  // behind them stays in place.
  EXPECT_EQ(InsertAtCursor(copy, {2, 4}, "Area()"), (EditorCursor{2, 10}));
  EXPECT_EQ(copy.text, "Define *o.Shape\r\n*o\\Area()\r\n\xC3\xA4 = 1\r\n");
  // A two-byte letter inserted after another one moves byte column 3 to 5.
  EXPECT_EQ(InsertAtCursor(copy, {3, 3}, "\xC3\xBC"), (EditorCursor{3, 5}));
  EXPECT_EQ(copy.text, "Define *o.Shape\r\n*o\\Area()\r\n\xC3\xA4\xC3\xBC = 1\r\n");
  const TempCopy before = copy;
  EXPECT_EQ(InsertAtCursor(copy, {9, 1}, "x"), EditorCursor{});
  EXPECT_EQ(copy.text, before.text);
}

TEST(TempCopy, SettingsCursorRewritesOrAddsItsTwoLines) {
  struct Case {
    const char* what;
    std::string block;
    EditorCursor cursor;
    std::string expected;
  } cases[] = {
      {"both there", kBlock, {5, 12},
       "; IDE Options = PureBasic 6.10 LTS (Linux - x64)\n; CursorPosition = 4\n"
       "; CursorColumn = 12\n; FirstLine = 0\n; EnableXP\n"},
      {"back on line 1: the old line must not stay", kBlock, {1, 3},
       "; IDE Options = PureBasic 6.10 LTS (Linux - x64)\n; CursorPosition = 0\n"
       "; CursorColumn = 3\n; FirstLine = 0\n; EnableXP\n"},
      {"first line, none before", "; IDE Options = x\r\n; CursorColumn = 1\r\n; EnableXP\r\n",
       {1, 9}, "; IDE Options = x\r\n; CursorColumn = 9\r\n; EnableXP\r\n"},
      {"added with the block's line ends", "; IDE Options = x\r\n; EnableXP", {2, 1},
       "; IDE Options = x\r\n; CursorPosition = 1\r\n; CursorColumn = 1\r\n; EnableXP"},
      {"a block of one line without a line end", "; IDE Options = x", {3, 2},
       "; IDE Options = x\n; CursorPosition = 2\n; CursorColumn = 2\n"},
      {"no block", "", {3, 2}, ""},
  };
  for (const Case& c : cases) {
    TempCopy copy{"Debug 1\n", c.block};
    SetSettingsCursor(copy, c.cursor);
    EXPECT_EQ(copy.settings, c.expected) << c.what;
    EXPECT_EQ(copy.text, "Debug 1\n") << c.what;
    if (!c.expected.empty()) EXPECT_EQ(SettingsCursor(copy.settings), c.cursor) << c.what;
  }
}

}  // namespace
}  // namespace qblx
