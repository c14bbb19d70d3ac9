// The toolset's entries in four groups of "PureBasic.prefs": custom
// keywords, folding words, indentation words and the viewer's toolbar
// button, added (or, uninstalling, taken out) with every other entry left
// as it is.
#pragma once

#include "text/text.h"

namespace qblx {

class Platform;

// `pbFolder` (ending in a separator) names the toolbar button's icon; false,
// after an error box, only when the file cannot be opened.
bool UpdatePureBasicPrefs(Platform& platform, StrView file, StrView pbFolder, bool uninstall);

}  // namespace qblx
