/*
 * Reads and writes the viewer's own settings (three check boxes and the tree state) in an ini file
 * in the IDE's settings folder. It also reads the editor's colours and font from the IDE's
 * preferences. SystemSettingsPlace and LinuxSettingsPlace find the folder and the preferences
 * file. The loaders return the defaults of ViewerSettings or EditorPalette when the place is empty
 * or the file will not open, and field by field when a key is absent.
 */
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

constexpr char16_t kSettingsFile[] = u"Quorbelix Lumenscopia.ini";

std::optional<int64_t> OptionalNumber(const PrefsFile& file, StrView key) {
  // The fallback "\x01" is a value this file never writes, so an absent key can be told apart from
  // one holding "0".
  const Str value = file.ReadKey(key, u"\x01");
  if (value == u"\x01") return std::nullopt;
  return LeadingDecimal(value);
}

}  // namespace

SettingsPlace SystemSettingsPlace(Platform& platform) {
  // Empty when the system names no such folder (a relative name would put
  // the files wherever the program was started).
  const Str appData = AppDataFolder(platform);
  if (appData.empty()) return {};
  // "Purebasic" is joined with no separator, so the folder text from AppDataFolder must already
  // end with one.
  const Str folder = appData + u"Purebasic";
  return {folder, folder + platform.Separator() + u"PureBasic.prefs"};
}

SettingsPlace LinuxSettingsPlace(Platform& platform) {
  Str folder;
  const Str given = platform.GetEnv(u"PB_TOOL_Preferences");
  // A FileSize of -2 marks a folder. A folder given is used as is, while a file given yields the
  // folder it sits in.
  if (!given.empty()) folder = platform.FileSize(given) == -2 ? given : FolderPart(given);
  if (folder.empty()) {
    const Str home = platform.GetEnv(u"HOME");
    if (home.empty()) return {};
    // HOME "/home/a" gives "/home/a/.purebasic", and "/home/a/" gives the same, with no doubled
    // slash.
    folder = home + (home.back() == u'/' ? u"" : u"/") + u".purebasic";
  }
  while (folder.size() > 1 && folder.back() == u'/') folder.pop_back();
  return {folder, folder + u"/purebasic.prefs"};
}

ViewerSettings LoadViewerSettings(Platform& platform) {
  return LoadViewerSettings(platform, SystemSettingsPlace(platform));
}

ViewerSettings LoadViewerSettings(Platform& platform, const SettingsPlace& place) {
  ViewerSettings settings;
  // Without a folder, or without the file, every field keeps its default.
  if (place.folder.empty()) return settings;
  const std::optional<PrefsFile> file =
      PrefsFile::Open(platform, place.folder + platform.Separator() + kSettingsFile);
  if (!file) return settings;
  const auto flag = [&](StrView key, bool fallback) {
    const std::optional<int64_t> value = OptionalNumber(*file, key);
    return value ? *value != 0 : fallback;
  };
  settings.boxes.showProcedures = flag(kShowProcedures, false);
  settings.boxes.showInheritance = flag(kShowInheritance, true);
  settings.boxes.onlyPublic = flag(kOnlyPublic, true);
  const std::optional<int64_t> state = OptionalNumber(*file, kTreeState);
  // The stored state is clamped: below -1 becomes -1, above INT_MAX becomes INT_MAX, and an absent
  // key gives 0.
  settings.treeState = state ? int(std::clamp<int64_t>(*state, -1, INT_MAX)) : 0;
  return settings;
}

void SaveViewerSettings(Platform& platform, const ViewerSettings& settings) {
  SaveViewerSettings(platform, SystemSettingsPlace(platform), settings);
}

void SaveViewerSettings(Platform& platform, const SettingsPlace& place,
                        const ViewerSettings& settings) {
  const Str& folder = place.folder;
  if (folder.empty()) return;
  // The folder is created only when it is not already a folder; a failed creation then shows as a
  // file that does not save.
  if (platform.FileSize(folder) != -2) platform.CreateFolder(folder);
  PrefsFile file = PrefsFile::Create(platform, folder + platform.Separator() + kSettingsFile);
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
  // Reached only for a value outside the four roles.
  return std::nullopt;
}

EditorPalette LoadEditorPalette(Platform& platform) {
  return LoadEditorPalette(platform, SystemSettingsPlace(platform));
}

EditorPalette LoadEditorPalette(Platform& platform, const SettingsPlace& place) {
  EditorPalette palette;
  if (place.idePreferences.empty()) return palette;
  std::optional<PrefsFile> file = PrefsFile::Open(platform, place.idePreferences);
  if (!file) return palette;
  // Every colour and font key is read from the Editor group.
  file->SelectGroup(u"Editor");
  const auto colour = [&](StrView key) -> std::optional<uint32_t> {
    const std::optional<int64_t> value = OptionalNumber(*file, key);
    if (!value) return std::nullopt;
    // The stored number is kept modulo 2^32.
    return uint32_t(*value);
  };
  palette.background = colour(u"BackgroundColor");
  // An absent background or class colour stays unset, so the control's own is used. The other
  // three row colours keep the palette's starting values.
  palette.classRow = colour(u"BasicKeywordColor");
  palette.attributeRow = colour(u"NormalTextColor").value_or(palette.attributeRow);
  palette.methodRow = colour(u"PureKeywordColor").value_or(palette.methodRow);
  palette.groupRow = colour(u"SeparatorColor").value_or(palette.groupRow);
  // The size is clamped into int and left as it was when the key is absent.
  if (const auto size = OptionalNumber(*file, u"EditorFontSize")) palette.fontSize = int(std::clamp<int64_t>(*size, INT_MIN, INT_MAX));
  // An absent font name keeps the palette's default name.
  palette.fontName = file->ReadKey(u"EditorFontName", palette.fontName);
  return palette;
}

}  // namespace qblx
