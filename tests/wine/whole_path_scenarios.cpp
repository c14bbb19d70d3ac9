// The whole path a user takes, from the downloaded package to a working IDE
// and back: the release zip unpacked into a fresh folder (QBLX_PACKAGE_DIR),
// the installer run unattended against a stand-in PureBasic installation and
// preference folder, the four tool entries it wrote into "Tools.prefs" run
// the way the IDE runs them around a debug run and a compile of a project
// with include files, and the uninstallation, after which the installation
// and the settings are as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "foundation/prefs_file.h"
#include "ide_driver.h"
#include "text/text.h"

namespace fs = std::filesystem;

namespace qblx::wine {
namespace {

constexpr DWORD kDeadlineMs = 60000;

const std::string kGame =
    "; Game\r\nIncludeFile \"lib\\a.pbi\"\r\n*p.Pet = NewObject.Pet(\"Rex\")\r\n*p\\Run()\r\n"
    "*p = FreeObject\r\n";
const std::string kA =
    "XIncludeFile \"lib\\b.pbi\"\r\nClass Pet Extends Animal\r\n  Public Method Run()\r\n"
    "    Debug This\\name$ + \" runs\"\r\n  EndMethod\r\nEndClass\r\n";
const std::string kB =
    "Class Animal\r\n  Protect name$\r\n  Public Method Init(name$)\r\n    This\\name$ = name$\r\n"
    "  EndMethod\r\nEndClass\r\n";

// Settings shaped like the IDE's own, with a user's keyword, folding and
// indentation words, toolbar items and tool.
const std::string kPureBasicPrefs =
    "\xEF\xBB\xBF; PureBasic IDE Preference File\r\n; \r\n; \r\n"
    "[Global]\r\nVersion = 6.10\r\n\r\n"
    "[Editor]\r\nBackgroundColor = 14680063\r\nBasicKeywordColor = 6710784\r\n"
    "EditorFontName = Consolas\r\nEditorFontSize = 10\r\n\r\n"
    "[Folding]\r\nEnableFolding = 1\r\nStart_1 = Procedure\r\nStartWords = 1\r\n"
    "End_1 = EndProcedure\r\nEndWords = 1\r\n\r\n"
    "[Indentation]\r\nIndentMode = 2\r\nBackspaceUnindent = 1\r\nNbKeywords = 1\r\n"
    "Keyword_0 = If\r\nBefore_0 = 0\r\nAfter_0 = 1\r\n\r\n"
    "[CustomKeywords]\r\nFile = \r\nCount = 1\r\nW1 = MyKeyword\r\n\r\n"
    "[ToolbarNew]\r\nItemCount = 2\r\nIcon_1 = Menu:New\r\nAction_1 = Menu:New\r\n"
    "Icon_2 = Separator\r\nAction_2 = \r\n\r\n"
    "[Shortcuts]\r\nNew = 131150\r\n";
const std::string kToolsPrefs =
    "\xEF\xBB\xBF;  PureBasic IDE ToolsMenu Configuration\r\n; \r\n[ToolsInfo]\r\nToolCount = 1\r\n"
    "; \r\n; \r\n[Tool_0]\r\nCommand = C:\\Tools\\Format.exe\r\nArguments = \"%FILE\"\r\n"
    "WorkingDir = \r\nMenuItemName = Formatter\r\nShortcut = 0\r\nConfigLine = \r\nTrigger = 0\r\n"
    "Flags = 0\r\nReloadSource = 0\r\nHideEditor = 0\r\nHideFromMenu = 0\r\nSourceSpecific = 0\r\n"
    "Deactivate = 0\r\n";

const char* const kPackagedPrograms[] = {"Quorbelix.exe", "Quorbelix Lumenscopia.exe",
                                         "Quorbelix Installer.exe", "PBDebugger.exe"};

std::wstring Wide(const std::string& utf8) {
  const Str s = FromUtf8(utf8);
  return std::wstring(s.begin(), s.end());
}
std::string Narrow(const std::wstring& s) { return ToUtf8(Str(s.begin(), s.end())); }

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
  const auto start = std::chrono::steady_clock::now();
  while (!condition()) {
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(timeoutMs))
      return false;
    ::Sleep(20);
  }
  return true;
}

// Every file below `root` (relative name, '/' separated) with its bytes.
std::map<std::string, std::string> Snapshot(const std::wstring& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(root)))
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), fs::path(root)).generic_string()] =
          ReadFileBytes(entry.path().wstring());
  return files;
}

