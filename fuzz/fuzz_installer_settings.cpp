// The installer's three editing steps on arbitrary settings files: the tool
// menu file, "PureBasic.prefs" and jaPBe's syntax files get the same bytes,
// are installed into and uninstalled from. No step may crash; the tool menu
// holds each of the toolset's tools once after an installation and none after
// the uninstallation, and the syntax files hold each of the toolset's lines
// once, under a count that matches. The Linux installer's edits in place
// keep the same promise for the tools.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "foundation/prefs_file.h"
#include "fuzz_support.h"
#include "installer/japbe_integration.h"
#include "installer/linux_prefs_groups.h"
#include "installer/linux_tool_menu.h"
#include "installer/pb_prefs_groups.h"
#include "installer/tool_menu_file.h"
#include "support/installer_platform.h"

using namespace qblx;

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Groups of the tool menu whose MenuItemName is exactly `name` (keys above
// the first group belong to no tool).
size_t ToolsNamed(const std::string& bytes, const char16_t* name) {
  size_t count = 0;
  bool counted = true;
  for (const PrefsItem& item : PrefsFile::Parse(bytes)) {
    if (item.kind == PrefsItemKind::Group) counted = false;
    if (item.kind == PrefsItemKind::Key && !counted && item.name == u"MenuItemName" && item.value == name) {
      ++count;
      counted = true;
    }
  }
  return count;
}

// Lines that are exactly `line`, and whether the first line counts the others.
size_t LinesEqual(const std::string& bytes, const std::string& line, bool* countMatches) {
  size_t n = 0, lines = 0;
  std::string first;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    const std::string text = bytes.substr(start, end - start);
    if (lines == 0) first = text;
    ++lines;
    if (text == line) ++n;
    start = end + 2;
  }
  if (countMatches) *countMatches = first == std::to_string(lines - 1);
  return n;
}

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static InstallerPlatform platform;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string folder = fuzz::WorkFolder();
  std::filesystem::create_directories(folder + "Syntax");
  const Str f = U(folder);
  const std::string tools = folder + "Tools.prefs";
  for (const char* name : {"Tools.prefs", "PureBasic.prefs", "Syntax/jaPBe_Keywords.pref",
                           "Syntax/jaPBe_FoldingKeywords.pref", "Syntax/jaPBe_Indentation.pref"})
    Write(folder + name, bytes);

  for (bool uninstall : {false, false, true}) {
    platform.boxes.clear();
    if (!UpdateToolMenuFile(platform, U(tools), ToolMenuVariant::PureBasic, uninstall))
      fuzz::Fail("the tool menu is rewritten", bytes);
    if (!UpdatePureBasicPrefs(platform, f + u"PureBasic.prefs", u"C:\\PB\\", uninstall))
      fuzz::Fail("the preferences are rewritten", bytes);
    if (!UpdateJapbeSyntaxFiles(platform, f, uninstall)) fuzz::Fail("the syntax files are rewritten", bytes);

    const size_t expected = uninstall ? 0 : 1;
    const std::string menu = ReadFile(tools);
    for (const char16_t* name : {u"Quorbelix Debug Start", u"Quorbelix Lumenscopia AutoCompleteOnBackslash"})
      if (ToolsNamed(menu, name) != expected) fuzz::Fail("each tool once, or none", menu);

    // The keywords file, unless it is UTF-16: "Class" once under a count
    // that matches after an installation, gone after the uninstallation.
    std::string keywords = ReadFile(folder + "Syntax/jaPBe_Keywords.pref");
    if (keywords.starts_with("\xFF\xFE")) continue;
    if (keywords.starts_with("\xEF\xBB\xBF")) keywords.erase(0, 3);
    bool countMatches = true;
    if (LinesEqual(keywords, "Class", &countMatches) != expected || (!uninstall && !countMatches))
      fuzz::Fail("the keyword once under a matching count", keywords);
  }

  const LinuxToolPrograms programs{u"/opt/q/bin/quorbelix", u"/opt/q/bin/quorbelix-lumenscopia"};
  PrefsFile menu = PrefsFile::FromBytes(platform, u"tools.prefs", bytes, PrefsForm::Kept);
  PrefsFile language = PrefsFile::FromBytes(platform, u"purebasic.prefs", bytes, PrefsForm::Kept);
  for (bool uninstall : {false, false, true}) {
    EditLinuxToolMenu(menu, programs, uninstall);
    EditLanguageGroupsInPlace(language, uninstall);
    const size_t expected = uninstall ? 0 : 1;
    const std::string written = menu.Serialize();
    for (const char16_t* name : {u"Quorbelix Debug Start", u"Quorbelix Lumenscopia"})
      if (ToolsNamed(written, name) != expected) fuzz::Fail("each Linux tool once, or none", written);
  }
  return 0;
}
