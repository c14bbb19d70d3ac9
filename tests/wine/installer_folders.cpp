/*
 * Builds a fresh folder layout for one installer scenario and removes it again on destruction.
 * Program files come from the builds named in environment variables, and text files from the
 * fixture strings defined here. The constructor clears what an earlier run left, then creates and
 * fills the folders. A failed copy or write is a non-fatal test failure, so the layout still goes
 * on. The line helpers split every line ending the same way, so scenarios can compare written
 * files line by line.
 */
#include "installer_folders.h"

#include <windows.h>
// After <windows.h>:
#include <shlobj.h>

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "ide_driver.h"

namespace qblx::wine {

namespace fs = std::filesystem;

// The installer leaves the first two groups alone. The folding, indentation, custom keyword and
// toolbar groups start with small counts, so the scenarios can see exactly what an installation
// adds and an uninstallation takes back.
const char kPureBasicPrefs[] =
    "\xEF\xBB\xBF; PureBasic IDE Preference File\r\n"
    "; \r\n"
    "; \r\n"
    "[Global]\r\n"
    "Version = 6.10\r\n"
    "Language = English\r\n"
    "\r\n"
    "[Editor]\r\n"
    "IsWindowMaximized = 1\r\n"
    "BackgroundColor = 14680063\r\n"
    "BasicKeywordColor = 6710784\r\n"
    "NormalTextColor = 0\r\n"
    "EditorFontName = Consolas\r\n"
    "EditorFontSize = 10\r\n"
    "\r\n"
    "[Folding]\r\n"
    "EnableFolding = 1\r\n"
    "Start_1 = Procedure\r\n"
    "Start_2 = ;{\r\n"
    "StartWords = 2\r\n"
    "End_1 = EndProcedure\r\n"
    "End_2 = ;}\r\n"
    "EndWords = 2\r\n"
    "\r\n"
    "[Indentation]\r\n"
    "IndentMode = 2\r\n"
    "BackspaceUnindent = 1\r\n"
    "NbKeywords = 2\r\n"
    "Keyword_0 = If\r\n"
    "Before_0 = 0\r\n"
    "After_0 = 1\r\n"
    "Keyword_1 = EndIf\r\n"
    "Before_1 = -1\r\n"
    "After_1 = 0\r\n"
    "\r\n"
    "[CustomKeywords]\r\n"
    "File = \r\n"
    "Count = 1\r\n"
    "W1 = MyMacro\r\n"
    "\r\n"
    "[ToolbarNew]\r\n"
    "ItemCount = 2\r\n"
    "Icon_1 = Menu:New\r\n"
    "Action_1 = Menu:New\r\n"
    "Icon_2 = Separator\r\n"
    "Action_2 = \r\n";

// It is a macro so one literal can stand alone in kUserTool and also be joined onto kToolsPrefs by
// literal concatenation. Both then hold the same bytes, non-ASCII letters included, so searching
// the written tools file for kUserTool can match.
#define QBLX_USER_TOOL                        \
  "[Tool_0]\r\n"                              \
  "Command = C:\\Werkzeuge\\Schöner.exe\r\n"  \
  "Arguments = \"%FILE\"\r\n"                 \
  "WorkingDir = \r\n"                         \
  "MenuItemName = Quelltext verschönern\r\n"  \
  "Shortcut = 0\r\n"                          \
  "ConfigLine = \r\n"                         \
  "Trigger = 0\r\n"                           \
  "Flags = 1\r\n"                             \
  "ReloadSource = 2\r\n"                      \
  "HideEditor = 0\r\n"                        \
  "HideFromMenu = 0\r\n"                      \
  "SourceSpecific = 0\r\n"                    \
  "Deactivate = 0\r\n"

const char kUserTool[] = QBLX_USER_TOOL;

// It holds one tool, numbered 0, so the count starts at 1.
const char kToolsPrefs[] =
    "\xEF\xBB\xBF;  PureBasic IDE ToolsMenu Configuration\r\n"
    "; \r\n"
    "[ToolsInfo]\r\n"
    "ToolCount = 1\r\n"
    "; \r\n"
    "; \r\n" QBLX_USER_TOOL;

// Its one tool is numbered 1, so five added tools end at [Tool_6].
const char kJapbeTools[] =
    "; jaPBe Tools/Plugin Menu Configuration\r\n"
    "; \r\n"
    "[ToolsInfo]\r\n"
    "ToolCount = 1\r\n"
    "; \r\n"
    "; \r\n"
    "[Tool_1]\r\n"
    "Command = notepad.exe\r\n"
    "Arguments = %FILE\r\n"
    "MenuItemName = Notepad\r\n";

// The first line is the number of words that follow.
const char kJapbeKeywords[] = "2\r\nAnotherWord\r\nMyKeyword\r\n";
const char kJapbeFolding[] = "1\r\nMyBlock|1|0|0||0\r\n";
const char kJapbeIndentation[] = "MyBlock 1 0 EndMyBlock\r\n";

namespace {

// Constructor and destructor delete everything under it recursively.
constexpr wchar_t kRoot[] = L"C:\\QuorbelixTest\\";

// The failure is reported at this helper, not at its caller.
void Write(const std::wstring& path, const std::string& bytes) {
  if (!WriteFileBytes(path, bytes)) ADD_FAILURE_AT(__FILE__, __LINE__);
}

// The error_code overload never throws, and overwrite_existing replaces a leftover file.
void Copy(const std::wstring& from, const std::wstring& to) {
  std::error_code error;
  fs::copy_file(fs::path(from), fs::path(to), fs::copy_options::overwrite_existing, error);
  if (error) ADD_FAILURE_AT(__FILE__, __LINE__);
}

std::wstring AppData() {
  wchar_t path[MAX_PATH] = {};
  ::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path);
  return std::wstring(path) + L"\\";
}

}  // namespace

