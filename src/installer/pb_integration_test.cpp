/*
 * Tests the PureBasic folder steps of installing and uninstalling. Each case starts from a fresh
 * InstallerWorld and reads its files back by paths below the fixture's folders. It checks the
 * message boxes through the fixture's platform, which records every box and takes its answers from
 * the queue in `answers`. The cases cover a first install, a repeated install, cancelling, a
 * missing resident file, each failing step and both answers to the uninstall question.
 */
#include "installer/pb_integration.h"

#include <gtest/gtest.h>

#include "support/installer_fixture.h"

namespace qblx {
namespace {

// Passes the fixture's kIcon bytes so the written icon can be compared byte for byte.
bool Install(InstallerWorld& world) {
  return InstallPureBasicFiles(world.platform, world.pb, world.prefs, InstallerWorld::kIcon);
}

TEST(InstallPureBasicFiles, SwapsTheDebuggerAndCopiesTheToolset) {
  InstallerWorld world;
  // In a fresh world no box appears, the IDE's debugger ends up as "_PBDebugger.exe" and ours
  // takes its name.
  ASSERT_TRUE(Install(world));
  EXPECT_EQ(world.Read("pb/Compilers/_PBDebugger.exe"), InstallerWorld::kIdeDebugger);
  EXPECT_EQ(world.Read("pb/Compilers/PBDebugger.exe"), InstallerWorld::kOurDebugger);
  EXPECT_EQ(world.Read("pb/Quorbelix Lumenscopia.ico"), InstallerWorld::kIcon);
  EXPECT_EQ(world.Read("pb/Quorbelix.exe"), "preprocessor");
  EXPECT_EQ(world.Read("pb/Residents/Quorbelix.res"), "resident");
  EXPECT_EQ(world.Read("pb/Quorbelix Lumenscopia.exe"), "viewer");
  EXPECT_TRUE(world.platform.boxes.empty());

  // Again: the swap is seen and, after OK, left alone; the programs are copied.
  world.Write("setup/Quorbelix.exe", "newer preprocessor");
  // The changed source shows that the programs are copied again even though the debugger swap is
  // skipped.
  ASSERT_TRUE(Install(world));
  // Boxes() gives each box's text followed by a line end, as every expected text here reads.
  EXPECT_EQ(world.Boxes(), "Warning! \"_PBDebugger.exe\" already exsists in \"" + world.Text(world.pb) +
                               "Compilers\\\". This should only happen If you already installed Quorbelix "
                               "For the jaPBe IDE!\n");
  // No answer is queued, so the warning's OK is taken.
  EXPECT_EQ(world.platform.boxes[0].icon, BoxIcon::Warning);
  EXPECT_EQ(world.platform.boxes[0].buttons, BoxButtons::OkCancel);
  EXPECT_EQ(world.Read("pb/Compilers/_PBDebugger.exe"), InstallerWorld::kIdeDebugger);
  EXPECT_EQ(world.Read("pb/Compilers/PBDebugger.exe"), InstallerWorld::kOurDebugger);
  EXPECT_EQ(world.Read("pb/Quorbelix.exe"), "newer preprocessor");

  // Cancel ends the step silently.
  world.platform.boxes.clear();
  // The single queued answer goes to the warning box, the only box of this run.
  world.platform.answers = {BoxAnswer::Cancel};
  world.Write("setup/Quorbelix.exe", "newest");
  EXPECT_FALSE(Install(world));
  EXPECT_EQ(world.platform.boxes.size(), 1u);
  // The copy from the earlier run stays, since Cancel ends the run before any copy.
  EXPECT_EQ(world.Read("pb/Quorbelix.exe"), "newer preprocessor");
}

TEST(InstallPureBasicFiles, TheResidentFileIsOptional) {
  InstallerWorld world;
  // Without the resident file in the installer folder, its copy is skipped rather than reported.
  world.Remove("setup/Quorbelix.res");
  ASSERT_TRUE(Install(world));
  EXPECT_TRUE(world.platform.boxes.empty());
  EXPECT_FALSE(world.Exists("pb/Residents/Quorbelix.res"));
  EXPECT_TRUE(world.Exists("pb/Quorbelix Lumenscopia.exe"));
}

// Each case removes one file or folder and expects exactly one error box, the one for the first
// step that fails.
TEST(InstallPureBasicFiles, StopsAtTheFirstMissingOrFailingFile) {
  struct Case {
    const char* remove;  // below the temporary folder
    std::string message;  // with {P}, {S} and {I} for the folders
  };
  // The cases follow the order of the install steps: the prefs check, the installer folder's
  // files, the rename of the IDE's debugger, then the copy into the Residents folder.
  const Case cases[] = {
      {"prefs/PureBasic.prefs",
       "Error! Couldn't find \"{S}PureBasic.prefs\". This file does not exist until the first start of the IDE."},
      {"setup/Quorbelix.exe", "Error! Couldn't find \"Quorbelix.exe\" in \"{I}\"."},
      {"setup/PBDebugger.exe", "Error! Couldn't find \"PBDebugger.exe\" in \"{I}\"."},
      {"setup/Quorbelix Lumenscopia.exe", "Error! Couldn't find \"Quorbelix Lumenscopia.exe\" in \"{I}\"."},
      {"pb/Compilers/PBDebugger.exe", "Error! Couldn't rename \"PBDebugger.exe\" to \"_PBDebugger.exe\"."},
      {"pb/Residents", "Error! Couldn't copy \"Quorbelix.res\" to \"{P}Residents\\\"."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remove);
    InstallerWorld world;
    world.Remove(c.remove);
    EXPECT_FALSE(Install(world));
    std::string expected = c.message;
    // Each mark is replaced once, with the text of its folder; a message holds at most one mark.
    for (auto [mark, folder] : {std::pair{"{S}", world.prefs}, {"{I}", world.installer}, {"{P}", world.pb}}) {
      const size_t at = expected.find(mark);
      if (at != std::string::npos) expected.replace(at, std::string(mark).size(), world.Text(folder));
    }
    EXPECT_EQ(world.Boxes(), expected + "\n");
    ASSERT_EQ(world.platform.boxes.size(), 1u);
    EXPECT_EQ(world.platform.boxes[0].icon, BoxIcon::Error);
  }
}

// Yes restores the IDE's debugger and removes the saved copy, while No keeps ours and the copy;
// either answer goes on to delete the four toolset files.
TEST(UninstallPureBasicFiles, PutsTheDebuggerBackAndDeletesTheToolset) {
  struct Case {
    const char* name;
    BoxAnswer answer;
    const char* debugger;  // pb/Compilers/PBDebugger.exe afterwards
    bool kept;             // _PBDebugger.exe still there
  };
  for (const Case& c : {Case{"yes", BoxAnswer::Yes, InstallerWorld::kIdeDebugger, false},
                        Case{"no", BoxAnswer::No, InstallerWorld::kOurDebugger, true}}) {
    SCOPED_TRACE(c.name);
    InstallerWorld world;
    ASSERT_TRUE(Install(world));
    // The answer is queued only after the install, which shows no box in a fresh world.
    world.platform.answers = {c.answer};
    ASSERT_TRUE(UninstallPureBasicFiles(world.platform, world.pb));
    EXPECT_EQ(world.Boxes(), "Do you want to uninstall \"PBDebugger.exe\" in \"" + world.Text(world.pb) +
                                 "Compilers\\\"? If you have installed Quorbelix for the jaPBe IDE, you "
                                 "should press No.\n");
    EXPECT_EQ(world.platform.boxes[0].icon, BoxIcon::Question);
    EXPECT_EQ(world.platform.boxes[0].buttons, BoxButtons::YesNo);
    EXPECT_EQ(world.Read("pb/Compilers/PBDebugger.exe"), c.debugger);
    EXPECT_EQ(world.Exists("pb/Compilers/_PBDebugger.exe"), c.kept);
    for (const char* gone : {"pb/Quorbelix.exe", "pb/Residents/Quorbelix.res", "pb/Quorbelix Lumenscopia.exe",
                             "pb/Quorbelix Lumenscopia.ico"})
      EXPECT_FALSE(world.Exists(gone)) << gone;
  }
}

TEST(UninstallPureBasicFiles, WithoutTheIdesDebugger) {
  // Nothing installed: OK goes on and the deletions of missing files pass.
  InstallerWorld world;
  // No answer is queued, so the error box's OK is taken, and the IDE's own PBDebugger.exe stays
  // where it is.
  ASSERT_TRUE(UninstallPureBasicFiles(world.platform, world.pb));
  EXPECT_EQ(world.Boxes(), "Error! The original file \"_PBDebugger.exe\" doesn't exist in \"" +
                               world.Text(world.pb) +
                               "Compilers\\\". This should't only happen if you already uninstalled "
                               "Quorbelix for the jaPBe IDE!\n");
  EXPECT_EQ(world.platform.boxes[0].icon, BoxIcon::Error);
  EXPECT_EQ(world.platform.boxes[0].buttons, BoxButtons::OkCancel);
  EXPECT_EQ(world.Read("pb/Compilers/PBDebugger.exe"), InstallerWorld::kIdeDebugger);

  // Cancel at the same box makes the uninstall return false.
  world.platform.answers = {BoxAnswer::Cancel};
  EXPECT_FALSE(UninstallPureBasicFiles(world.platform, world.pb));

  // A failed copy of our debugger left no PBDebugger.exe: Yes fails at the
  // deletion and leaves the IDE's debugger alone.
  InstallerWorld broken;
  // Of the two debugger files, only the saved "_PBDebugger.exe" is present.
  broken.Write("pb/Compilers/_PBDebugger.exe", InstallerWorld::kIdeDebugger);
  broken.Remove("pb/Compilers/PBDebugger.exe");
  EXPECT_FALSE(UninstallPureBasicFiles(broken.platform, broken.pb));
  // The text is compared as Str because the fixture's folder `broken.pb` is one.
  EXPECT_EQ(broken.platform.boxes.back().text, u"Error! Couldn't delete \"PBDebugger.exe\" in \"" +
                                                   broken.pb + u"Compilers\\\".");
  EXPECT_EQ(broken.Read("pb/Compilers/_PBDebugger.exe"), InstallerWorld::kIdeDebugger);
}

}  // namespace
}  // namespace qblx