// A settings file as its groups, each with its keys and values; group names
// lower-cased, comments left out. The IDE reads keys by their names, and the
// installer rewrites some groups in an order of its own, so neither the order
// of the groups nor that of the keys in a group counts.
using Settings = std::map<Str, std::vector<std::pair<Str, Str>>>;
Settings ReadSettings(const std::wstring& path) {
  Settings settings;
  Str group;
  for (const PrefsItem& item : PrefsFile::Parse(ReadFileBytes(path))) {
    if (item.kind == PrefsItemKind::Group) {
      group = Lower(item.name);
      settings[group];
    } else if (item.kind == PrefsItemKind::Key) {
      settings[group].emplace_back(item.name, item.value);
    }
  }
  for (auto& [name, pairs] : settings) std::sort(pairs.begin(), pairs.end());
  return settings;
}

std::string Describe(const std::vector<std::pair<Str, Str>>& pairs) {
  std::string text;
  for (const auto& [k, v] : pairs) text += "  " + ToUtf8(k) + " = " + ToUtf8(v) + "\n";
  return text;
}

// The groups that differ, with their keys before and after; "" when equal.
std::string Difference(const Settings& before, const Settings& after) {
  std::set<Str> groups;
  for (const auto& [group, pairs] : before) groups.insert(group);
  for (const auto& [group, pairs] : after) groups.insert(group);
  std::string text;
  for (const Str& group : groups) {
    const auto b = before.find(group);
    const auto a = after.find(group);
    if (b != before.end() && a != after.end() && b->second == a->second) continue;
    text += "[" + ToUtf8(group) + "] before:\n" + (b == before.end() ? "  (none)\n" : Describe(b->second)) +
            "after:\n" + (a == after.end() ? "  (none)\n" : Describe(a->second));
  }
  return text;
}

// The value of `key` in the tool group whose MenuItemName is `tool`.
Str ToolValue(const Settings& tools, StrView tool, StrView key) {
  for (const auto& [group, pairs] : tools) {
    bool isTool = false;
    for (const auto& [k, v] : pairs) isTool = isTool || (k == u"MenuItemName" && v == tool);
    if (!isTool) continue;
    for (const auto& [k, v] : pairs)
      if (k == key) return v;
  }
  return u"(missing)";
}

bool HasValue(const Settings& settings, StrView group, StrView value) {
  const auto found = settings.find(Lower(group));
  if (found == settings.end()) return false;
  for (const auto& [k, v] : found->second)
    if (v == value) return true;
  return false;
}

std::string FileVersion(const std::wstring& program) {
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(program.c_str(), &ignored);
  if (size == 0) return "(no version resource)";
  std::string data(size, '\0');
  if (!::GetFileVersionInfoW(program.c_str(), 0, size, data.data())) return "(unreadable)";
  wchar_t* value = nullptr;
  UINT length = 0;
  if (!::VerQueryValueW(data.data(), L"\\StringFileInfo\\040904B0\\FileVersion",
                        reinterpret_cast<void**>(&value), &length) || length == 0)
    return "(no FileVersion)";
  return Narrow(std::wstring(value, length - 1));
}

// Replaces every `from` (any letter case, as the IDE matches its
// placeholders) by `to`.
std::wstring Substitute(std::wstring line, const std::wstring& from, const std::wstring& to) {
  const Str lowerFrom = Lower(Str(from.begin(), from.end()));
  for (size_t at = 0;;) {
    const Str lowerLine = Lower(Str(line.begin(), line.end()));
    at = lowerLine.find(lowerFrom, at);
    if (at == Str::npos) return line;
    line.replace(at, from.size(), to);
    at += to.size();
  }
}

size_t LineCount(const std::string& text) { return size_t(std::count(text.begin(), text.end(), '\n')); }