InstallerFolders::InstallerFolders()
    : package(std::wstring(kRoot) + L"Package\\"),
      pb(std::wstring(kRoot) + L"PureBasic\\"),
      prefs(AppData() + L"Purebasic\\"),
      japbe(std::wstring(kRoot) + L"jaPBe\\") {
  InstallerFolders& f = *this;
  std::error_code error;
  // Errors are ignored, so a first run with nothing to remove goes on. prefs lies outside kRoot
  // and is removed on its own.
  fs::remove_all(fs::path(kRoot), error);
  fs::remove_all(fs::path(f.prefs), error);
  // create_directories makes every missing parent, so this also creates pb itself.
  for (const std::wstring& folder : {f.package, f.pb + L"Compilers\\", f.pb + L"Residents\\", f.prefs,
                                     f.japbe + L"Syntax\\"})
    fs::create_directories(fs::path(folder), error);

  const std::wstring standIn = WindowsPath(Env(L"QBLX_STAND_IN"));
  Copy(WindowsPath(Env(L"QBLX_INSTALLER")), f.package + L"Quorbelix Installer.exe");
  Copy(WindowsPath(Env(L"QBLX_PREPROCESSOR")), f.package + L"Quorbelix.exe");
  Copy(standIn, f.package + L"Quorbelix Lumenscopia.exe");
  Copy(WindowsPath(Env(L"QBLX_DEBUGGER")), f.package + L"PBDebugger.exe");
  Write(f.package + L"Quorbelix.res", "resident stand-in");

  Copy(standIn, f.pb + L"Compilers\\PBDebugger.exe");
  Write(f.prefs + L"PureBasic.prefs", kPureBasicPrefs);
  Write(f.prefs + L"Tools.prefs", kToolsPrefs);

  Copy(standIn, f.japbe + L"jaPBe.exe");
  // The literal repeats kRoot's PureBasic folder and must be kept in step with it.
  Write(f.japbe + L"jaPBe.pref", "[General]\r\nPureBasicPath = C:\\QuorbelixTest\\PureBasic\\\r\n");
  Write(f.japbe + L"jaPBe-Tools", kJapbeTools);
  Write(f.japbe + L"Syntax\\jaPBe_Keywords.pref", kJapbeKeywords);
  Write(f.japbe + L"Syntax\\jaPBe_FoldingKeywords.pref", kJapbeFolding);
  Write(f.japbe + L"Syntax\\jaPBe_Indentation.pref", kJapbeIndentation);
}

InstallerFolders::~InstallerFolders() {
  std::error_code error;
  fs::remove_all(fs::path(kRoot), error);
  fs::remove_all(fs::path(prefs), error);
}

// CR LF counts as one line end, and a lone CR or LF ends a line too. "a\r\n\r\nb" gives "a", ""
// and "b". "a\r\n" gives only "a", because a last line without an end is kept only when it is not
// empty.
std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.push_back(line);
      line.clear();
    } else {
      line += text[i];
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Lines must match whole, trailing spaces included, so "EndClass 0 1 " and "EndClass 0 1" differ.
size_t CountLines(const std::string& text, const std::string& line) {
  const std::vector<std::string> lines = TextLines(text);
  return size_t(std::count(lines.begin(), lines.end(), line));
}

// Unlike Exists, this is false for a folder of that name.
bool FileExists(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace qblx::wine
