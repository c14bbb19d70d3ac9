/*
 * Drives UpdateToolMenuFile against an InstallerWorld fixture and reads back the exact bytes
 * written. The cases cover: creating a missing file, jaPBe's numbering and tool set, uninstalling
 * with no file, keeping users' groups through repeated rewrites in three encodings, leaving a
 * foreign layout untouched, and the error boxes shown for files that cannot be read or replaced.
 */
#include "installer/tool_menu_file.h"

#include <gtest/gtest.h>

#include "support/installer_fixture.h"

namespace qblx {
namespace {

// The expected start of a PureBasic file written from scratch: the variant's first line, ToolsInfo
// counting six tools, then the first tool as Tool_0.
constexpr char kPbStart[] =
    ";  PureBasic IDE ToolsMenu Configuration\r\n"
    "; \r\n"
    "[ToolsInfo]\r\n"
    "ToolCount = 6\r\n"
    "; \r\n"
    "; \r\n"
    "[Tool_0]\r\n"
    "Command = Quorbelix.exe\r\n"
    "Arguments = DebugStart \"%CompileFile\" \"%CompileFile\" \"%Path\" Format\r\n"
    "WorkingDir = \r\n"
    "MenuItemName = Quorbelix Debug Start\r\n";

// Overlapping matches are counted too, because each new search starts one byte after the previous
// hit.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(UpdateToolMenuFile, CreatesAMissingFileWithTheToolsetsTools) {
  InstallerWorld world;
  world.Remove("prefs/Tools.prefs");
  ASSERT_TRUE(UpdateToolMenuFile(world.platform, world.prefs + u"Tools.prefs",
                                 ToolMenuVariant::PureBasic, false));
  const std::string file = world.Read("prefs/Tools.prefs");
  // `sizeof` includes the terminating null, hence the - 1.
  EXPECT_EQ(file.substr(0, sizeof kPbStart - 1), kPbStart);
  // The viewer's tool with its shortcut Ctrl+1, and the last tool's last key.
  EXPECT_NE(file.find("[Tool_4]\r\nCommand = Quorbelix Lumenscopia.exe\r\nArguments = \"%TempFile\"\r\n"
                      "WorkingDir = \r\nMenuItemName = Quorbelix Lumenscopia\r\nShortcut = 131121\r\n"
                      "ConfigLine = \r\nTrigger = 0\r\nFlags = 0\r\nReloadSource = 0\r\nHideEditor = 0\r\n"
                      "HideFromMenu = 0\r\nSourceSpecific = 0\r\nDeactivate = 0\r\n"),
            std::string::npos);
  // The last of the six tools is the hidden auto-complete tool, run on trigger 1.
  EXPECT_TRUE(file.ends_with("[Tool_5]\r\nCommand = Quorbelix Lumenscopia.exe\r\n"
                             "Arguments = AutoCompleteOnBackslash\r\nWorkingDir = \r\n"
                             "MenuItemName = Quorbelix Lumenscopia AutoCompleteOnBackslash\r\n"
                             "Shortcut = 0\r\nConfigLine = \r\nTrigger = 1\r\nFlags = 0\r\n"
                             "ReloadSource = 0\r\nHideEditor = 0\r\nHideFromMenu = 1\r\n"
                             "SourceSpecific = 0\r\nDeactivate = 0\r\n"));
  // Success shows no message box.
  EXPECT_TRUE(world.platform.boxes.empty());
}

TEST(UpdateToolMenuFile, JapbeVariantNumbersFromOne) {
  InstallerWorld world;
  world.AddJapbe();
  ASSERT_TRUE(UpdateToolMenuFile(world.platform, world.japbe + u"jaPBe-Tools", ToolMenuVariant::Japbe, false));
  const std::string file = world.Read("japbe/jaPBe-Tools");
  // jaPBe counts from 1, so its five tools are Tool_1 to Tool_5 and ToolCount is 5.
  EXPECT_TRUE(file.starts_with("; jaPBe Tools/Plugin Menu Configuration\r\n; \r\n[ToolsInfo]\r\n"
                               "ToolCount = 5\r\n; \r\n; \r\n[Tool_1]\r\nCommand = Quorbelix.exe\r\n"));
  // The third tool runs on jaPBe's trigger 5, where PureBasic uses 6. jaPBe's Shortcut is always
  // empty.
  EXPECT_NE(file.find("[Tool_3]\r\nCommand = Quorbelix.exe\r\nArguments = CompileStart \"%CompileFile\" "
                      "\"%CompileFile\" \"%Path\" \"\"\r\nWorkingDir = \r\nMenuItemName = Quorbelix Compile "
                      "Start\r\nShortcut = \r\nFlags = 1\r\nReloadSource = 0\r\nHideEditor = 0\r\n"
                      "IsPlugIn = 0\r\nMenu = 0\r\nLanguage = 0\r\nHide = 0\r\nTrigger = 5\r\n"),
            std::string::npos);
  EXPECT_EQ(Count(file, "[Tool_"), 5u);
  EXPECT_EQ(file.find("[Tool_0]"), std::string::npos);
  // The sixth tool has no jaPBe trigger, so it never appears in this file.
  EXPECT_EQ(file.find("AutoCompleteOnBackslash"), std::string::npos);

  // Uninstalling leaves only ToolsInfo, with a count of zero.
  ASSERT_TRUE(UpdateToolMenuFile(world.platform, world.japbe + u"jaPBe-Tools", ToolMenuVariant::Japbe, true));
  EXPECT_EQ(world.Read("japbe/jaPBe-Tools"),
            "; jaPBe Tools/Plugin Menu Configuration\r\n; \r\n[ToolsInfo]\r\nToolCount = 0\r\n");
}

TEST(UpdateToolMenuFile, UninstallingWithoutAFileCreatesAnEmptyMenu) {
  InstallerWorld world;
  world.Remove("prefs/Tools.prefs");
  // Even an uninstall writes a file when none exists.
  ASSERT_TRUE(UpdateToolMenuFile(world.platform, world.prefs + u"Tools.prefs", ToolMenuVariant::PureBasic, true));
  EXPECT_EQ(world.Read("prefs/Tools.prefs"),
            ";  PureBasic IDE ToolsMenu Configuration\r\n; \r\n[ToolsInfo]\r\nToolCount = 0\r\n");
}

// Other tools' groups keep their keys (all of them, beyond 21), their order
// and their bytes, in either encoding, over any number of rewrites.
TEST(UpdateToolMenuFile, InstallTwiceThenUninstallKeepsTheUsersTools) {
  std::string manyKeys;
  // 25 keys in one user group, to check that a long group survives intact.
  for (int i = 0; i < 25; ++i) manyKeys += "Key" + std::to_string(i) + " = " + std::to_string(i) + "\r\n";
  struct Case {
    const char* name;
    std::string bom;
    std::string cafe;  // a non-ASCII name in the file's own encoding
  };
  // The three cases are a UTF-8 mark, Latin-1 bytes without a mark, and UTF-8 bytes without a
  // mark. Without a mark each byte is read as one character and written back as that same byte, so
  // both unmarked cases round-trip unchanged.
  for (const Case& c : {Case{"utf-8 with mark", "\xEF\xBB\xBF", "Caf\xC3\xA9"},
                        Case{"no mark (latin-1)", "", "Caf\xE9"},
                        Case{"no mark (utf-8)", "", "Caf\xC3\xA9"}}) {
    SCOPED_TRACE(c.name);
    InstallerWorld world;
    // The user's Tool_0 differs from our Debug Start name only in case, so it stays. "[tool_9]" is
    // still treated as a tool group and renumbered. "[Tools]" lacks the "Tool_" prefix, so it is
    // neither numbered nor counted.
    const std::string users =
        "; \r\n; \r\n[Tool_0]\r\nCommand = " + c.cafe + ".exe\r\nMenuItemName = quorbelix debug start\r\n"
        "; \r\n; \r\n[tool_9]\r\n" + manyKeys +
        "; \r\n; \r\n[Tools]\r\nKeep = me\r\n";
    world.Write("prefs/Tools.prefs", c.bom + ";  PureBasic IDE ToolsMenu Configuration\r\n; \r\n"
                                             "[ToolsInfo]\r\nToolCount = 2\r\n" + users);
    const Str file = world.prefs + u"Tools.prefs";
    ASSERT_TRUE(UpdateToolMenuFile(world.platform, file, ToolMenuVariant::PureBasic, false));
    const std::string once = world.Read("prefs/Tools.prefs");
    ASSERT_TRUE(UpdateToolMenuFile(world.platform, file, ToolMenuVariant::PureBasic, false));
    const std::string twice = world.Read("prefs/Tools.prefs");
    // A second install must produce byte-identical output.
    EXPECT_EQ(once, twice);
    // 2 user tools plus our 6.
    EXPECT_NE(twice.find("ToolCount = 8\r\n"), std::string::npos);
    EXPECT_EQ(Count(twice, "MenuItemName = Quorbelix Debug Start\r\n"), 1u);
    EXPECT_NE(twice.find("[Tool_1]\r\nKey0 = 0"), std::string::npos);
    // Ours follow the users' tools as Tool_2 to Tool_7.
    EXPECT_NE(twice.find("[Tool_7]\r\nCommand = Quorbelix Lumenscopia.exe"), std::string::npos);

    ASSERT_TRUE(UpdateToolMenuFile(world.platform, file, ToolMenuVariant::PureBasic, true));
    std::string expected = users;
    // After uninstalling, the only change from the original is tool_9's header, renumbered as the
    // second tool group; ToolCount is back at 2.
    expected.replace(expected.find("[tool_9]"), 8, "[Tool_1]");
    EXPECT_EQ(world.Read("prefs/Tools.prefs"),
              c.bom + ";  PureBasic IDE ToolsMenu Configuration\r\n; \r\n[ToolsInfo]\r\n"
                      "ToolCount = 2\r\n" + expected);
    EXPECT_TRUE(world.platform.boxes.empty());
  }
}

TEST(UpdateToolMenuFile, UninstallingWithNothingOfOursLeavesTheFileAlone) {
  InstallerWorld world;
  // This layout uses LF-only lines, no spaces around "=", an indented header and a line without
  // "=". Since nothing of ours is found, the file is not rewritten at all.
  const std::string odd = ";my own layout\n[ToolsInfo]\nToolCount=7\n\n  [Tool_3]\nCommand=x\nno equals\n";
  world.Write("prefs/Tools.prefs", odd);
  ASSERT_TRUE(UpdateToolMenuFile(world.platform, world.prefs + u"Tools.prefs", ToolMenuVariant::PureBasic, true));
  EXPECT_EQ(world.Read("prefs/Tools.prefs"), odd);
}

TEST(UpdateToolMenuFile, ReportsAFileItCannotReadOrWrite) {
  struct Case {
    ToolMenuVariant variant;
    const char* name;
    const char* unreadable;  // message before the file name
  };
  // The unreadable-file message differs by variant: PureBasic's "create" wording has no space
  // before the quote.
  for (const Case& c : {Case{ToolMenuVariant::PureBasic, "Tools.prefs", "Error! Couldn't create file:\""},
                        Case{ToolMenuVariant::Japbe, "jaPBe-Tools", "Error! Couldn't open file: \""}}) {
    SCOPED_TRACE(c.name);
    InstallerWorld world;
    const Str file = world.prefs + U(c.name);
    // A folder of that name can be neither read nor replaced.
    world.Remove(std::string("prefs/") + c.name);
    ASSERT_TRUE(world.platform.CreateFolder(file));
    EXPECT_FALSE(UpdateToolMenuFile(world.platform, file, c.variant, false));
    EXPECT_EQ(world.Boxes(), c.unreadable + ToUtf8(file) + "\"\n");
    ASSERT_EQ(world.platform.boxes.size(), 1u);
    EXPECT_EQ(world.platform.boxes[0].icon, BoxIcon::Error);
    EXPECT_EQ(world.platform.boxes[0].title, u"Quorbelix Installer");
  }
  InstallerWorld world;
  const Str file = world.prefs + u"Tools.prefs";
  // Every replace now fails. The file exists, so the message is the "create" form with a space,
  // and the original contents remain.
  world.platform.failReplace = [](StrView) { return true; };
  EXPECT_FALSE(UpdateToolMenuFile(world.platform, file, ToolMenuVariant::PureBasic, false));
  EXPECT_EQ(world.Boxes(), "Error! Couldn't create file: \"" + ToUtf8(file) + "\"\n");
  EXPECT_EQ(world.Read("prefs/Tools.prefs"), IdeToolsFile());
}

}  // namespace
}  // namespace qblx
