#include "installer/linux_installer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "support/installer_platform.h"
#include "support/line_ends.h"
#include "support/test_util.h"

namespace qblx {
namespace {

// Text with "\n" line ends as the IDE and the preference writer end lines.
std::string Crlf(const std::string& lines) { return NormalizedLineEnds(lines, 1); }

constexpr char kBom[] = "\xEF\xBB\xBF";

// One tool group as the IDE writes it: two empty comments, the group and
// its 13 keys.
std::string IdeTool(int n, const std::string& command, const std::string& arguments, const std::string& name,
                    const std::string& trigger, const std::string& flags, const std::string& hide) {
  return "; \n; \n[Tool_" + std::to_string(n) + "]\nCommand = " + command + "\nArguments = " + arguments +
         "\nWorkingDir = \nMenuItemName = " + name + "\nShortcut = 0\nConfigLine = \nTrigger = " + trigger +
         "\nFlags = " + flags + "\nReloadSource = 0\nHideEditor = 0\nHideFromMenu = " + hide +
         "\nSourceSpecific = 0\nDeactivate = 0\n";
}

std::string ToolsHead(int count) {
  return ";  PureBasic IDE ToolsMenu Configuration\n; \n[ToolsInfo]\nToolCount = " + std::to_string(count) + "\n";
}

// The IDE's own files in ~/.purebasic/ after its first start, with a tool
// and a custom keyword of the user's.
const std::string kUserTool = IdeTool(0, "/usr/bin/astyle", "\"%FILE\"", "Format", "9", "1", "0");
const std::string kIdeTools = kBom + Crlf(ToolsHead(1) + kUserTool);

constexpr char kIdeGroups[] =
    "; PureBasic IDE Preference File\n; \n; \n"
    "[Global]\nVersion = 6.10\n"
    "[Editor]\nBackgroundColor = 14680063\nEditorFontName = Monospace\nEditorFontSize = 10\n";
constexpr char kIdeToolbar[] = "[ToolbarNew]\nItemCount = 1\nIcon_1 = Menu:New\nAction_1 = Menu:New\n";
const std::string kIdePrefs =
    kBom + Crlf(std::string(kIdeGroups) +
                "[Folding]\nEnableFolding = 1\nStart_1 = Procedure\nStartWords = 1\nEnd_1 = EndProcedure\n"
                "EndWords = 1\n"
                "[Indentation]\nIndentMode = 2\nBackspaceUnindent = 1\nNbKeywords = 1\nKeyword_0 = If\n"
                "Before_0 = 0\nAfter_0 = 1\n"
                "[CustomKeywords]\nFile = \nCount = 1\nW1 = MyKeyword\n" +
                kIdeToolbar);

// "PureBasic.prefs" as the preference writer gives it back: the user's
// entries and, when installed, the toolset's; the three groups at the end.
std::string RewrittenPrefs(bool installed) {
  const char* words[] = {"Singleton", "Class", "EndClass", "Abstract", "Private", "BeginPrivate",
                         "EndPrivate", "Protect", "BeginProtect", "EndProtect", "Public",
                         "BeginPublic", "EndPublic", "Method", "Parent", "MethodReturn",
                         "EndMethod", "This", "NewObject", "FreeObject", "_"};
  const char* blocks[] = {"Class", "EndClass", "BeginPrivate", "EndPrivate", "BeginProtect",
                          "EndProtect", "BeginPublic", "EndPublic", "Method", "EndMethod"};
  std::string keywords, starts, ends, indents;
  for (int i = 0; installed && i < 21; ++i) keywords += "W" + std::to_string(i + 2) + " = " + words[i] + "\n";
  for (int i = 0; installed && i < 10; ++i) {
    const std::string n = std::to_string(i + 1);
    (i % 2 ? ends : starts) += (i % 2 ? "End_" : "Start_") + std::to_string(2 + i / 2) + " = " + blocks[i] + "\n";
    indents += "Keyword_" + n + " = " + blocks[i] + "\nBefore_" + n + (i % 2 ? " = -1\n" : " = 0\n") +
               "After_" + n + (i % 2 ? " = 0\n" : " = 1\n");
  }
  const std::string starts1 = installed ? "6" : "1";
  return kBom + Crlf(std::string("\n") + kIdeGroups + kIdeToolbar +
                     "[CustomKeywords]\nFile = \nCount = " + (installed ? "22" : "1") + "\nW1 = MyKeyword\n" +
                     keywords + "[Folding]\nEnableFolding = 1\nStart_1 = Procedure\nStartWords = " + starts1 +
                     "\nEndWords = " + starts1 + "\n" + starts + "End_1 = EndProcedure\n" + ends +
                     "[Indentation]\nIndentMode = 2\nBackspaceUnindent = 1\nNbKeywords = " +
                     (installed ? "11" : "1") + "\nKeyword_0 = If\nBefore_0 = 0\nAfter_0 = 1\n" + indents);
}

struct LinuxWorld {
  TempFolder temp;
  InstallerPlatform platform;
  Str prefs = temp.File("home/.purebasic") + u"/";
  Str bin = temp.File("opt/quorbelix/bin") + u"/";
  std::string preprocessor = ToUtf8(bin) + "quorbelix";

