// The viewer's settings file ("Quorbelix Lumenscopia.ini" in the IDE's
// preference folder) and the colours and font it takes from group "Editor"
// of the IDE's "PureBasic.prefs" ("purebasic.prefs" on Linux).
#pragma once

#include <cstdint>
#include <optional>

#include "language/class_tree.h"
#include "language/viewer_model.h"
#include "text/text.h"

namespace qblx {

class Platform;

struct ViewerSettings {
  TreeOptions boxes;   // the three check boxes
  int treeState = 0;   // "TreeGadget_State": the selected row index, -1 none
};

// Where both files lie: the folder of the viewer's file and the IDE's
// preference file. An empty folder is none: nothing is read or written.
struct SettingsPlace {
  Str folder;          // without a final separator
  Str idePreferences;  // full path
};
// The application-data folder + "Purebasic" with "PureBasic.prefs".
SettingsPlace SystemSettingsPlace(Platform& platform);
// The Linux IDE's preference folder: the folder of "PB_TOOL_Preferences"
// (or that folder itself) when the IDE started the program, else
// "$HOME/.purebasic"; with "purebasic.prefs".
SettingsPlace LinuxSettingsPlace(Platform& platform);

// Missing keys or a missing file give the defaults.
ViewerSettings LoadViewerSettings(Platform& platform);
ViewerSettings LoadViewerSettings(Platform& platform, const SettingsPlace& place);
// Creates the folder when needed and replaces the file through a temporary
// file; a file that cannot be written is silently not saved.
void SaveViewerSettings(Platform& platform, const ViewerSettings& settings);
void SaveViewerSettings(Platform& platform, const SettingsPlace& place,
                        const ViewerSettings& settings);

// Colours are COLORREF values (0x00BBGGRR); nothing means the tree view's own.
struct EditorPalette {
  std::optional<uint32_t> background;
  std::optional<uint32_t> classRow;
  uint32_t attributeRow = 255;
  uint32_t methodRow = 16711680;
  uint32_t groupRow = 65280;
  int fontSize = 10;
  Str fontName = u"Courier";

  std::optional<uint32_t> ColourOf(RowRole role) const;
};

EditorPalette LoadEditorPalette(Platform& platform);
EditorPalette LoadEditorPalette(Platform& platform, const SettingsPlace& place);

}  // namespace qblx
