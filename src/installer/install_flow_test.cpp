/*
 * Tests the installer flow against InstallerWorld's fake platform and temporary folders, checking
 * both the files left on disk and every message box with its text, icon and buttons. Scripted box
 * answers drive the questions. Covered are the running-program check, install and uninstall for
 * both IdeKind values, failures at each end of a sequence, and the folder helpers.
 */
#include "installer/install_flow.h"

#include <gtest/gtest.h>

#include "support/installer_fixture.h"

namespace qblx {
namespace {

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  // Searching again from at + 1 counts overlapping matches too: "aa" occurs twice in "aaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(ConfirmNoIdeRunning, AsksWhileAnyOfTheSixProgramsRuns) {
  // Lower-case names against the mixed-case list check that letter case is ignored.
  for (const char* program : {"purebasic.exe", "pbdebugger.exe", "_pbdebugger.exe", "pbcompiler.exe",
                              "quorbelix.exe", "japbe.exe"}) {
    SCOPED_TRACE(program);
    InstallerWorld world;
    world.platform.processes[U(program)] = 7;
    // OK first, so the check runs again and shows the same warning a second time before Cancel
    // returns false.
    world.platform.answers = {BoxAnswer::Ok, BoxAnswer::Cancel};
    EXPECT_FALSE(ConfirmNoIdeRunning(world.platform));
    ASSERT_EQ(world.platform.boxes.size(), 2u);
    EXPECT_EQ(world.platform.boxes[1].text, kIdeRunningMessage);
    EXPECT_EQ(world.platform.boxes[1].icon, BoxIcon::Warning);
    EXPECT_EQ(world.platform.boxes[1].buttons, BoxButtons::OkCancel);
  }
  InstallerWorld world;
  // A program outside the list neither blocks nor shows a box.
  world.platform.processes[u"notepad.exe"] = 7;
  EXPECT_TRUE(ConfirmNoIdeRunning(world.platform));
  EXPECT_TRUE(world.platform.boxes.empty());
}

TEST(RunInstall, PureBasicTwiceThenUninstall) {
  InstallerWorld world;
  for (int run = 0; run < 2; ++run) {
    world.platform.answers = {BoxAnswer::Ok};  // the second run's warning about the swapped debugger
    ASSERT_TRUE(RunInstall(world.platform, IdeKind::PureBasic, world.pb, world.prefs, InstallerWorld::kIcon));
    EXPECT_EQ(world.platform.boxes.back().text, u"Install Complete!");
    EXPECT_EQ(world.platform.boxes.back().icon, BoxIcon::Information);
  }
  EXPECT_EQ(world.platform.boxes.size(), 3u);  // complete, warning, complete
  const std::string tools = world.Read("prefs/Tools.prefs");
  // Six tool entries after two runs show the second run replaces rather than adds; ToolCount 8 is
  // the two existing tools plus those six.
  EXPECT_EQ(Count(tools, "Command = Quorbelix"), 6u);
  EXPECT_EQ(Count(tools, "MenuItemName = Formatter"), 1u);
  EXPECT_NE(tools.find("ToolCount = 8"), std::string::npos);
  const std::string prefs = world.Read("prefs/PureBasic.prefs");
  EXPECT_EQ(Count(prefs, "= Tool:Quorbelix Lumenscopia"), 1u);
  // The settings entries also appear once each after two installs.
  EXPECT_EQ(Count(prefs, " = Singleton\r\n"), 1u);
  EXPECT_EQ(world.Read("pb/Quorbelix Lumenscopia.ico"), InstallerWorld::kIcon);

  world.platform.boxes.clear();
  ASSERT_TRUE(RunUninstall(world.platform, IdeKind::PureBasic, world.pb, world.prefs));
  ASSERT_EQ(world.platform.boxes.size(), 2u);  // the debugger question, complete
  EXPECT_EQ(world.platform.boxes.back().text, u"Uninstall Complete!");
  // The tool menu returns byte for byte to its two original tools, mark included.
  EXPECT_EQ(world.Read("prefs/Tools.prefs"),
            "\xEF\xBB\xBF;  PureBasic IDE ToolsMenu Configuration\r\n; \r\n[ToolsInfo]\r\nToolCount = 2\r\n"
            "; \r\n; \r\n[Tool_0]\r\nCommand = C:\\Tools\\Format.exe\r\nArguments = \"%FILE\"\r\n"
            "MenuItemName = Formatter\r\nTrigger = 0\r\n; \r\n; \r\n[Tool_1]\r\nCommand = C:\\Tools\\Caf\xC3\xA9.exe\r\n"
            "Arguments = \r\nMenuItemName = quorbelix debug start\r\nTrigger = 0\r\n");
  const std::string after = world.Read("prefs/PureBasic.prefs");
  EXPECT_EQ(after.find("Quorbelix"), std::string::npos);
  // The existing custom keyword survives while every installer entry is gone.
  EXPECT_NE(after.find("[CustomKeywords]\r\nFile = \r\nCount = 1\r\nW1 = MyKeyword\r\n"), std::string::npos);
  // The IDE's own debugger is back under its name and the renamed copy is gone.
  EXPECT_EQ(world.Read("pb/Compilers/PBDebugger.exe"), InstallerWorld::kIdeDebugger);
  EXPECT_FALSE(world.Exists("pb/Compilers/_PBDebugger.exe"));
  EXPECT_FALSE(world.Exists("pb/Quorbelix.exe"));
}

TEST(RunInstall, StopsAtTheFirstFailingStep) {
  // Installing: the files step fails first, the settings stay untouched.
  InstallerWorld world;
  world.Remove("setup/PBDebugger.exe");
  // Removing the debugger from the setup folder makes the files step fail, so the settings steps
  // never run and only its error box appears.
  EXPECT_FALSE(RunInstall(world.platform, IdeKind::PureBasic, world.pb, world.prefs, InstallerWorld::kIcon));
  EXPECT_EQ(world.platform.boxes.size(), 1u);
  EXPECT_EQ(world.Read("prefs/Tools.prefs"), IdeToolsFile());

  // Uninstalling: settings first, so the tool menu is cleaned before the
  // unreadable "PureBasic.prefs" stops the sequence; the files stay.
  InstallerWorld installed;
  ASSERT_TRUE(RunInstall(installed.platform, IdeKind::PureBasic, installed.pb, installed.prefs, InstallerWorld::kIcon));
  installed.Remove("prefs/PureBasic.prefs");
  installed.platform.boxes.clear();
  EXPECT_FALSE(RunUninstall(installed.platform, IdeKind::PureBasic, installed.pb, installed.prefs));
  // Only the open error is shown; the tool menu was already cleaned and the executable stays,
  // since file removal comes last.
  EXPECT_EQ(installed.Boxes(), "Error! Couldn't open file: \"" + installed.Text(installed.prefs) + "PureBasic.prefs\"\n");
  EXPECT_EQ(installed.Read("prefs/Tools.prefs").find("Quorbelix"), std::string::npos);
  EXPECT_TRUE(installed.Exists("pb/Quorbelix.exe"));

  // A running IDE and Cancel: nothing happens at all.
  InstallerWorld running;
  running.platform.processes[u"purebasic.exe"] = 1;
  running.platform.answers = {BoxAnswer::Cancel};
  // Cancel at the running-program warning ends the run before any step writes a file.
  EXPECT_FALSE(RunInstall(running.platform, IdeKind::PureBasic, running.pb, running.prefs, InstallerWorld::kIcon));
  EXPECT_EQ(running.platform.boxes.size(), 1u);
  EXPECT_FALSE(running.Exists("pb/Quorbelix.exe"));
}

TEST(RunInstall, JapbeThenUninstall) {
  InstallerWorld world;
  world.AddJapbe();
  // The prefs folder argument is the field's placeholder text, which the IdeKind::Japbe branch
  // ignores.
  ASSERT_TRUE(RunInstall(world.platform, IdeKind::Japbe, world.japbe, u"<< Not necessary >>", InstallerWorld::kIcon));
  EXPECT_EQ(world.Boxes(), "Install Complete!\n");
  EXPECT_EQ(Count(world.Read("japbe/jaPBe-Tools"), "[Tool_"), 5u);
  EXPECT_TRUE(world.Read("japbe/Syntax/jaPBe_Keywords.pref").starts_with("23\r\n"));
  EXPECT_TRUE(world.Exists("japbe/Quorbelix.exe"));
  EXPECT_EQ(world.Read("prefs/Tools.prefs"), IdeToolsFile());

  world.platform.boxes.clear();
  world.platform.answers = {BoxAnswer::No};
  ASSERT_TRUE(RunUninstall(world.platform, IdeKind::Japbe, world.japbe, u"<< Not necessary >>"));
  EXPECT_EQ(world.platform.boxes.back().text, u"Uninstall Complete!");
  // Both editor files return to their state before the install: no tools, and the keyword list
  // back to its two original words.
  EXPECT_EQ(world.Read("japbe/jaPBe-Tools"),
            "; jaPBe Tools/Plugin Menu Configuration\r\n; \r\n[ToolsInfo]\r\nToolCount = 0\r\n");
  EXPECT_EQ(world.Read("japbe/Syntax/jaPBe_Keywords.pref"), "2\r\nEnumeration\r\nMyWord\r\n");
  EXPECT_FALSE(world.Exists("japbe/Quorbelix.exe"));
  // No: the replacement debugger stays for the other editor.
  EXPECT_EQ(world.Read("pb/Compilers/PBDebugger.exe"), InstallerWorld::kOurDebugger);
}

TEST(IdeDefaults, FromTheRegistryAndTheApplicationDataFolder) {
  InstallerWorld world;
  // With no registry entry and no APPDATA value the install folder is empty and the prefs folder
  // holds only the fixed suffix.
  FolderDefaults d = IdeDefaults(world.platform, IdeKind::PureBasic);
  EXPECT_EQ(d.installFolder, u"");
  EXPECT_EQ(d.prefsFolder, u"Purebasic\\");
  EXPECT_TRUE(d.prefsEnabled);

  world.RegisterPureBasic(u"C:\\Program Files\\PureBasic");  // used as stored
  // The application data folder already ends in a backslash, and the suffix is appended to it
  // directly.
  world.platform.environment[u"APPDATA"] = u"C:\\Users\\Ann\\AppData\\Roaming\\";
  d = IdeDefaults(world.platform, IdeKind::PureBasic);
  EXPECT_EQ(d.installFolder, u"C:\\Program Files\\PureBasic");
  EXPECT_EQ(d.prefsFolder, u"C:\\Users\\Ann\\AppData\\Roaming\\Purebasic\\");

  d = IdeDefaults(world.platform, IdeKind::Japbe);
  EXPECT_EQ(d.installFolder, u"<< chose jaPBe path >>");
  EXPECT_EQ(d.prefsFolder, u"<< Not necessary >>");
  EXPECT_FALSE(d.prefsEnabled);
}

TEST(ButtonStatesFor, TheProgramInTheFolderMarksAnInstallation) {
  InstallerWorld world;
  world.Write("done/Quorbelix.exe", "x");
  world.Write("folder/Quorbelix.exe/inside", "x");
  struct Case {
    Str folder;
    bool install, uninstall;
  };
  // Each row pairs a folder with the expected install and uninstall states; only an existing
  // folder holding a file of the executable's name turns uninstall on.
  const Case cases[] = {
      {u"", false, false},
      {u"<< chose jaPBe path >>", false, false},
      {world.temp.File("missing") + u"\\", false, false},
      {world.pb, true, false},
      {world.temp.File("done"), true, false},  // no final backslash: the name is glued on
      {world.temp.File("done") + u"\\", false, true},
      {world.temp.File("folder") + u"\\", true, false},  // a folder of that name does not count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.folder));
    const ButtonStates s = ButtonStatesFor(world.platform, c.folder);
    EXPECT_EQ(s.install, c.install);
    EXPECT_EQ(s.uninstall, c.uninstall);
  }
}

TEST(FolderChoice, InstructionsStartFoldersAndWarnings) {
  InstallerWorld world;
  world.AddJapbe();
  world.Write("prefs/Purebasic.Prefs", "x");  // the name the check uses, on any file system
  struct Case {
    FolderChoice choice;
    Str good;
    const char* instruction;
    const char* warning;
  };
  const Case cases[] = {
      {FolderChoice::PureBasic, world.pb, "chose Purebasic Installation folder:",
       "The chosen path is not a Purebasic folder!"},
      {FolderChoice::Japbe, world.japbe, "chose jaPBe Installation folder:",
       "The chosen path is not a jaPBe folder!"},
      {FolderChoice::Prefs, world.prefs, "chose Purebasic preference folder:",
       "The chosen path is not a Purebasic preference folder!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.instruction);
    EXPECT_EQ(BrowseInstruction(c.choice), U(c.instruction));
    EXPECT_EQ(FolderWarning(world.platform, c.choice, c.good), u"");
    // world.installer holds none of the markers, so every choice rejects it with its own warning.
    EXPECT_EQ(FolderWarning(world.platform, c.choice, world.installer), U(c.warning));
  }
  // Three characters or fewer keep a final backslash, and an empty field stays empty.
  EXPECT_EQ(BrowseStartFolder(u"C:\\"), u"C:\\");
  EXPECT_EQ(BrowseStartFolder(u"C:\\PB\\"), u"C:\\PB");
  EXPECT_EQ(BrowseStartFolder(u"C:\\PB"), u"C:\\PB");
  EXPECT_EQ(BrowseStartFolder(u""), u"");
}

}  // namespace
}  // namespace qblx
