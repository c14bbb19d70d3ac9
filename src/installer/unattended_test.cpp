/*
 * Drives RunUnattended against an InstallerWorld fixture and checks the exit code, the exact lines
 * on each stream and which files exist afterwards. Unattended gathers both streams into an
 * Outcome. Each test builds a fresh world, so runs share state only where a test reuses one world
 * on purpose.
 */
#include "installer/unattended.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/installer_fixture.h"

namespace qblx {
namespace {

struct Outcome {
  int code;
  std::string out, err;
};

// The streams are captured separately so a test can tell information lines from warnings and
// errors.
Outcome Unattended(InstallerWorld& world, std::vector<Str> args) {
  std::ostringstream out, err;
  const int code = RunUnattended(world.platform, args, out, err, InstallerWorld::kIcon);
  return Outcome{code, out.str(), err.str()};
}

TEST(RunUnattended, ArgumentsThatOpenTheWindowOrAreRefused) {
  struct Case {
    std::vector<Str> args;
    int code;
    const char* err;  // the beginning of standard error
  };
  // Every case expects nothing on out and no installed executable. err is compared only by its
  // beginning because the usage text follows the message. A second mode switch counts as an
  // unknown argument, and so does an empty /folder:.
  const Case cases[] = {
      {{}, kOpenInstallerWindow, ""},
      {{u"/ide:japbe", u"/keep-debugger"}, kOpenInstallerWindow, ""},
      {{u"/install", u"/silent"}, 2, "Quorbelix Installer: unknown argument: /silent\nUsage: "},
      {{u"/install", u"/uninstall"}, 2, "Quorbelix Installer: unknown argument: /uninstall\nUsage: "},
      {{u"/uninstall", u"/folder:"}, 2, "Quorbelix Installer: unknown argument: /folder:\nUsage: "},
      {{u"/install", u"/ide:japbe"}, 2, "Quorbelix Installer: /folder is required for jaPBe.\nUsage: "},
      {{u"/install"}, 2, "Quorbelix Installer: no PureBasic folder is registered; give one with /folder.\nUsage: "},
  };
  for (const Case& c : cases) {
    // The trace shows the last argument, the one each case is about, or "(none)" for an empty
    // list.
    SCOPED_TRACE(c.args.empty() ? std::string("(none)") : ToUtf8(c.args.back()));
    InstallerWorld world;
    const Outcome run = Unattended(world, c.args);
    EXPECT_EQ(run.code, c.code);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.substr(0, std::string(c.err).size()), c.err);
    EXPECT_FALSE(world.Exists("pb/Quorbelix.exe"));
  }
}

TEST(RunUnattended, InstallTwiceThenUninstallPrintsTheBoxesAsLines) {
  InstallerWorld world;
  // The defaults: the registry's folder and the application data folder.
  world.RegisterPureBasic(world.pb);
  world.platform.environment[u"APPDATA"] = world.temp.File("appdata") + u"\\";
  world.Write("appdata/Purebasic/PureBasic.prefs", IdePrefsFile());
  const std::string compilers = world.Text(world.pb) + "Compilers\\";

  Outcome run = Unattended(world, {u"/install"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, "Quorbelix Installer: Install Complete!\n");
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(world.Read("appdata/Purebasic/Tools.prefs").starts_with(";  PureBasic IDE ToolsMenu"));

  // Upper-case switches still select the install. The second install finds the backup debugger
  // already present and warns on err, yet still ends with code 0.
  run = Unattended(world, {u"/INSTALL", u"/ide:PureBasic"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.err, "Quorbelix Installer: Warning! \"_PBDebugger.exe\" already exsists in \"" + compilers +
                         "\". This should only happen If you already installed Quorbelix For the jaPBe IDE!\n");
  EXPECT_EQ(run.out, "Quorbelix Installer: Install Complete!\n");

  // With /keep-debugger the Yes/No question is answered No, so the installed debugger stays where
  // the IDE's was.
  run = Unattended(world, {u"/uninstall", u"/keep-debugger"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.err, "Quorbelix Installer: Do you want to uninstall \"PBDebugger.exe\" in \"" + compilers +
                         "\"? If you have installed Quorbelix for the jaPBe IDE, you should press No.\n");
  EXPECT_EQ(run.out, "Quorbelix Installer: Uninstall Complete!\n");
  EXPECT_EQ(world.Read("pb/Compilers/PBDebugger.exe"), InstallerWorld::kOurDebugger);

  // Without the switch the answer is Yes: the IDE's debugger comes back from the backup, and the
  // backup and the installed executable are gone.
  ASSERT_EQ(Unattended(world, {u"/install"}).code, 0);
  run = Unattended(world, {u"/uninstall"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(world.Read("pb/Compilers/PBDebugger.exe"), InstallerWorld::kIdeDebugger);
  EXPECT_FALSE(world.Exists("pb/Compilers/_PBDebugger.exe"));
  EXPECT_FALSE(world.Exists("pb/Quorbelix.exe"));
}

TEST(RunUnattended, FailuresEndWithCodeOne) {
  // A running IDE is not waited for.
  InstallerWorld world;
  // A running compiler process brings up the running-IDE box. Its unattended answer, Cancel, ends
  // the run with code 1 before anything is copied.
  world.platform.processes[u"pbcompiler.exe"] = 3;
  Outcome run = Unattended(world, {u"/install", u"/folder:" + world.pb, u"/prefs:" + world.prefs});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "Quorbelix Installer: An instance of Purebasic is still running! Please close Purebasic "
                     "to continue the installation/uninstallation proccess.\n");
  EXPECT_FALSE(world.Exists("pb/Quorbelix.exe"));

  // A failing step stops the sequence; folders get their final backslash.
  InstallerWorld broken;
  broken.Remove("prefs/PureBasic.prefs");
  const Str prefs = broken.temp.File("prefs");
  // The prefs folder is passed without a final backslash; the error text shows one was added
  // before the file name.
  run = Unattended(broken, {u"/install", u"/folder:" + broken.pb, u"/prefs:" + prefs});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "Quorbelix Installer: Error! Couldn't find \"" + ToUtf8(prefs) +
                         "\\PureBasic.prefs\". This file does not exist until the first start of the IDE.\n");
}

TEST(RunUnattended, Japbe) {
  InstallerWorld world;
  world.AddJapbe();
  const Str folder = world.temp.File("japbe");
  // This IDE needs an explicit /folder. Install creates its tools folder, and after uninstall the
  // IDE's debugger is still in place.
  Outcome run = Unattended(world, {u"/install", u"/ide:japbe", u"/folder:" + folder});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, "Quorbelix Installer: Install Complete!\n");
  EXPECT_TRUE(world.Exists("japbe/jaPBe-Tools"));
  run = Unattended(world, {u"/uninstall", u"/ide:japbe", u"/folder:" + folder});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, "Quorbelix Installer: Uninstall Complete!\n");
  EXPECT_FALSE(world.Exists("japbe/Quorbelix.exe"));
  EXPECT_EQ(world.Read("pb/Compilers/PBDebugger.exe"), InstallerWorld::kIdeDebugger);
}

}  // namespace
}  // namespace qblx