class WholePath : public ::testing::Test {
 protected:
  void SetUp() override {
    package = WindowsPath(Env(L"QBLX_PACKAGE_DIR"));
    if (package.empty()) GTEST_SKIP() << "QBLX_PACKAGE_DIR is not set";
    package += L'\\';
    const std::wstring standIn = WindowsPath(Env(L"QBLX_STAND_IN"));
    ASSERT_FALSE(standIn.empty()) << "QBLX_STAND_IN is not set";

    const std::wstring root = WindowsPath(Env(L"QBLX_WORK_DIR")) + L"\\whole-path\\";
    std::error_code ignored;
    fs::remove_all(fs::path(root), ignored);
    pb = root + L"PureBasic\\";
    prefs = root + L"Prefs\\";
    project = root + L"Project\\";
    for (const std::wstring& folder : {pb + L"Compilers", pb + L"Residents", prefs, project + L"lib"})
      fs::create_directories(fs::path(folder));
    ASSERT_TRUE(::CopyFileW(standIn.c_str(), (pb + L"Compilers\\PBDebugger.exe").c_str(), FALSE));
    ASSERT_TRUE(WriteFileBytes(pb + L"PureBasic.exe", "the IDE"));
    ASSERT_TRUE(WriteFileBytes(prefs + L"PureBasic.prefs", kPureBasicPrefs));
    ASSERT_TRUE(WriteFileBytes(prefs + L"Tools.prefs", kToolsPrefs));
    ASSERT_TRUE(WriteFileBytes(project + L"Game.pb", kGame));
    ASSERT_TRUE(WriteFileBytes(project + L"lib\\a.pbi", kA));
    ASSERT_TRUE(WriteFileBytes(project + L"lib\\b.pbi", kB));

    temp = LongTempFolder();
    compileFile = temp + L"PB_EditorOutput.pb";
    ::DeleteFileW((temp + L"_PB_EditorOutput.pb").c_str());
    // The compiled program, which the IDE starts from the temporary folder.
    program = temp + L"PureBasic_Compilation0.exe";
    ASSERT_TRUE(::CopyFileW(standIn.c_str(), program.c_str(), FALSE));
  }

  // Runs a program to its end; it must show no message box and end with 0.
  void RunQuietly(ProgramRun& run, const std::string& what) {
    const auto outcome = run.RunToEnd(kDeadlineMs);
    EXPECT_EQ(outcome.exitCode, 0u) << what;
    for (const auto& box : outcome.boxes)
      ADD_FAILURE() << what << " showed " << Narrow(box.title) << ": " << Narrow(box.text);
  }
  void Installer(const wchar_t* action) {
    ProgramRun run;
    ASSERT_TRUE(run.Start(package + L"Quorbelix Installer.exe",
                          {action, L"/ide:purebasic", L"/folder:" + pb, L"/prefs:" + prefs}));
    RunQuietly(run, Narrow(action));
  }

  // A tool entry's command and argument line as the IDE runs it: the
  // command relative to the IDE's folder, the placeholders replaced.
  void StartTool(ProgramRun& run, const Settings& tools, StrView name) {
    const Str command = ToolValue(tools, name, u"Command");
    std::wstring line = Wide(ToUtf8(ToolValue(tools, name, u"Arguments")));
    line = Substitute(line, L"%CompileFile", compileFile);
    line = Substitute(line, L"%Executable", program);
    line = Substitute(line, L"%Path", project);
    ASSERT_TRUE(run.StartWithLine(pb + Wide(ToUtf8(command)), line)) << ToUtf8(name);
  }
  void Tool(const Settings& tools, StrView name) {
    ProgramRun run;
    StartTool(run, tools, name);
    RunQuietly(run, ToUtf8(name));
  }

  bool Copies(bool present) {
    return Exists(project + L"lib\\a_QBLX_INCLUDE.pbi") == present &&
           Exists(project + L"lib\\b_QBLX_INCLUDE.pbi") == present;
  }
  void ExpectTranslation() {
    const std::string text = ReadFileBytes(compileFile);
    EXPECT_EQ(LineCount(text), LineCount(kGame));
    EXPECT_EQ(text.rfind("CompilerIf Defined(ClearStructure, #PB_Function) = #False", 0), 0u) << text;
    EXPECT_NE(text.find(" : ; Game\r\nIncludeFile \"lib\\a_QBLX_INCLUDE.pbi\"\r\n"
                        "*p.Pet = Pet_QBLX_NewObject(\"Rex\")\r\n*p\\Run(*p)\r\n"
                        "*p = *p\\QBLX_FreeObject(*p)\r\n"),
              std::string::npos)
        << text;
    const std::string a = ReadFileBytes(project + L"lib\\a_QBLX_INCLUDE.pbi");
    EXPECT_EQ(LineCount(a), LineCount(kA));
    EXPECT_NE(a.find("XIncludeFile \"lib\\b_QBLX_INCLUDE.pbi\""), std::string::npos) << a;
    EXPECT_NE(a.find("Debug *This\\Protect_name$ + \" runs\""), std::string::npos) << a;
    EXPECT_NE(ReadFileBytes(project + L"lib\\b_QBLX_INCLUDE.pbi").find("Procedure Animal_Init(*This.Animal, name$)"),
              std::string::npos);
  }

