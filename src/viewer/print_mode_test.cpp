#include "viewer/print_mode.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"
#include "support/test_util.h"
#include "support/viewer_print.h"

namespace qblx {
namespace {

TEST(PrintMode, CommandLines) {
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

TEST(PrintMode, UnreadableSourceOrIncludeIsAnErrorLineAndCodeOne) {
  const ViewerPrint run = RunViewerPrint({{"m.pb", "Class A\nEndClass\nIncludeFile \"gone.pbi\"\n"}});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("Quorbelix - Lumenscopia: Couldn't read source file! ("), std::string::npos);
  EXPECT_NE(run.err.find("gone.pbi)\n"), std::string::npos);
}

}  // namespace
}  // namespace qblx
