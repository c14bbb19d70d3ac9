/*
 * Runs RunLinuxInstaller on a temporary home folder that holds the IDE's purebasic.prefs and
 * tools.prefs and the two programs, and compares the files byte for byte with texts built here.
 * IdeTool, ToolsHead, ToolsetTools and IdePrefs produce the exact form the IDE writes. An
 * installed file can therefore be checked as a whole, and an uninstalled one against what was
 * there before. The tests cover repeated installs, files in unusual forms, groups that do not
 * exist yet, a shortcut already taken, the viewer's settings file, refusals for permissions with
 * their rollback, failed steps and the command line.
 */
#include "installer/linux_installer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>

#include "support/installer_platform.h"
#include "support/line_ends.h"
#include "support/test_util.h"

namespace qblx {
namespace {

namespace fs = std::filesystem;

// The three-byte UTF-8 mark that both the IDE's files start with.
constexpr char kBom[] = "\xEF\xBB\xBF";

// One tool group as the Linux IDE writes it: two empty comments, the group
// and its 13 keys, LF line ends.
struct Tool {
  // Fields in the order of the brace lists below: command, arguments, menu name, then shortcut,
  // trigger, flags, reload and hide, each defaulting to "0".
  std::string command, arguments, name;
  std::string shortcut = "0", trigger = "0", flags = "0", reload = "0", hide = "0";
};
// n is the number in the group name [Tool_n]. WorkingDir and ConfigLine are always empty, and
// HideEditor, SourceSpecific and Deactivate are always 0.
std::string IdeTool(int n, const Tool& t) {
  return "; \n; \n[Tool_" + std::to_string(n) + "]\nCommand = " + t.command + "\nArguments = " + t.arguments +
         "\nWorkingDir = \nMenuItemName = " + t.name + "\nShortcut = " + t.shortcut +
         "\nConfigLine = \nTrigger = " + t.trigger + "\nFlags = " + t.flags + "\nReloadSource = " + t.reload +
         "\nHideEditor = 0\nHideFromMenu = " + t.hide + "\nSourceSpecific = 0\nDeactivate = 0\n";
}

// ToolCount must equal the number of Tool groups that follow, for example 6 for the user's one
// tool plus the toolset's five.
std::string ToolsHead(int count) {
  return ";  PureBasic IDE ToolsMenu Configuration\n; \n[ToolsInfo]\nToolCount = " + std::to_string(count) + "\n";
}

// The toolset's five tools from number `first` on, with the programs of `bin`.
std::string ToolsetTools(int first, const std::string& bin) {
  // The four preprocessor tools differ only in their argument text, trigger and flags, and all of
  // them hide from the menu. Only the viewer has a non-zero shortcut, the value the Ctrl+1 test
  // gives to a user's tool, and it has reload 2.
  const std::string q = bin + "quorbelix";
  return IdeTool(first, {q, "DebugStart \"%CompileFile\" \"%CompileFile\" \"%Path\" Format", "Quorbelix Debug Start",
                         "0", "3", "1", "0", "1"}) +
         IdeTool(first + 1, {q, "DebugStop \"%CompileFile\" \"%Executable\" \"%Path\" Format",
                             "Quorbelix Debug Stop", "0", "4", "0", "0", "1"}) +
         IdeTool(first + 2, {q, "CompileStart \"%CompileFile\" \"%CompileFile\" \"%Path\" \"\"",
                             "Quorbelix Compile Start", "0", "6", "1", "0", "1"}) +
         IdeTool(first + 3, {q, "CompileStop \"%CompileFile\" \"\" \"%Path\" \"\"", "Quorbelix Compile Stop", "0",
                             "7", "1", "0", "1"}) +
         IdeTool(first + 4, {bin + "quorbelix-lumenscopia", "\"%TEMPFILE\" %CURSOR", "Quorbelix Lumenscopia",
                             "131121", "0", "1", "2", "0"});
}

// The IDE's own files in ~/.purebasic/ after its first start, with a tool
// and a custom keyword of the user's.
const std::string kUserTool = IdeTool(0, {"/usr/bin/astyle", "\"%FILE\"", "Format", "0", "9", "1", "0", "0"});
// The user's state before any install: one tool, numbered 0, under a count of 1.
const std::string kIdeTools = kBom + ToolsHead(1) + kUserTool;

// The groups ahead of the words; neither install nor uninstall touches them.
constexpr char kIdeHead[] =
    "; PureBasic IDE Preference File\n; \n; \n"
    "[Global]\nVersion = 6.10\n"
    "[Editor]\nBackgroundColor = 14680063\nEditorFontName = Monospace\nEditorFontSize = 10\n";
// Last in the file, after CustomKeywords; the toolset adds nothing here.
constexpr char kIdeToolbar[] = "[ToolbarNew]\nItemCount = 1\nIcon_1 = Menu:New\nAction_1 = Menu:New\n";

// purebasic.prefs with the user's words and, installed, the toolset's right
// behind each kind of them.
std::string IdePrefs(bool installed) {
  // The 21 keywords, numbered W2 to W22 behind the user's W1.
  const char* words[] = {"Singleton", "Class", "EndClass", "Abstract", "Private", "BeginPrivate",
                         "EndPrivate", "Protect", "BeginProtect", "EndProtect", "Public",
                         "BeginPublic", "EndPublic", "Method", "Parent", "MethodReturn",
                         "EndMethod", "This", "NewObject", "FreeObject", "_"};
  // Pairs of start and end words: even indexes go to Start_ keys and odd ones to End_ keys.
  const char* blocks[] = {"Class", "EndClass", "BeginPrivate", "EndPrivate", "BeginProtect",
                          "EndProtect", "BeginPublic", "EndPublic", "Method", "EndMethod"};
  std::string keywords, starts, ends, indents;
  // With installed false neither loop runs, and only the user's one word of each kind remains.
  for (int i = 0; installed && i < 21; ++i) keywords += "W" + std::to_string(i + 2) + " = " + words[i] + "\n";
  for (int i = 0; installed && i < 10; ++i) {
    // Example i = 3, EndPrivate: it is odd, so it becomes End_3 (2 + 3/2) and Keyword_4, with
    // Before_4 = -1 and After_4 = 0.
    const std::string n = std::to_string(i + 1);
    (i % 2 ? ends : starts) += (i % 2 ? "End_" : "Start_") + std::to_string(2 + i / 2) + " = " + blocks[i] + "\n";
    indents += "Keyword_" + n + " = " + blocks[i] + "\nBefore_" + n + (i % 2 ? " = -1\n" : " = 0\n") + "After_" +
               n + (i % 2 ? " = 0\n" : " = 1\n");
  }
  // Folding words per kind: the user's one, plus five of the toolset's when installed.
  const std::string five = installed ? "6" : "1";
  // The installed counts are NbKeywords 11 (If plus ten) and Count 22 (MyKeyword plus 21); each is
  // 1 before install.
  return kBom + std::string(kIdeHead) + "[Folding]\nEnableFolding = 1\nStart_1 = Procedure\n" + starts +
         "StartWords = " + five + "\nEnd_1 = EndProcedure\n" + ends + "EndWords = " + five + "\n" +
         "[Indentation]\nIndentMode = 2\nBackspaceUnindent = 1\nNbKeywords = " + (installed ? "11" : "1") +
         "\nKeyword_0 = If\nBefore_0 = 0\nAfter_0 = 1\n" + indents +
         "[CustomKeywords]\nFile = \nCount = " + (installed ? "22" : "1") + "\nW1 = MyKeyword\n" + keywords +
         kIdeToolbar;
}

// A temporary tree with home/.purebasic/ as the preference folder and opt/quorbelix/bin/ as the
// installer's folder. Both strings end in "/", as RunLinuxInstaller expects of programFolder.
struct LinuxWorld {
  TempFolder temp;
  InstallerPlatform platform;
  Str prefs = temp.File("home/.purebasic") + u"/";
  Str bin = temp.File("opt/quorbelix/bin") + u"/";

