#include "preprocessor/driver.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "preprocessor/file_names.h"
#include "support/test_util.h"

namespace qblx {
namespace {

TEST(FileNames, BaseNamesAndMarkerCopies) {
  const struct {
    const char* path;
    const char* base;
    const char* copy;
  } cases[] = {
      {"C:\\a.b\\name.tar.pb", "name.tar", "C:\\a.b\\name.tar_QBLX_INCLUDE.pb"},
      {"C:\\lib\\Shapes.pbi", "Shapes", "C:\\lib\\Shapes_QBLX_INCLUDE.pbi"},
      {"C:\\lib\\Shapes", "Shapes", "C:\\lib\\Shapes_QBLX_INCLUDE."},
      {"lib/b.pbi", "b", "lib/b_QBLX_INCLUDE.pbi"},
      {"x.pbi", "x", "x_QBLX_INCLUDE.pbi"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileBaseName(U(c.path)), U(c.base)) << c.path;
    EXPECT_EQ(MarkerCopyName(U(c.path)), U(c.copy)) << c.path;
    EXPECT_TRUE(IsMarkerCopy(U(c.copy))) << c.copy;
    EXPECT_FALSE(IsMarkerCopy(U(c.path))) << c.path;
    EXPECT_EQ(MarkerCopySource(U(c.copy)), U(c.path)) << c.copy;
  }
  EXPECT_FALSE(IsMarkerCopy(u"C:\\lib\\Shapes_qblx_include.pbi"));  // compared with case
  EXPECT_EQ(StandaloneDestination(u"C:\\work\\Game.pb"), u"C:\\work\\Game_QBLX.pb");
  EXPECT_EQ(StandaloneDestination(u"C:\\work\\Game"), u"C:\\work\\Game_QBLX.");
  EXPECT_EQ(StandaloneDestination(u"C:\\x\\Demo.pbi"), u"C:\\x\\Demo_QBLX.pbi");
}

TEST(Driver, RewritesTheLiteralOfEachIncludeStatement) {
  TestRun run;
  run.SetLines({
      "IncludeFile \"lib\\Shapes.pbi\"",
      "XIncludeFile #PB_Compiler_Home + \"Include\\Tools.pbi\" : x = 1 ; \"c.pbi\"",
      "IncludeFile #OnlyConstant",
      "; IncludeFile \"comment.pbi\"",
      "IncludeBinary \"data.bin\"",
      "a$ = \"x\" : IncludeFile #Path",
      "XIncludeFile",
  });
  RewriteIncludeStatements(run.ctx);
  EXPECT_EQ(run.Lines(), (std::vector<std::string>{
                             "IncludeFile \"lib\\Shapes_QBLX_INCLUDE.pbi\"",
                             "XIncludeFile #PB_Compiler_Home + \"Include\\Tools_QBLX_INCLUDE.pbi\" : "
                             "x = 1 ; \"c.pbi\"",
                             "IncludeFile #OnlyConstant",
                             "; IncludeFile \"comment.pbi\"",
                             "IncludeBinary \"data.bin\"",
                             "a$ = \"x\" : IncludeFile #Path",
                             "XIncludeFile",
                         }));
}

// The compile file includes lib\a.pbi, which includes lib\b.pbi; the three
// IDE walks: translate, restore the copies' untranslated text, delete them.
class IncludeWalks : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.Write("main.pb", "IncludeFile \"lib\\a.pbi\"\r\n*p.Pet = NewObject.Pet()\r\n");
    folder.Write("lib/a.pbi",
                 "XIncludeFile \"lib\\b.pbi\"\r\nClass Pet Extends Base\r\n  Public Method Run()\r\n"
                 "  EndMethod\r\nEndClass\r\n");
    folder.Write("lib/b.pbi", "Class Base\r\nEndClass\r\n");
    previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    sourceA = folder.Read("lib/a.pbi");
    sourceB = folder.Read("lib/b.pbi");
  }
  void TearDown() override { std::filesystem::current_path(previous); }

  void Translate() {
    TestRun run;
    TranslateFile(run.ctx, folder.File("main.pb"), folder.File("main.pb"), 0, u"");
    EXPECT_TRUE(run.platform.boxes.empty()) << run.platform.BoxLog();
  }

  TempFolder folder;
  std::filesystem::path previous;
  std::string sourceA, sourceB;
};

TEST_F(IncludeWalks, TranslateRestoreDelete) {
  Translate();
  ASSERT_TRUE(folder.Exists("lib/a_QBLX_INCLUDE.pbi"));
  ASSERT_TRUE(folder.Exists("lib/b_QBLX_INCLUDE.pbi"));
  EXPECT_NE(folder.Read("main.pb").find("IncludeFile \"lib\\a_QBLX_INCLUDE.pbi\""), std::string::npos);
  EXPECT_EQ(folder.Read("lib/a_QBLX_INCLUDE.pbi").rfind("XIncludeFile \"lib\\b_QBLX_INCLUDE.pbi\"", 0),
            0u);

  TestRun walks;
  RestoreIncludeSources(walks.ctx, folder.File("main.pb"), u"");
  EXPECT_EQ(folder.Read("lib/a_QBLX_INCLUDE.pbi"), sourceA);
  EXPECT_EQ(folder.Read("lib/b_QBLX_INCLUDE.pbi"), sourceB);

  walks.ctx.IncludeFiles.clear();
  DeleteIncludeCopies(walks.ctx, folder.File("main.pb"), u"");
  EXPECT_FALSE(folder.Exists("lib/a_QBLX_INCLUDE.pbi"));
  EXPECT_FALSE(folder.Exists("lib/b_QBLX_INCLUDE.pbi"));
  EXPECT_EQ(folder.Read("lib/a.pbi"), sourceA);
  EXPECT_EQ(folder.Read("lib/b.pbi"), sourceB);
  EXPECT_TRUE(walks.platform.boxes.empty()) << walks.platform.BoxLog();
}

TEST_F(IncludeWalks, DeleteWithoutRestoreRemovesEveryCopy) {
  Translate();
  TestRun walks;
  DeleteIncludeCopies(walks.ctx, folder.File("main.pb"), u"");
  EXPECT_FALSE(folder.Exists("lib/a_QBLX_INCLUDE.pbi"));
  EXPECT_FALSE(folder.Exists("lib/b_QBLX_INCLUDE.pbi"));
  EXPECT_EQ(folder.Read("lib/a.pbi"), sourceA);
}

TEST_F(IncludeWalks, MissingIncludeEndsTheRunBeforeTheTopFileIsWritten) {
  folder.Write("lib/b.pbi", "");
  std::filesystem::remove(folder.path() / "lib" / "b.pbi");
  const std::string before = folder.Read("main.pb");
  TestRun run;
  EXPECT_THROW(TranslateFile(run.ctx, folder.File("main.pb"), folder.File("main.pb"), 0, u""),
               ProgramExit);
  EXPECT_EQ(folder.Read("main.pb"), before);
  ASSERT_EQ(run.platform.boxes.size(), 1u);
  EXPECT_EQ(ToUtf8(run.platform.boxes[0].text).rfind("Couldn't read source file! (", 0), 0u);
}

}  // namespace
}  // namespace qblx
