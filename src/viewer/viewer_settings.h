// The viewer's settings file ("Quorbelix Lumenscopia.ini" in the IDE's
// preference folder) and the colours and font it takes from group "Editor"
// of the IDE's "PureBasic.prefs".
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

// Missing keys or a missing file give the defaults.
ViewerSettings LoadViewerSettings(Platform& platform);
// Creates the folder when needed and replaces the file through a temporary
// file; a file that cannot be written is silently not saved.
void SaveViewerSettings(Platform& platform, const ViewerSettings& settings);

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

}  // namespace qblx
