#include "foundation/lookups.h"

#include "foundation/run_context.h"

namespace qblx {
namespace {

constexpr char16_t kUninstallKey[] =
    u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\PureBasic_is1";

// REG_SZ data: UTF-16 LE code units up to the first NUL or the end of the
// data, whichever comes first (the stored text need not be terminated).
Str RegistryText(const std::string& bytes) {
  Str text;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto c = char16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
    if (c == 0) break;
    text += c;
  }
  return text;
}

// REG_DWORD data: a little-endian 32-bit number, as unsigned decimal.
Str RegistryNumber(const std::string& bytes) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4 && i < bytes.size(); ++i) value |= uint32_t(uint8_t(bytes[i])) << (8 * i);
  return NumberText(int64_t(value));
}

// The folder without a trailing separator for the directory test, except
// where the separator is the folder (a drive or file-system root).
Str FolderForTest(const Str& folder) {
  if (folder.size() < 2) return folder;
  const char16_t before = folder[folder.size() - 2];
  if (before == u':' || before == u'\\' || before == u'/') return folder;
  return folder.substr(0, folder.size() - 1);
}

}  // namespace

Str ReadRegistryValue(Platform& platform, RegistryRoot root, StrView keyPath, StrView valueName) {
  if (!keyPath.empty() && keyPath.front() == u'\\') keyPath.remove_prefix(1);
  if (!keyPath.empty() && keyPath.back() == u'\\') keyPath.remove_suffix(1);
  const std::optional<RegistryData> data = platform.QueryRegistry(root, keyPath, valueName);
  if (!data) return Str();
  switch (data->type) {
    case kRegSz: return RegistryText(data->bytes);
    case kRegDword: return RegistryNumber(data->bytes);
    default: return Str();
  }
}

Str AppDataFolder(Platform& platform) { return platform.AppDataFolder(); }

Str PureBasicFolder(Platform& platform) {
  // The IDE names its own program in PB_Tool_IDE for every tool it starts.
  // On Windows the folder gets a backslash; where the separator is "/", a
  // folder part already ends in "/" or "\" and stays as it is.
  Str folder = FolderPart(platform.GetEnv(u"PB_Tool_IDE"));
  const char16_t separator = platform.Separator();
  if (!folder.empty() && folder.back() != u'\\' && folder.back() != separator) folder += separator;
  if (!folder.empty() && platform.FileSize(FolderForTest(folder)) == -2) return folder;

  Str installed = ReadRegistryValue(platform, RegistryRoot::LocalMachine, kUninstallKey,
                                    u"InstallLocation");
  if (!installed.empty() && installed.back() != u'\\') installed += u'\\';
  return installed;
}

Str IncludeConstantValue(RunContext& ctx, StrView name, int64_t line) {
  // The compiler's own constants that name the file at hand, as it gives
  // them to the statement: the file's full path, its folder (with its last
  // separator), its name, and the statement's line counted from 1.
  const Str lower = Lower(name);
  if (lower == u"#pb_compiler_home") return PureBasicFolder(ctx.platform);
  if (lower == u"#pb_compiler_file") return ctx.sourceFile;
  if (lower == u"#pb_compiler_filepath") return FolderPart(ctx.sourceFile);
  if (lower == u"#pb_compiler_filename") return FilePart(ctx.sourceFile);
  if (lower == u"#pb_compiler_line" && line >= 0) return NumberText(line + 1);
  for (const ConstantEntry& constant : ctx.SourceConstants)
    if (SameText(constant.Name, name)) return constant.Value;
  return Str(name);
}

}  // namespace qblx
