/*
 * Tests the temporary-copy run end to end on a real file in a temporary folder with a fake
 * platform. They cover where the cursor comes from and how a chosen text or line lands in the
 * copy. They also check that a reported failure or an unreadable copy leaves the file as it was.
 */
#include "viewer/temp_copy_run.h"

#include <gtest/gtest.h>

#include "support/test_util.h"

namespace qblx {
namespace {

// The last line "*s\" is three bytes, so cursor 6x4 stands right after the backslash and should
// list the members of Shape. Cursor 1x1 stands in no member access.
constexpr char kSource[] =
    "Class Shape\n"
    "  Public Method Area()\n"
    "  EndMethod\n"
    "EndClass\n"
    "Define *s.Shape\n"
    "*s\\\n";

// Only the cursor lines vary between cases. The options line and the closing line stay fixed, so
// the file can be compared byte for byte.
std::string Copy(const std::string& block) {
  return std::string(kSource) + "; IDE Options = PureBasic 6.10 LTS (Linux - x64)\n" + block +
         "; EnableXP\n";
}

TEST(TempCopyRun, TheCursorComesFromTheArgumentTheEnvironmentOrTheBlock) {
  TempFolder folder;
  struct Case {
    const char* what;
    Str argument, environment;
    std::string block;
    TempCopyRun::Show show;
  } cases[] = {
      {"argument", u"6x4", u"1x1", "; CursorColumn = 1\n", TempCopyRun::Show::Members},
      {"PB_TOOL_Cursor", u"", u"6x4", "; CursorColumn = 1\n", TempCopyRun::Show::Members},
      {"the block", u"", u"", "; CursorPosition = 5\n; CursorColumn = 4\n",
       TempCopyRun::Show::Members},
      {"elsewhere", u"1x1", u"", "", TempCopyRun::Show::Classes},
  };
  for (const Case& c : cases) {
    // Each case writes its own copy first, so no case sees what an earlier one left.
    folder.Write("PureBasic_TempFile0.pb", Copy(c.block));
    FakePlatform platform;
    platform.environment[u"PB_TOOL_Cursor"] = c.environment;
    TempCopyRun run(platform, folder.File("PureBasic_TempFile0.pb"), c.argument);
    EXPECT_EQ(run.Start(), c.show) << c.what;
    if (c.show == TempCopyRun::Show::Members) EXPECT_EQ(run.analysis().TargetClass, u"Shape");
    // Nothing chosen: the copy stays as it was.
    EXPECT_TRUE(run.Finish());
    EXPECT_EQ(folder.Read("PureBasic_TempFile0.pb"), Copy(c.block)) << c.what;
  }
}

TEST(TempCopyRun, AChoiceIsWrittenIntoTheCopyWithTheCursorAfterIt) {
  TempFolder folder;
  const std::string block = "; CursorPosition = 5\n; CursorColumn = 4\n";
  {
    folder.Write("PureBasic_TempFile0.pb", Copy(block));
    FakePlatform platform;
    TempCopyRun run(platform, folder.File("PureBasic_TempFile0.pb"), u"6x4");
    ASSERT_EQ(run.Start(), TempCopyRun::Show::Members);
    run.InsertIntoEditor(u"Area()");
    EXPECT_TRUE(run.Finish());
    // Inserting the six bytes of "Area()" at column 4 puts the cursor at column 10. CursorPosition
    // stays 5 because the line does not change.
    std::string expected = Copy("; CursorPosition = 5\n; CursorColumn = 10\n");
    expected.replace(expected.find("*s\\\n"), 4, "*s\\Area()\n");
    EXPECT_EQ(folder.Read("PureBasic_TempFile0.pb"), expected);
  }
  {
    // A right click on a member of the class tree: the cursor goes to the
    // start of its line, the text stays.
    folder.Write("PureBasic_TempFile0.pb", Copy(block));
    FakePlatform platform;
    TempCopyRun run(platform, folder.File("PureBasic_TempFile0.pb"), u"1x1");
    ASSERT_EQ(run.Start(), TempCopyRun::Show::Classes);
    run.GoToLine(1);
    EXPECT_TRUE(run.Finish());
    EXPECT_EQ(folder.Read("PureBasic_TempFile0.pb"),
              Copy("; CursorPosition = 1\n; CursorColumn = 1\n"));
  }
}

// Where the analysis tells why it cannot complete, that line is all: no
// list and no class tree after it, and the copy stays as it was.
TEST(TempCopyRun, AReportedFailureShowsItsLineAndNothingElse) {
  TempFolder folder;
  const struct {
    const char* what;
    std::string text;
    Str cursor;
    std::string line;
  } cases[] = {
      {"a member not visible here",
       "Class Shape\n  Protect *next.Shape\nEndClass\nDefine *s.Shape\n*s\\next\\\n", u"5x10",
       "Object \"*s\\next\" not found! Maybe private or protected?"},
      {"a pointer without a class", "Class Shape\nEndClass\nDefine *q\n*q\\\n", u"4x4",
       "Object \"*q\" not found! Maybe private or protected?"},
      {"an unknown class behind NewObject", "Class Shape\nEndClass\n*s = NewObject.Shap\n", u"3x20",
       "Class \"Shap\" doesn't exist!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    folder.Write("PureBasic_TempFile0.pb", c.text);
    FakePlatform platform;
    TempCopyRun run(platform, folder.File("PureBasic_TempFile0.pb"), c.cursor);
    EXPECT_EQ(run.Start(), TempCopyRun::Show::Nothing);
    // Exactly one log line is expected, carrying the tool's prefix. Finish is still called and
    // must write nothing.
    ASSERT_EQ(run.logLines().size(), 1u);
    EXPECT_EQ(ToUtf8(run.logLines()[0]), ">>>>>>>> Quorbelix - Lumenscopia - AutoComplete: " + c.line);
    EXPECT_TRUE(run.Finish());
    EXPECT_EQ(folder.Read("PureBasic_TempFile0.pb"), c.text);
  }
}

// The box is recorded in the fake platform's box log, and Finish must not create the missing file.
TEST(TempCopyRun, AnUnreadableCopyShowsItsBoxAndNothingElse) {
  TempFolder folder;
  FakePlatform platform;
  TempCopyRun run(platform, folder.File("missing.pb"), u"1x1");
  EXPECT_EQ(run.Start(), TempCopyRun::Show::Nothing);
  EXPECT_TRUE(run.Finish());
  EXPECT_EQ(platform.BoxLog(), "Quorbelix - Lumenscopia: Couldn't read source file! (" +
                                   ToUtf8(folder.File("missing.pb")) + ")\n");
  EXPECT_FALSE(folder.Exists("missing.pb"));
}

}  // namespace
}  // namespace qblx