  std::wstring package, pb, prefs, project, temp, compileFile, program;
};

TEST_F(WholePath, FromThePackageToTheIdeAndBack) {
  for (const char* name : kPackagedPrograms)
    EXPECT_EQ(FileVersion(package + Wide(name)), QBLX_VERSION) << name;
  const auto pbBefore = Snapshot(pb);
  const auto projectBefore = Snapshot(project);
  const Settings toolsBefore = ReadSettings(prefs + L"Tools.prefs");
  const Settings prefsBefore = ReadSettings(prefs + L"PureBasic.prefs");

  // Installing: the programs in the PureBasic folder, the debugger swapped.
  ASSERT_NO_FATAL_FAILURE(Installer(L"/install"));
  for (const char* name : {"Quorbelix.exe", "Quorbelix Lumenscopia.exe"})
    EXPECT_EQ(ReadFileBytes(pb + Wide(name)), ReadFileBytes(package + Wide(name))) << name;
  EXPECT_FALSE(Exists(pb + L"Residents\\Quorbelix.res")) << "the package holds no resident file";
  EXPECT_TRUE(Exists(pb + L"Quorbelix Lumenscopia.ico"));
  EXPECT_EQ(ReadFileBytes(pb + L"Compilers\\PBDebugger.exe"), ReadFileBytes(package + L"PBDebugger.exe"));
  EXPECT_EQ(ReadFileBytes(pb + L"Compilers\\_PBDebugger.exe"), pbBefore.at("Compilers/PBDebugger.exe"));
  const Settings tools = ReadSettings(prefs + L"Tools.prefs");
  EXPECT_EQ(ToolValue(tools, u"Formatter", u"Command"), u"C:\\Tools\\Format.exe");
  EXPECT_EQ(ToolValue(tools, u"Quorbelix Lumenscopia", u"Shortcut"), u"131121");
  EXPECT_TRUE(HasValue(ReadSettings(prefs + L"PureBasic.prefs"), u"CustomKeywords", u"Class"));

  // A debug run: the compile file translated with its include files, the
  // copies restored while the program runs and deleted once it has ended.
  ASSERT_TRUE(WriteFileBytes(compileFile, kGame));
  ASSERT_NO_FATAL_FAILURE(Tool(tools, u"Quorbelix Debug Start"));
  ExpectTranslation();
  EXPECT_EQ(ReadFileBytes(temp + L"_PB_EditorOutput.pb"), kGame);
  ProgramRun game;
  ASSERT_TRUE(game.Start(program, {L"3000"}));
  ProgramRun stop;
  ASSERT_NO_FATAL_FAILURE(StartTool(stop, tools, u"Quorbelix Debug Stop"));
  EXPECT_TRUE(WaitUntil([&] {
    return ReadFileBytes(project + L"lib\\a_QBLX_INCLUDE.pbi") == kA &&
           ReadFileBytes(project + L"lib\\b_QBLX_INCLUDE.pbi") == kB;
  }, kDeadlineMs)) << "the copies did not get their sources' text back";
  EXPECT_EQ(game.WaitForExit(kDeadlineMs), 0u);
  RunQuietly(stop, "Quorbelix Debug Stop");
  EXPECT_TRUE(Copies(false));

  // Creating an executable: translated, then the copies deleted at once.
  ASSERT_TRUE(WriteFileBytes(compileFile, kGame));
  Tool(tools, u"Quorbelix Compile Start");
  ExpectTranslation();
  Tool(tools, u"Quorbelix Compile Stop");
  EXPECT_TRUE(Copies(false));
  EXPECT_EQ(Snapshot(project), projectBefore) << "the user's project changed";

  // Uninstalling gives the installation and the settings back as they were.
  ASSERT_NO_FATAL_FAILURE(Installer(L"/uninstall"));
  EXPECT_EQ(Snapshot(pb), pbBefore);
  EXPECT_EQ(Difference(toolsBefore, ReadSettings(prefs + L"Tools.prefs")), "");
  EXPECT_EQ(Difference(prefsBefore, ReadSettings(prefs + L"PureBasic.prefs")), "");
}

}  // namespace
}  // namespace qblx::wine
