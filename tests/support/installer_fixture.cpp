/*
 * Builds the installer's test world in a temporary folder. The constructor makes the setup, pb and
 * prefs folders with marker files and the IDE's preference files, and sets the platform's
 * installer folder to setup. AddJapbe and RegisterPureBasic add optional parts, while the file
 * helpers and Boxes let a test inspect what the installer left.
 */
#include "support/installer_fixture.h"

#include <filesystem>

namespace qblx {

namespace {
// Folder texts end in a backslash on every system; InstallerPlatform turns backslashes into
// slashes before touching files off Windows.
Str Folder(const TempFolder& temp, const std::string& name) { return temp.File(name) + u"\\"; }
}  // namespace

InstallerWorld::InstallerWorld() {
  installer = Folder(temp, "setup");
  pb = Folder(temp, "pb");
  prefs = Folder(temp, "prefs");
  platform.installerFolder = installer;
  // Each file holds a short distinct marker text, so Read shows which copy ended up where.
  Write("setup/Quorbelix.exe", "preprocessor");
  Write("setup/PBDebugger.exe", kOurDebugger);
  Write("setup/Quorbelix.res", "resident");
  Write("setup/Quorbelix Lumenscopia.exe", "viewer");
  Write("pb/Compilers/PBDebugger.exe", kIdeDebugger);
  Write("pb/PureBasic.exe", "ide");
  // Residents is created empty, because no file is written into it.
  std::filesystem::create_directories(temp.path() / "pb" / "Residents");
  Write("prefs/PureBasic.prefs", IdePrefsFile());
  Write("prefs/Tools.prefs", IdeToolsFile());
}

void InstallerWorld::AddJapbe() {
  japbe = Folder(temp, "japbe");
  Write("japbe/jaPBe.exe", "editor");
  // jaPBe.pref names the pb folder in UTF-8, including its trailing backslash.
  Write("japbe/jaPBe.pref", "[General]\r\nPureBasicPath=" + ToUtf8(pb) + "\r\n");
  Write("japbe/Syntax/jaPBe_Keywords.pref", "2\r\nEnumeration\r\nMyWord\r\n");
  Write("japbe/Syntax/jaPBe_FoldingKeywords.pref", "1\r\nMyBlock|1|0|0||0\r\n");
  Write("japbe/Syntax/jaPBe_Indentation.pref", "MyBlock 1 0 EndMyBlock\r\n");
}

void InstallerWorld::RegisterPureBasic(StrView folder) {
  // The value is stored as UTF-16 little-endian text: each char16_t becomes its low byte, then its
  // high byte, followed by one terminating zero unit. For example, "C:" gives bytes 43 00 3A 00 00
  // 00.
  RegistryData data{kRegSz, {}};
  for (char16_t c : Str(folder) + u'\0') {
    data.bytes += char(c & 0xFF);
    data.bytes += char(c >> 8);
  }
  platform.registry[FakePlatform::RegistryKey(
      RegistryRoot::LocalMachine, u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\PureBasic_is1",
      u"InstallLocation")] = data;
}

void InstallerWorld::Remove(const std::string& name) const {
  std::filesystem::remove(temp.path() / name);
}

// Unlike FakePlatform::BoxLog, box titles are left out.
std::string InstallerWorld::Boxes() const {
  std::string log;
  for (const auto& box : platform.boxes) log += ToUtf8(box.text) + "\n";
  return log;
}

std::string IdePrefsFile() {
  // Starts with the UTF-8 byte order mark and uses CRLF line ends throughout.
  return "\xEF\xBB\xBF"
         "; PureBasic IDE Preference File\r\n"
         "; \r\n; \r\n"
         "[Global]\r\nVersion = 6.10\r\n\r\n"
         "[Folding]\r\nEnableFolding = 1\r\nStart_1 = Procedure\r\nStart_2 = MyStart\r\n"
         "StartWords = 2\r\nEnd_1 = EndProcedure\r\nEnd_2 = MyEnd\r\nEndWords = 2\r\n\r\n"
         "[Indentation]\r\nIndentMode = 2\r\nBackspaceUnindent = 1\r\nNbKeywords = 1\r\n"
         "Keyword_0 = If\r\nBefore_0 = 0\r\nAfter_0 = 1\r\n\r\n"
         "[CustomKeywords]\r\nFile = \r\nCount = 1\r\nW1 = MyKeyword\r\n\r\n"
         "[ToolbarNew]\r\nItemCount = 2\r\nIcon_1 = Menu:New\r\nAction_1 = Menu:New\r\n"
         "Icon_2 = Separator\r\nAction_2 = \r\n\r\n"
         "[Shortcuts]\r\nNew = 131150\r\n";
}

std::string IdeToolsFile() {
  // Tool_1's command path holds a non-ASCII letter as two UTF-8 bytes.
  return "\xEF\xBB\xBF"
         ";  PureBasic IDE ToolsMenu Configuration\r\n; \r\n[ToolsInfo]\r\nToolCount = 2\r\n"
         "; \r\n; \r\n[Tool_0]\r\nCommand = C:\\Tools\\Format.exe\r\nArguments = \"%FILE\"\r\n"
         "MenuItemName = Formatter\r\nTrigger = 0\r\n"
         "; \r\n; \r\n[Tool_1]\r\nCommand = C:\\Tools\\Caf\xC3\xA9.exe\r\nArguments = \r\n"
         "MenuItemName = quorbelix debug start\r\nTrigger = 0\r\n";
}

}  // namespace qblx