  LinuxWorld() {
    // HOME points into the tree, so a run without --prefs reaches the same folder as prefs.
    platform.environment[u"HOME"] = temp.File("home");
    // The programs only have to exist; their contents are placeholders.
    temp.Write("opt/quorbelix/bin/quorbelix", "preprocessor");
    temp.Write("opt/quorbelix/bin/quorbelix-lumenscopia", "viewer");
    Write("purebasic.prefs", IdePrefs(false));
    Write("tools.prefs", kIdeTools);
  }

  struct Outcome {
    int code;
    std::string out, err;
  };
  // Runs with bin as the installer's folder and captures both streams for the assertions.
  Outcome Run(const std::vector<Str>& args) {
    std::ostringstream out, err;
    const int code = RunLinuxInstaller(platform, args, bin, out, err);
    return Outcome{code, out.str(), err.str()};
  }
  fs::path Path(const std::string& name) const { return temp.path() / "home/.purebasic" / name; }
  void Write(const std::string& name, const std::string& bytes) const { temp.Write("home/.purebasic/" + name, bytes); }
  std::string Read(const std::string& name) const { return temp.Read("home/.purebasic/" + name); }
  bool Has(const std::string& name) const { return fs::exists(Path(name)); }
};

TEST(LinuxInstaller, AddsTheFiveToolsAndTheWordsBesideTheUsersAndTakesThemOutByteForByte) {
  LinuxWorld world;
  // Owner-only permissions on purebasic.prefs, checked again after the uninstall.
  const auto ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
  fs::permissions(world.Path("purebasic.prefs"), ownerOnly);
  LinuxWorld::Outcome run = world.Run({u"--install"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, "Quorbelix Installer: Install Complete!\n");
  EXPECT_EQ(run.err, "");
  // The user's tool stays Tool_0, and the toolset's tools follow as Tool_1 to Tool_5.
  const std::string installedTools = kBom + ToolsHead(6) + kUserTool + ToolsetTools(1, ToUtf8(world.bin));
  EXPECT_EQ(world.Read("tools.prefs"), installedTools);
  // The toolbar group is not touched: the viewer is a tool on Ctrl+1.
  EXPECT_EQ(world.Read("purebasic.prefs"), IdePrefs(true));

  // Installing again changes nothing.
  run = world.Run({u"--install", u"--prefs", world.prefs});
  // This run gives --prefs explicitly, naming the same folder as the HOME default; the second
  // install writes nothing new.
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(world.Read("tools.prefs"), installedTools);
  EXPECT_EQ(world.Read("purebasic.prefs"), IdePrefs(true));

  run = world.Run({u"--uninstall"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, "Quorbelix Installer: Uninstall Complete!\n");
  EXPECT_EQ(run.err, "");
  // The uninstall gives the user's original bytes back.
  EXPECT_EQ(world.Read("tools.prefs"), kIdeTools);
  EXPECT_EQ(world.Read("purebasic.prefs"), IdePrefs(false));
#ifndef _WIN32
  // The rewritten file keeps its permissions (POSIX permission bits).
  EXPECT_EQ(fs::status(world.Path("purebasic.prefs")).permissions(), ownerOnly);
#endif
}

// Files as other hands may have left them: install, then uninstall, gives
// every byte back; the file the installation created goes again.
TEST(LinuxInstaller, UninstallAfterInstallGivesBothFilesBackAsTheyWere) {
  struct Case {
    const char* what;
    std::string prefs;
    std::optional<std::string> tools;  // nothing: there is no tools.prefs
  };
  // The user's tools file in CR LF form; the first case drops its final two bytes, the last CR LF.
  const std::string crlfTools = NormalizedLineEnds(ToolsHead(1) + kUserTool, 1);
  // Each case's texts are written as they stand and must come back unchanged after an install and
  // an uninstall.
  const Case cases[] = {
      {"CR LF, no mark, no final line end", NormalizedLineEnds(IdePrefs(false).substr(3), 1) + "; end",
       crlfTools.substr(0, crlfTools.size() - 2)},
      {"blank lines and comments between groups, odd spacing",
       std::string(kBom) + "\n; top\n[Global]\nVersion=6.10\n\n\n[CustomKeywords]\r\n  count   =  2  \nw1=Foo\n"
                           "W2 =Bar\n\n; mine\n\n[Folding]\nstart_1 = Loop\nStartWords=1\n\n",
       std::string(kBom) + "\n" + ToolsHead(0) + "\n\n"},
      {"no groups of the toolset, no tools.prefs", std::string(kBom) + kIdeHead, std::nullopt},
      {"keys and groups in odd letter case",
       std::string(kBom) + "[customkeywords]\nCOUNT = 1\nW1 = Foo\n[FOLDING]\nSTART_1 = If\nEND_1 = EndIf\n"
                           "STARTWORDS = 1\nENDWORDS = 1\n[indentation]\nNBKEYWORDS = 1\nKEYWORD_0 = If\n"
                           "BEFORE_0 = 0\nAFTER_0 = 1\n",
       std::string(kBom) + ";  PureBasic IDE ToolsMenu Configuration\n; \n[toolsinfo]\nToolCount = 1\n" +
           "; \n; \n[tool_0]\nCommand = /bin/true\nMenuItemName = quorbelix debug start\n"},
      {"a user's tool without comments", std::string(kBom) + "[Global]\n",
       std::string(kBom) + "[ToolsInfo]\nToolCount = 1\n[Tool_0]\nCommand = x\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LinuxWorld world;
    world.Write("purebasic.prefs", c.prefs);
    // Without a tools text the file is removed, so the install must create it.
    if (c.tools) world.Write("tools.prefs", *c.tools);
    else fs::remove(world.Path("tools.prefs"));

    ASSERT_EQ(world.Run({u"--install"}).code, 0);
    const std::string tools = world.Read("tools.prefs");
    const std::string prefs = world.Read("purebasic.prefs");
    // The viewer's command is the absolute path of the program beside the installer.
    EXPECT_NE(tools.find("Command = " + ToUtf8(world.bin) + "quorbelix-lumenscopia"), std::string::npos);
    EXPECT_NE(prefs.find("= NewObject"), std::string::npos);
    EXPECT_NE(prefs.find("= EndMethod"), std::string::npos);
    if (!c.tools) {
      // A created tools.prefs starts with the mark, the header and a count of 5: 3 + 12 + 14 + 3 =
      // 32 bytes up to the first comment line.
      EXPECT_EQ(tools.substr(0, 32), std::string(kBom) + "[ToolsInfo]\nToolCount = 5\n; \n");
    }
    // A second install leaves both files unchanged.
    ASSERT_EQ(world.Run({u"--install"}).code, 0);
    EXPECT_EQ(world.Read("tools.prefs"), tools);
    EXPECT_EQ(world.Read("purebasic.prefs"), prefs);

    ASSERT_EQ(world.Run({u"--uninstall"}).code, 0);
    EXPECT_EQ(world.Read("purebasic.prefs"), c.prefs);
    if (c.tools) {
      EXPECT_EQ(world.Read("tools.prefs"), *c.tools);
    } else {
      // A tools.prefs that the installation created is deleted by the uninstall.
      EXPECT_FALSE(world.Has("tools.prefs"));
    }
  }
}

// Groups the installation creates carry their count keys where the IDE
// writes them; uninstalling takes each group out whole again.
TEST(LinuxInstaller, NewGroupsGetTheirCountKeys) {
  LinuxWorld world;
  // Only the head: there is no CustomKeywords, Folding or Indentation group.
  const std::string bare = std::string(kBom) + kIdeHead;
  world.Write("purebasic.prefs", bare);
  ASSERT_EQ(world.Run({u"--install"}).code, 0);
  const std::string prefs = world.Read("purebasic.prefs");
  // In created groups, Count and NbKeywords come before their words, and StartWords and EndWords
  // come after theirs. Indentation keywords are numbered from Keyword_0, the others from 1.
  for (const char* part : {"[CustomKeywords]\nCount = 21\nW1 = Singleton\n", "W21 = _\n[Folding]\nStart_1 = Class\n",
                           "Start_5 = Method\nStartWords = 5\nEnd_1 = EndClass\n", "End_5 = EndMethod\nEndWords = 5\n",
                           "[Indentation]\nNbKeywords = 10\nKeyword_0 = Class\nBefore_0 = 0\nAfter_0 = 1\n"})
    EXPECT_NE(prefs.find(part), std::string::npos) << part;
  ASSERT_EQ(world.Run({u"--install"}).code, 0);
  EXPECT_EQ(world.Read("purebasic.prefs"), prefs);
  ASSERT_EQ(world.Run({u"--uninstall"}).code, 0);
  // The uninstall takes out the three created groups whole, giving back the bare file.
  EXPECT_EQ(world.Read("purebasic.prefs"), bare);

  // Groups of the user's without words of a kind: the words go beside the
  // count key, not after the group's last key.
  const std::string counted = std::string(kBom) +
                              "[Folding]\nEnableFolding = 1\nStartWords = 0\nEndWords = 0\nFoldComments = 1\n"
                              "[Indentation]\nNbKeywords = 0\nIndentMode = 2\n";
  // Groups that exist with zero counts.
  world.Write("purebasic.prefs", counted);
  ASSERT_EQ(world.Run({u"--install"}).code, 0);
  const std::string edited = world.Read("purebasic.prefs");
  // Folding words go just before StartWords and EndWords, and indentation words right after
  // NbKeywords, so FoldComments and IndentMode end up behind them.
  for (const char* part : {"EnableFolding = 1\nStart_1 = Class\n", "Start_5 = Method\nStartWords = 5\nEnd_1 = EndClass\n",
                           "End_5 = EndMethod\nEndWords = 5\nFoldComments = 1\n",
                           "[Indentation]\nNbKeywords = 10\nKeyword_0 = Class\n", "After_9 = 0\nIndentMode = 2\n"})
    EXPECT_NE(edited.find(part), std::string::npos) << part;
  ASSERT_EQ(world.Run({u"--uninstall"}).code, 0);
  EXPECT_EQ(world.Read("purebasic.prefs"), counted);
}

// A tool of the user's on Ctrl+1 keeps its key: the viewer comes without
// one, and a warning says how to give it one.
TEST(LinuxInstaller, AUsersToolOnCtrl1KeepsTheKey) {
  LinuxWorld world;
  // The user's second tool, Snippets, holds the viewer's shortcut value.
  const std::string tools =
      kBom + ToolsHead(2) + kUserTool +
      IdeTool(1, {"/usr/bin/snip", "\"%FILE\"", "Snippets", "131121", "0", "1", "0", "0"});
  world.Write("tools.prefs", tools);
  const LinuxWorld::Outcome run = world.Run({u"--install"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, "Quorbelix Installer: Install Complete!\n");
  // The warning goes to err and the completion to out; the run still succeeds.
  EXPECT_EQ(run.err,
            "Quorbelix Installer: Warning! The tool \"Snippets\" already has Ctrl+1, so \"Quorbelix "
            "Lumenscopia\" was added without a shortcut. Give it a key in the IDE: Tools > Configure Tools.\n");
  const std::string installed = world.Read("tools.prefs");
  // The toolset's numbering starts at 2, behind the user's two tools.
  std::string viewer = ToolsetTools(2, ToUtf8(world.bin));
  // 17 is the length of "Shortcut = 131121", which becomes "Shortcut = 0".
  viewer.replace(viewer.find("Shortcut = 131121"), 17, "Shortcut = 0");
  EXPECT_EQ(installed, kBom + ToolsHead(7) + kUserTool +
                           IdeTool(1, {"/usr/bin/snip", "\"%FILE\"", "Snippets", "131121", "0", "1", "0", "0"}) +
                           viewer);
  ASSERT_EQ(world.Run({u"--uninstall"}).code, 0);
  // The uninstall restores the file that holds Snippets exactly.
  EXPECT_EQ(world.Read("tools.prefs"), tools);
}

TEST(LinuxInstaller, UninstallTakesOutTheViewersSettings) {
  LinuxWorld world;
  ASSERT_EQ(world.Run({u"--install"}).code, 0);
  // The viewer's settings file, created between runs.
  world.Write("Quorbelix Lumenscopia.ini", "\xEF\xBB\xBF\r\nTreeGadget_State = 0\r\n");
  ASSERT_EQ(world.Run({u"--install"}).code, 0);
  EXPECT_TRUE(world.Has("Quorbelix Lumenscopia.ini"));  // installing keeps it
  ASSERT_EQ(world.Run({u"--uninstall"}).code, 0);
  // The uninstall deletes it, and tools.prefs is back to the user's bytes.
  EXPECT_FALSE(world.Has("Quorbelix Lumenscopia.ini"));
  EXPECT_EQ(world.Read("tools.prefs"), kIdeTools);
}

TEST(LinuxInstaller, ReplacesWhatThePreviousVersionWrote) {
  // The previous version wrote the files anew with CR LF, four tools, and
  // the groups of the words at the end of the preference file.
  LinuxWorld world;
  const std::string bin = ToUtf8(world.bin);
  // Only Tool_1 to Tool_4: the text is cut off before the Tool_5 group, and the file is written in
  // CR LF under a count of 5.
  std::string fourTools = ToolsetTools(1, bin);
  fourTools.resize(fourTools.find("; \n; \n[Tool_5]"));
  world.Write("tools.prefs", kBom + NormalizedLineEnds(ToolsHead(5) + kUserTool + fourTools, 1));
  // A keywords group in CR LF with two toolset words among the user's Mine.
  const std::string oldPrefs = "\xEF\xBB\xBF\r\n[Global]\r\n[CustomKeywords]\r\nCount = 3\r\nW1 = Mine\r\n"
                               "W2 = Class\r\nW3 = This\r\n";
  world.Write("purebasic.prefs", oldPrefs);

  ASSERT_EQ(world.Run({u"--install"}).code, 0);
  // The install completes the set to five tools with a count of 6 and keeps CR LF.
  EXPECT_EQ(world.Read("tools.prefs"), kBom + NormalizedLineEnds(ToolsHead(6) + kUserTool + ToolsetTools(1, bin), 1));
  // Class and This give way to the full list behind Mine: Count 22 = 1 + 21.
  EXPECT_NE(world.Read("purebasic.prefs").find("Count = 22\r\nW1 = Mine\r\nW2 = Singleton\r\n"), std::string::npos);

  ASSERT_EQ(world.Run({u"--uninstall"}).code, 0);
  EXPECT_EQ(world.Read("tools.prefs"), kBom + NormalizedLineEnds(ToolsHead(1) + kUserTool, 1));
  // The uninstall also removes toolset words that were there before the install, leaving only Mine
  // with a count of 1.
  EXPECT_EQ(world.Read("purebasic.prefs"), "\xEF\xBB\xBF\r\n[Global]\r\n[CustomKeywords]\r\nCount = 1\r\nW1 = Mine\r\n");
}

// Clears every write bit and leaves the read and execute bits as they were.
void MarkReadOnly(const fs::path& path) {
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

// The names in the preference folder, sorted.
std::vector<std::string> PrefsFolder(const LinuxWorld& world) {
  // Compared before and after a refused run, to show that no file was added or removed.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(world.Path(""))) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A file or folder that may not be written is refused before anything is
// written; a write that fails puts back the file written before it.
TEST(LinuxInstaller, RefusesFilesThatMayNotBeWrittenAndLeavesNothingHalfWritten) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX permissions: the Linux installer's own ground";
#endif
  struct Case {
    const char* what;
    void (*arrange)(LinuxWorld&);
    // The part of the error line that follows the preference folder.
    const char* message;  // behind the preference folder
  };
  const Case cases[] = {
      {"read-only purebasic.prefs", [](LinuxWorld& w) { MarkReadOnly(w.Path("purebasic.prefs")); },
       "purebasic.prefs\": the file is read-only. Nothing was changed."},
      {"read-only tools.prefs", [](LinuxWorld& w) { MarkReadOnly(w.Path("tools.prefs")); },
       "tools.prefs\": the file is read-only. Nothing was changed."},
      {"read-only folder", [](LinuxWorld& w) { MarkReadOnly(w.Path("")); },
       "tools.prefs\": its folder \"PREFS\" is read-only. Nothing was changed."},
      {"read-only folder, no tools.prefs",
       [](LinuxWorld& w) {
         fs::remove(w.Path("tools.prefs"));
         MarkReadOnly(w.Path(""));
       },
       "tools.prefs\": its folder \"PREFS\" is read-only. Nothing was changed."},
  };
  // tools.prefs is checked before purebasic.prefs. A read-only folder is therefore reported for
  // tools.prefs, while a read-only purebasic.prefs is reported only after tools.prefs has passed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LinuxWorld world;
    c.arrange(world);
    const std::vector<std::string> before = PrefsFolder(world);
    const std::string tools = world.Has("tools.prefs") ? world.Read("tools.prefs") : "";
    const LinuxWorld::Outcome run = world.Run({u"--install"});
    // Gives the folder its write bits back, so that later reads and the temporary folder's cleanup
    // work.
    fs::permissions(world.Path(""), fs::perms::owner_all, fs::perm_options::add);
    std::string message = std::string(c.message);
    if (message.find("PREFS") != std::string::npos) message.replace(message.find("PREFS"), 5, ToUtf8(world.prefs));
    // "create" when tools.prefs did not exist, otherwise "change"; purebasic.prefs is always
    // "change".
    const std::string verb = world.Has("tools.prefs") || message.starts_with("purebasic") ? "change" : "create";
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Quorbelix Installer: Error! Couldn't " + verb + " \"" + ToUtf8(world.prefs) + message + "\n");
    EXPECT_EQ(world.Read("purebasic.prefs"), IdePrefs(false));
    if (world.Has("tools.prefs")) {
      EXPECT_EQ(world.Read("tools.prefs"), tools);
    }
    // No file was created or removed in the folder.
    EXPECT_EQ(PrefsFolder(world), before);
  }

  // Another user's file or folder: no permission, whoever runs the tests.
  const struct {
    const char* what;
    const char* denied;  // the end of the path that may not be written
    std::string message;
  } denied[] = {
      {"another user's purebasic.prefs", "purebasic.prefs",
       "change \"PREFS" "purebasic.prefs\": you have no permission to write it. Nothing was changed."},
      {"another user's folder", ".purebasic/",
       "change \"PREFS" "tools.prefs\": you have no permission to write into its folder \"PREFS\". "
       "Nothing was changed."},
  };
  for (const auto& c : denied) {
    SCOPED_TRACE(c.what);
    LinuxWorld world;
    const std::string end = c.denied;
    // Permission bits do not stop every user, so denyWrite refuses any path with the given end
    // instead. ".purebasic/" matches the folder's path, which ends in "/".
    world.platform.denyWrite = [end](StrView path) { return ToUtf8(path).ends_with(end); };
    const LinuxWorld::Outcome run = world.Run({u"--install"});
    std::string message = c.message;
    // Every PREFS is replaced, because the folder message names the folder twice.
    for (size_t at; (at = message.find("PREFS")) != std::string::npos;) message.replace(at, 5, ToUtf8(world.prefs));
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "Quorbelix Installer: Error! Couldn't " + message + "\n");
    EXPECT_EQ(world.Read("purebasic.prefs"), IdePrefs(false));
    EXPECT_EQ(world.Read("tools.prefs"), kIdeTools);
  }

  // An installation already there: the uninstallation is refused the same way.
  LinuxWorld world;
  // A real installation first; purebasic.prefs is made read-only only afterwards.
  ASSERT_EQ(world.Run({u"--install"}).code, 0);
  const std::string installed = world.Read("tools.prefs");
  MarkReadOnly(world.Path("purebasic.prefs"));
  const LinuxWorld::Outcome run = world.Run({u"--uninstall"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "Quorbelix Installer: Error! Couldn't change \"" + ToUtf8(world.prefs) +
                         "purebasic.prefs\": the file is read-only. Nothing was changed.\n");
  // The refusal comes before any write, so the installed tools stay.
  EXPECT_EQ(world.Read("tools.prefs"), installed);
  EXPECT_EQ(world.Read("purebasic.prefs"), IdePrefs(true));

  // The second file cannot be written: the first gets its bytes back.
  for (bool hadTools : {true, false}) {
    LinuxWorld failing;
    if (!hadTools) fs::remove(failing.Path("tools.prefs"));
    // Reading works, but replacing purebasic.prefs fails after tools.prefs has already been
    // written.
    failing.platform.failReplace = [](StrView path) { return path.ends_with(u"purebasic.prefs"); };
    const LinuxWorld::Outcome failed = failing.Run({u"--install"});
    EXPECT_EQ(failed.code, 1);
    EXPECT_EQ(failed.err,
              "Quorbelix Installer: Error! Couldn't write file: \"" + ToUtf8(failing.prefs) + "purebasic.prefs\"\n");
    // The rollback writes the old tools.prefs back, or deletes the one this run created.
    EXPECT_EQ(failing.Has("tools.prefs"), hadTools);
    if (hadTools) {
      EXPECT_EQ(failing.Read("tools.prefs"), kIdeTools);
    }
    EXPECT_EQ(failing.Read("purebasic.prefs"), IdePrefs(false));
  }
}

TEST(LinuxInstaller, FailedStepsEndWithCodeOneAndChangeNothing) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX permissions: the Linux installer's own ground";
#endif
  using Message = std::string (*)(const LinuxWorld&);
  struct Case {
    const char* what;
    Str action;
    void (*arrange)(LinuxWorld&);
    Message err;
  };
  const auto removePrefs = [](LinuxWorld& w) { fs::remove(w.Path("purebasic.prefs")); };
  const Case cases[] = {
      {"the IDE never started", u"--install", removePrefs,
       [](const LinuxWorld& w) {
         return "Error! Couldn't find \"" + ToUtf8(w.prefs) +
                "purebasic.prefs\". This file does not exist until the first start of the IDE.";
       }},
      {"a file of another spelling is not the IDE's", u"--install",
       [](LinuxWorld& w) { fs::rename(w.Path("purebasic.prefs"), w.Path("PureBasic.prefs")); },
       [](const LinuxWorld& w) {
         // Only the exact lower-case name counts, so PureBasic.prefs is not taken for the IDE's
         // file.
         return "Error! Couldn't find \"" + ToUtf8(w.prefs) +
                "purebasic.prefs\". This file does not exist until the first start of the IDE.";
       }},
      {"no quorbelix beside the installer", u"--install",
       [](LinuxWorld& w) { fs::remove(w.temp.path() / "opt/quorbelix/bin/quorbelix"); },
       [](const LinuxWorld& w) { return "Error! Couldn't find \"quorbelix\" in \"" + ToUtf8(w.bin) + "\"."; }},
      {"no quorbelix-lumenscopia beside the installer", u"--install",
       [](LinuxWorld& w) { fs::remove(w.temp.path() / "opt/quorbelix/bin/quorbelix-lumenscopia"); },
       [](const LinuxWorld& w) {
         return "Error! Couldn't find \"quorbelix-lumenscopia\" in \"" + ToUtf8(w.bin) + "\".";
       }},
      {"the IDE runs", u"--uninstall",
       [](LinuxWorld& w) { w.platform.processes[u"/opt/purebasic/compilers/purebasic"] = 7; },
       [](const LinuxWorld&) {
         // A running process at a path ending in purebasic stops even an uninstall.
         return std::string("An instance of Purebasic is still running! Please close Purebasic to continue the "
                            "installation/uninstallation proccess.");
       }},
      {"uninstalling without purebasic.prefs", u"--uninstall", removePrefs,
       [](const LinuxWorld& w) { return "Error! Couldn't open file: \"" + ToUtf8(w.prefs) + "purebasic.prefs\""; }},
  };
  // Every case fails before any write, so tools.prefs keeps the user's bytes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LinuxWorld world;
    c.arrange(world);
    const LinuxWorld::Outcome run = world.Run({c.action});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Quorbelix Installer: " + c.err(world) + "\n");
    EXPECT_EQ(world.Read("tools.prefs"), kIdeTools);
  }
}

TEST(LinuxInstaller, CommandLine) {
  struct Case {
    std::vector<Str> args;
    int code;
    const char* out;  // the beginning of standard output
    const char* err;  // the beginning of standard error
  };
  const std::string version = std::string("quorbelix-installer ") + QBLX_VERSION + "\n";
  // Only the beginnings of the outputs are compared, because the usage text follows each error.
  const Case cases[] = {
      {{u"--help"}, 0, "Usage: quorbelix-installer --install|--uninstall [--prefs DIR]\n", ""},
      {{u"--version"}, 0, version.c_str(), ""},
      {{}, 2, "", "Quorbelix Installer: --install or --uninstall is required.\nUsage: "},
      {{u"--prefs", u"/tmp/"}, 2, "", "Quorbelix Installer: --install or --uninstall is required.\nUsage: "},
      {{u"--install", u"--uninstall"}, 2, "",
       "Quorbelix Installer: --install and --uninstall exclude each other; give one of them.\nUsage: "},
      {{u"--install", u"--prefs"}, 2, "", "Quorbelix Installer: --prefs needs the preference folder: --prefs DIR\nUsage: "},
      {{u"--install", u"--prefs", u""}, 2, "", "Quorbelix Installer: --prefs needs the preference folder: --prefs DIR\nUsage: "},
      {{u"--prefs", u"--install"}, 2, "", "Quorbelix Installer: --prefs needs the preference folder: --prefs DIR\nUsage: "},
      {{u"/install"}, 2, "", "Quorbelix Installer: unknown argument: /install\nUsage: "},
      {{u"--install", u"--help"}, 2, "", "Quorbelix Installer: unknown argument: --help\nUsage: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? std::string("(none)") : ToUtf8(c.args.back()));
    LinuxWorld world;
    const LinuxWorld::Outcome run = world.Run(c.args);
    EXPECT_EQ(run.code, c.code);
    EXPECT_EQ(run.out.substr(0, std::string(c.out).size()), c.out);
    EXPECT_EQ(run.err.substr(0, std::string(c.err).size()), c.err);
    if (c.code == 0) {
      EXPECT_EQ(run.err, "");
    }
    // No argument mistake writes anything.
    EXPECT_EQ(world.Read("tools.prefs"), kIdeTools);
  }

  // Without HOME the preference folder must be given.
  LinuxWorld world;
  // With no HOME and no --prefs, the run is a usage error with code 2.
  world.platform.environment.clear();
  const LinuxWorld::Outcome run = world.Run({u"--install"});
  EXPECT_EQ(run.code, 2);
  EXPECT_TRUE(run.err.starts_with("Quorbelix Installer: HOME is not set; give the preference folder with --prefs.\n"));
  // A folder given without its final slash gets one.
  const Str prefs = world.prefs.substr(0, world.prefs.size() - 1);
  // The folder without its slash still reaches purebasic.prefs, because WithSlash adds the "/".
  // The options may also come in either order.
  EXPECT_EQ(world.Run({u"--prefs", prefs, u"--install"}).code, 0);
  EXPECT_EQ(world.Read("purebasic.prefs"), IdePrefs(true));
}

}  // namespace
}  // namespace qblx