  LinuxWorld() {
    platform.environment[u"HOME"] = temp.File("home");
    temp.Write("opt/quorbelix/bin/quorbelix", "preprocessor");
    temp.Write("home/.purebasic/PureBasic.prefs", kIdePrefs);
    temp.Write("home/.purebasic/tools.prefs", kIdeTools);
  }

  struct Outcome {
    int code;
    std::string out, err;
  };
  Outcome Run(const std::vector<Str>& args) {
    std::ostringstream out, err;
    const int code = RunLinuxInstaller(platform, args, bin, out, err);
    return Outcome{code, out.str(), err.str()};
  }
  std::string Read(const std::string& name) const { return temp.Read("home/.purebasic/" + name); }
};

TEST(LinuxInstaller, InstallsTheFourPreprocessorToolsAndTheLanguageGroupsThenTakesThemOut) {
  LinuxWorld world;
  LinuxWorld::Outcome run = world.Run({u"--install"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, "Quorbelix Installer: Install Complete!\n");
  EXPECT_EQ(run.err, "");
  const std::string& q = world.preprocessor;
  const std::string installedTools =
      kBom + Crlf(ToolsHead(5) + kUserTool +
                  IdeTool(1, q, "DebugStart \"%CompileFile\" \"%CompileFile\" \"%Path\" Format",
                          "Quorbelix Debug Start", "3", "1", "1") +
                  IdeTool(2, q, "DebugStop \"%CompileFile\" \"%Executable\" \"%Path\" Format",
                          "Quorbelix Debug Stop", "4", "0", "1") +
                  IdeTool(3, q, "CompileStart \"%CompileFile\" \"%CompileFile\" \"%Path\" \"\"",
                          "Quorbelix Compile Start", "6", "1", "1") +
                  IdeTool(4, q, "CompileStop \"%CompileFile\" \"\" \"%Path\" \"\"", "Quorbelix Compile Stop", "7",
                          "1", "1"));
  EXPECT_EQ(world.Read("tools.prefs"), installedTools);
  // No viewer tool and no toolbar button: the toolbar group is not touched.
  EXPECT_EQ(world.Read("PureBasic.prefs"), RewrittenPrefs(true));

  // Installing again changes nothing.
  run = world.Run({u"--install", u"--prefs", world.prefs});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(world.Read("tools.prefs"), installedTools);
  EXPECT_EQ(world.Read("PureBasic.prefs"), RewrittenPrefs(true));

  run = world.Run({u"--uninstall"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, "Quorbelix Installer: Uninstall Complete!\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(world.Read("tools.prefs"), kIdeTools);
  EXPECT_EQ(world.Read("PureBasic.prefs"), RewrittenPrefs(false));
}

TEST(LinuxInstaller, UsesTheToolsFileThatExists) {
  struct Case {
    std::vector<std::string> present;
    std::string changed;  // the file that gets the tools
  };
  const Case cases[] = {
      {{}, "tools.prefs"},
      {{"Tools.prefs"}, "Tools.prefs"},
      {{"tools.prefs", "Tools.prefs"}, "tools.prefs"},
  };
  {
    LinuxWorld probe;
    if (probe.temp.Exists("home/.purebasic/TOOLS.PREFS"))
      GTEST_SKIP() << "the two names are one file where letter case is ignored";
  }
  for (const Case& c : cases) {
    LinuxWorld world;
    std::filesystem::remove(world.temp.path() / "home/.purebasic/tools.prefs");
    for (const std::string& name : c.present) world.temp.Write("home/.purebasic/" + name, kIdeTools);
    ASSERT_EQ(world.Run({u"--install"}).code, 0);
    for (const char* name : {"tools.prefs", "Tools.prefs"}) {
      SCOPED_TRACE(c.changed + " / " + name);
      const bool existed = std::find(c.present.begin(), c.present.end(), name) != c.present.end();
      if (name == c.changed) {
        EXPECT_NE(world.Read(name).find("Command = " + world.preprocessor + "\r\n"), std::string::npos);
      } else if (existed) {
        EXPECT_EQ(world.Read(name), kIdeTools);
      } else {
        EXPECT_FALSE(world.temp.Exists("home/.purebasic/" + std::string(name)));
      }
    }
  }
}

TEST(LinuxInstaller, FailedStepsEndWithCodeOneAndChangeNothing) {
  using Message = std::string (*)(const LinuxWorld&);
  struct Case {
    const char* what;
    Str action;
    void (*arrange)(LinuxWorld&);
    Message err;
  };
  const auto removePrefs = [](LinuxWorld& w) {
    std::filesystem::remove(w.temp.path() / "home/.purebasic/PureBasic.prefs");
  };
  const Case cases[] = {
      {"the IDE never started", u"--install", removePrefs,
       [](const LinuxWorld& w) {
         return "Error! Couldn't find \"" + ToUtf8(w.prefs) +
                "PureBasic.prefs\". This file does not exist until the first start of the IDE.";
       }},
      {"no quorbelix beside the installer", u"--install",
       [](LinuxWorld& w) { std::filesystem::remove(w.temp.path() / "opt/quorbelix/bin/quorbelix"); },
       [](const LinuxWorld& w) { return "Error! Couldn't find \"quorbelix\" in \"" + ToUtf8(w.bin) + "\"."; }},
      {"the IDE runs", u"--uninstall",
       [](LinuxWorld& w) { w.platform.processes[u"/opt/purebasic/compilers/purebasic"] = 7; },
       [](const LinuxWorld&) {
         return std::string("An instance of Purebasic is still running! Please close Purebasic to continue the "
                            "installation/uninstallation proccess.");
       }},
      {"uninstalling without PureBasic.prefs", u"--uninstall", removePrefs,
       [](const LinuxWorld& w) { return "Error! Couldn't open file: \"" + ToUtf8(w.prefs) + "PureBasic.prefs\""; }},
  };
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
  const Case cases[] = {
      {{u"--help"}, 0, "Usage: quorbelix-installer --install|--uninstall [--prefs DIR]\n", ""},
      {{u"--version"}, 0, version.c_str(), ""},
      {{}, 2, "", "Quorbelix Installer: --install or --uninstall is required.\nUsage: "},
      {{u"--prefs", u"/tmp/"}, 2, "", "Quorbelix Installer: --install or --uninstall is required.\nUsage: "},
      {{u"--install", u"--uninstall"}, 2, "", "Quorbelix Installer: unknown argument: --uninstall\nUsage: "},
      {{u"--install", u"--prefs"}, 2, "", "Quorbelix Installer: unknown argument: --prefs\nUsage: "},
      {{u"--install", u"--prefs", u""}, 2, "", "Quorbelix Installer: unknown argument: --prefs\nUsage: "},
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
    EXPECT_EQ(world.Read("tools.prefs"), kIdeTools);
  }

  // Without HOME the preference folder must be given.
  LinuxWorld world;
  world.platform.environment.clear();
  const LinuxWorld::Outcome run = world.Run({u"--install"});
  EXPECT_EQ(run.code, 2);
  EXPECT_TRUE(run.err.starts_with("Quorbelix Installer: HOME is not set; give the preference folder with --prefs.\n"));
  // A folder given without its final slash gets one.
  const Str prefs = world.prefs.substr(0, world.prefs.size() - 1);
  EXPECT_EQ(world.Run({u"--prefs", prefs, u"--install"}).code, 0);
  EXPECT_EQ(world.Read("PureBasic.prefs"), RewrittenPrefs(true));
}

}  // namespace
}  // namespace qblx
