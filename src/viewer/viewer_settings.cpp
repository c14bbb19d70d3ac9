#include "viewer/viewer_settings.h"

#include <algorithm>
#include <climits>

#include "foundation/lookups.h"
#include "foundation/prefs_file.h"
#include "language/decimal.h"
#include "platform/platform.h"

namespace qblx {
namespace {

constexpr char16_t kShowProcedures[] = u"CheckBoxGadget_ShowProcedures";
constexpr char16_t kShowInheritance[] = u"CheckBoxGadget_Polymorphed";
constexpr char16_t kOnlyPublic[] = u"CheckBoxGadget_OnlyPublic";
constexpr char16_t kTreeState[] = u"TreeGadget_State";

// "<application data>Purebasic"; empty when the system names no such folder
// (a relative name would put the files wherever the program was started).
Str PureBasicSettingsFolder(Platform& platform) {
  const Str appData = AppDataFolder(platform);
  return appData.empty() ? Str() : appData + u"Purebasic";
}

Str SettingsFile(Platform& platform, StrView name) {
  const Str folder = PureBasicSettingsFolder(platform);
  return folder.empty() ? Str() : folder + platform.Separator() + Str(name);
}

std::optional<int64_t> OptionalNumber(const PrefsFile& file, StrView key) {
  const Str value = file.ReadKey(key, u"\x01");
  if (value == u"\x01") return std::nullopt;
  return LeadingDecimal(value);
}

}  // namespace

ViewerSettings LoadViewerSettings(Platform& platform) {
  ViewerSettings settings;
  const Str path = SettingsFile(platform, u"Quorbelix Lumenscopia.ini");
  if (path.empty()) return settings;
  const std::optional<PrefsFile> file = PrefsFile::Open(platform, path);
  if (!file) return settings;
  const auto flag = [&](StrView key, bool fallback) {
    const std::optional<int64_t> value = OptionalNumber(*file, key);
    return value ? *value != 0 : fallback;
  };
  settings.boxes.showProcedures = flag(kShowProcedures, false);
  settings.boxes.showInheritance = flag(kShowInheritance, true);
  settings.boxes.onlyPublic = flag(kOnlyPublic, true);
  const std::optional<int64_t> state = OptionalNumber(*file, kTreeState);
  settings.treeState = state ? int(std::clamp<int64_t>(*state, -1, INT_MAX)) : 0;
  return settings;
}

void SaveViewerSettings(Platform& platform, const ViewerSettings& settings) {
  const Str folder = PureBasicSettingsFolder(platform);
  if (folder.empty()) return;
  if (platform.FileSize(folder) != -2) platform.CreateFolder(folder);
  PrefsFile file =
      PrefsFile::Create(platform, folder + platform.Separator() + u"Quorbelix Lumenscopia.ini");
  file.WriteKey(kShowProcedures, settings.boxes.showProcedures ? u"1" : u"0");
  file.WriteKey(kShowInheritance, settings.boxes.showInheritance ? u"1" : u"0");
  file.WriteKey(kOnlyPublic, settings.boxes.onlyPublic ? u"1" : u"0");
  file.WriteKey(kTreeState, NumberText(settings.treeState));
  file.Close();  // a file that cannot be written is not saved, and not reported
}

std::optional<uint32_t> EditorPalette::ColourOf(RowRole role) const {
  switch (role) {
    case RowRole::Class: return classRow;
    case RowRole::Attribute: return attributeRow;
    case RowRole::Method: return methodRow;
    case RowRole::Group: return groupRow;
  }
  return std::nullopt;
}

EditorPalette LoadEditorPalette(Platform& platform) {
  EditorPalette palette;
  const Str path = SettingsFile(platform, u"PureBasic.prefs");
  if (path.empty()) return palette;
  std::optional<PrefsFile> file = PrefsFile::Open(platform, path);
  if (!file) return palette;
  file->SelectGroup(u"Editor");
  const auto colour = [&](StrView key) -> std::optional<uint32_t> {
    const std::optional<int64_t> value = OptionalNumber(*file, key);
    if (!value) return std::nullopt;
    return uint32_t(*value);
  };
  palette.background = colour(u"BackgroundColor");
  palette.classRow = colour(u"BasicKeywordColor");
  palette.attributeRow = colour(u"NormalTextColor").value_or(palette.attributeRow);
  palette.methodRow = colour(u"PureKeywordColor").value_or(palette.methodRow);
  palette.groupRow = colour(u"SeparatorColor").value_or(palette.groupRow);
  if (const auto size = OptionalNumber(*file, u"EditorFontSize")) palette.fontSize = int(std::clamp<int64_t>(*size, INT_MIN, INT_MAX));
  palette.fontName = file->ReadKey(u"EditorFontName", palette.fontName);
  return palette;
}

}  // namespace qblx
