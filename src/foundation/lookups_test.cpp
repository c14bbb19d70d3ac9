/*
 * Checks the lookups against a FakePlatform whose registry is a map keyed by root, key path and
 * value name, and whose environment is set per case. Each test fills the platform with bytes as
 * the registry would hold them, then compares the text the lookup returns.
 */
#include "foundation/lookups.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_util.h"

namespace qblx {
namespace {

constexpr char16_t kUninstall[] =
    u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\PureBasic_is1";

RegistryData RegBytes(uint32_t type, const std::string& bytes) { return RegistryData{type, bytes}; }

// UTF-16 LE bytes of ASCII text, without a terminating NUL.
std::string Wide(const std::string& ascii) {
  std::string bytes;
  // Each ASCII character followed by a zero byte is its little-endian UTF-16 unit, so "ab" becomes
  // four bytes.
  for (char c : ascii) bytes += {c, '\0'};
  return bytes;
}

void SetInstallLocation(FakePlatform& platform, const std::string& folder) {
  // Stored under the key PureBasicFolder reads, with a terminating NUL unit appended.
  platform.registry[FakePlatform::RegistryKey(RegistryRoot::LocalMachine, kUninstall,
                                              u"InstallLocation")] =
      RegBytes(kRegSz, Wide(folder) + std::string(2, '\0'));
}

TEST(ReadRegistryValue, NormalisesKeyPathAndConvertsByType) {
  FakePlatform platform;
  auto set = [&](const char16_t* key, RegistryData data) {
    platform.registry[FakePlatform::RegistryKey(RegistryRoot::CurrentUser, key, u"V")] = data;
  };
  set(u"SOFTWARE\\Text", RegBytes(kRegSz, Wide("abc") + std::string(2, '\0')));
  set(u"\\SOFTWARE\\Doubled", RegBytes(kRegSz, Wide("one dropped")));
  set(u"SOFTWARE\\Nul", RegBytes(kRegSz, Wide("ab") + std::string(2, '\0') + Wide("cd")));
  set(u"SOFTWARE\\Odd", RegBytes(kRegSz, Wide("x") + "y"));
  set(u"SOFTWARE\\Zero", RegBytes(kRegDword, std::string(4, '\0')));
  set(u"SOFTWARE\\Max", RegBytes(kRegDword, std::string(4, '\xFF')));
  set(u"SOFTWARE\\Num", RegBytes(kRegDword, std::string("\x01\x02\x00\x00", 4)));
  set(u"SOFTWARE\\Expand", RegBytes(kRegExpandSz, Wide("%TEMP%") + std::string(2, '\0')));

  // Only one backslash is stripped from each end. "\\\\SOFTWARE\\Doubled" therefore meets the key
  // stored with one leading backslash, and "SOFTWARE\\Text\\\\" keeps a trailing one, so it names
  // no stored key. The three bytes of "Odd" lose their unpaired last byte. The DWORD 01 02 00 00
  // reads as 1 + 2 × 256 = 513. REG_EXPAND_SZ is a type the conversion does not handle, so it
  // gives empty text.
  const struct {
    const char16_t* keyPath;
    const char* value;
  } cases[] = {
      {u"\\SOFTWARE\\Text\\", "abc"},
      {u"SOFTWARE\\Text", "abc"},
      {u"\\\\SOFTWARE\\Doubled", "one dropped"},
      {u"SOFTWARE\\Text\\\\", ""},
      {u"SOFTWARE\\Nul", "ab"},
      {u"SOFTWARE\\Odd", "x"},
      {u"SOFTWARE\\Zero", "0"},
      {u"SOFTWARE\\Max", "4294967295"},
      {u"SOFTWARE\\Num", "513"},
      {u"SOFTWARE\\Expand", ""},
      {u"SOFTWARE\\Missing", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.keyPath));
    EXPECT_EQ(ReadRegistryValue(platform, RegistryRoot::CurrentUser, c.keyPath, u"V"), U(c.value));
  }
  // The same key path under another root is another key, so nothing is found.
  EXPECT_EQ(ReadRegistryValue(platform, RegistryRoot::LocalMachine, u"SOFTWARE\\Text", u"V"), u"");
}

TEST(PureBasicFolder, PrefersTheIdeFolderWhileItExistsElseTheRegistry) {
  TempFolder temp;
  const Str separator(1, char16_t(std::filesystem::path::preferred_separator));
  const Str ideFolder = temp.File("IDE") + separator;
  temp.Write("IDE/PureBasic.exe", "");

  // The first case uses the IDE folder because it exists. The folder "gone" does not exist, so the
  // registry is used and gets a backslash appended. A bare file name falls back to the registry.
  // Without either source the result is empty.
  const struct {
    Str ide;           // PB_Tool_IDE, unset when empty
    const char* installed;  // InstallLocation, absent when null
    Str folder;
  } cases[] = {
      {ideFolder + u"PureBasic.exe", "C:\\PB", ideFolder},
      {temp.File("gone") + separator + u"PureBasic.exe", "C:\\PB", u"C:\\PB\\"},
      {u"", "C:\\PB\\", u"C:\\PB\\"},
      {u"PureBasic.exe", "D:\\Tools\\PureBasic", u"D:\\Tools\\PureBasic\\"},
      {u"", "", u""},
      {u"", nullptr, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.ide));
    FakePlatform platform;
    if (!c.ide.empty()) platform.environment[u"PB_Tool_IDE"] = c.ide;
    if (c.installed) SetInstallLocation(platform, c.installed);
    EXPECT_EQ(PureBasicFolder(platform), c.folder);
  }
}

TEST(IncludeConstantValue, HomeConstantThenFirstSourceConstantThenTheName) {
  TestRun run;
  SetInstallLocation(run.platform, "C:\\PB");
  // The "#PB_Compiler_Home" entry is never reached because the compiler constant is checked first.
  // Of "#Root" and "#ROOT", the first entry that matches ignoring case wins.
  run.ctx.SourceConstants = {{u"#PB_Compiler_Home", u"never"},
                             {u"#Root", u"first"},
                             {u"#ROOT", u"second"}};
  const struct {
    const char16_t* name;
    const char16_t* value;
  } cases[] = {
      {u"#PB_COMPILER_HOME", u"C:\\PB\\"},
      {u"#pb_compiler_home", u"C:\\PB\\"},
      {u"#root", u"first"},
      {u"#Other", u"#Other"},
  };
  for (const auto& c : cases) EXPECT_EQ(IncludeConstantValue(run.ctx, c.name), c.value);
}

}  // namespace
}  // namespace qblx
