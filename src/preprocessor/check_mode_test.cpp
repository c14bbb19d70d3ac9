#include "preprocessor/check_mode.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/lsp_client.h"
#include "support/test_util.h"

namespace qblx {
namespace {

struct CheckRun {
  int code;
  std::string out;
};

CheckRun Check(Platform& platform, const Str& file) {
  CheckRun run{0, {}};
  run.code = RunCheck(platform, {u"--check", file}, run.out);
  return run;
}

TEST(CheckMode, EachMessageOnItsFileAndLineAndNothingWritten) {
  TempFolder folder;
  std::filesystem::create_directories(folder.path() / "lib");
  std::vector<std::string> main = MainLines();
  main[8] = "*p.Point = NewObject.Poynt()";
  main.push_back("*q = NewObject.Shape()");
  std::vector<std::string> shapes = ShapesLines();
  shapes[13] = "  Public Width.d";  // declared twice in Circle with the inherited one
  shapes[18] = "    Parent\\Redraw(1, 2)";
  folder.Write("Main.pb", Joined(main));
  folder.Write("lib/Shapes.pbi", Joined(shapes));
  folder.Write("lib/Extra.pbi", Joined(ExtraLines()));
  FakePlatform platform;

  const CheckRun run = Check(platform, folder.File("Main.pb"));
  const std::string top = ToUtf8(folder.File("Main.pb"));
  const std::string lib = ToUtf8(platform.FullPathName(folder.File("lib/Shapes.pbi")));
  EXPECT_EQ(run.out,
            lib + ":21:1: error: Object \"Width.d\" exsists twice in class \"Circle\"!\n" +
            lib + ":19:5: error: Parent method \"Redraw(1, 2)\" does Not exist in class \"Circle\"!\n" +
            top + ":9:12: error: Class not found: Poynt\n" +
            top + ":10:6: error: You can't instantiate the class \"Shape\" without overwritting the "
                  "containing abstract methods!\n" +
            // The class checks follow the translation's messages.
            top + ":8:8: error: Unknown member \"Radius\" in class \"Circle\"\n");
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(platform.boxes.empty());
  size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
    files += entry.is_regular_file();
  EXPECT_EQ(files, 3u);
}

TEST(CheckMode, CleanSourceMissingIncludeAndMissingFile) {
  TempFolder folder;
  std::filesystem::create_directories(folder.path() / "lib");
  folder.Write("Main.pb", Joined(MainLines()));
  folder.Write("lib/Shapes.pbi", Joined(ShapesLines()));
  FakePlatform platform;
  // Extra.pbi is missing: its message stands on the statement naming it.
  const CheckRun missing = Check(platform, folder.File("Main.pb"));
  EXPECT_EQ(missing.out, ToUtf8(folder.File("Main.pb")) + ":4:1: error: Couldn't read source file! (" +
                             ToUtf8(platform.FullPathName(folder.File("lib/Extra.pbi"))) + ")\n");
  EXPECT_EQ(missing.code, 1);

  folder.Write("lib/Extra.pbi", Joined(ExtraLines()));
  const CheckRun clean = Check(platform, folder.File("Main.pb"));
  EXPECT_EQ(clean.out, "");
  EXPECT_EQ(clean.code, 0);

  EXPECT_EQ(Check(platform, folder.File("None.pb")).code, 1);
  std::string usage;
  EXPECT_EQ(RunCheck(platform, {u"--check"}, usage), 2);
}

}  // namespace
}  // namespace qblx
