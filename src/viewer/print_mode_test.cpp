/*
 * Exercises RunPrintMode from the outside: table-driven command lines are checked on their exit
 * code and on how out and err begin, cursor texts that are not LINExCOLUMN are refused with code
 * 2, cursor lines past the source's end give code 1, and so does an unreadable include. Each case
 * runs on its own FakePlatform, or through RunViewerPrint with named files and their contents, so
 * no case sees another case's files.
 */
#include "viewer/print_mode.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"
#include "support/test_util.h"
#include "support/viewer_print.h"

namespace qblx {
namespace {

TEST(PrintMode, CommandLines) {
  // Only the starts of out and err are compared, so the cases do not depend on the rest of the
  // usage text.
  struct Case {
    std::vector<Str> args;
    int code;
    std::string outStart, errStart;
  } cases[] = {
      {{u"--version"}, 0, "quorbelix-lumenscopia " QBLX_VERSION "\n", ""},
      {{u"--help"}, 0, "usage: quorbelix-lumenscopia --print FILE", ""},
      {{}, 2, "", "usage: "},
      {{u"--print"}, 2, "", "usage: "},
      {{u"--print", u"a.pb", u"--colour"}, 2, "", "usage: "},
      {{u"--print", u"a.pb", u"--cursor"}, 2, "", "usage: "},
      {{u"--print", u"a.pb", u"--print", u"b.pb"}, 2, "", "usage: "},
      {{u"--version", u"--help"}, 2, "", "usage: "},
  };
  // A second "--print" fails because a file is already set, and "--version --help" fails because
  // those words count only when they stand alone.
  for (const Case& c : cases) {
    FakePlatform platform;
    std::string out, err;
    EXPECT_EQ(RunPrintMode(platform, c.args, out, err), c.code);
    EXPECT_EQ(out.substr(0, c.outStart.size()), c.outStart);
    EXPECT_EQ(err.substr(0, c.errStart.size()), c.errStart);
  }
  EXPECT_TRUE(IsPrintModeArgument(u"--print"));
  EXPECT_FALSE(IsPrintModeArgument(u"C:\\Temp\\PB_EditorOutput.pb"));
}

// A cursor that is not LINExCOLUMN with both numbers from 1 is refused before
// any file is read.
TEST(PrintMode, CursorThatIsNotLineByColumnIsAUsageError) {
  // Each cursor fails a different check: "0x1" and "3x0" have a zero, " 3x4", "+3x4" and "3X4"
  // have a character that is not a digit or a lowercase x, and in "3x4x5" the column part "4x5" is
  // not all digits.
  for (const Str cursor : {u"3", u"", u"x", u"3x", u"x4", u"0x1", u"3x0", u"-1x2", u" 3x4",
                           u"3x4 ", u"3x4x5", u"3,4", u"3X4", u"+3x4"}) {
    FakePlatform platform;
    std::string out, err;
    EXPECT_EQ(RunPrintMode(platform, {u"--print", u"a.pb", u"--cursor", cursor}, out, err), 2)
        << ToUtf8(cursor);
    EXPECT_EQ(out, "");
    // rfind at 0 checks that err begins with the refusal line, followed directly by the usage that
    // RunPrintMode appends after the refusal.
    EXPECT_EQ(err.rfind("quorbelix-lumenscopia: --cursor takes LINExCOLUMN, both from 1, not '" +
                            ToUtf8(cursor) + "'\nusage: ",
                        0),
              0u)
        << err;
  }
}

// The editor's last line is the empty one behind a final line break; a line
// after it is an error, whatever else the cursor would have shown.
TEST(PrintMode, CursorLineBeyondTheSourceIsAnError) {
  // The source has four lines and ends in a line break, so the editor shows five: "5x1" is the
  // empty last line and passes, "6x1" is past lines + 1 = 5, and the huge line number fails as
  // well.
  const std::string source = "Class A\n  Public x.i\nEndClass\n*a.A = NewObject.A()\n";
  struct Case {
    std::string cursor;
    int code;
  } cases[] = {{"5x1", 0}, {"1x1", 0}, {"6x1", 1}, {"99999999999999999999999x1", 1}};
  for (const Case& c : cases) {
    const ViewerPrint run = RunViewerPrint({{"m.pb", source}}, {"--cursor", c.cursor});
    EXPECT_EQ(run.code, c.code) << c.cursor;
    if (c.code == 0) {
      EXPECT_EQ(run.err, "") << c.cursor;
      // Neither accepted cursor points into an access, so the output is the class tree, beginning
      // with the row of class A.
      EXPECT_EQ(run.out.rfind("ROW\t0\t-2\tclass\tClass:~A", 0), 0u) << run.out;
    } else {
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err.rfind("quorbelix-lumenscopia: the cursor's line ", 0), 0u) << run.err;
      EXPECT_NE(run.err.find("m.pb (4 lines)\n"), std::string::npos)
          << run.err;
    }
  }
  // An empty source has one line, the empty one.
  EXPECT_EQ(RunViewerPrint({{"e.pb", ""}}, {"--cursor", "1x1"}).code, 0);
  EXPECT_EQ(RunViewerPrint({{"e.pb", ""}}, {"--cursor", "2x1"}).code, 1);
}

// The missing include ends the walk; its message box turns into a line of err that names the file,
// and nothing reaches out.
TEST(PrintMode, UnreadableSourceOrIncludeIsAnErrorLineAndCodeOne) {
  const ViewerPrint run = RunViewerPrint({{"m.pb", "Class A\nEndClass\nIncludeFile \"gone.pbi\"\n"}});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("Quorbelix - Lumenscopia: Couldn't read source file! ("), std::string::npos);
  EXPECT_NE(run.err.find("gone.pbi)\n"), std::string::npos);
}

}  // namespace
}  // namespace qblx
