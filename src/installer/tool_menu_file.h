// Rewriting a tool menu file ("Tools.prefs" of the PureBasic IDE, or
// "jaPBe-Tools"): the toolset's tools are removed and, when installing,
// added again at the end; the tool groups are numbered without gaps and the
// count is set. Groups and keys of other tools keep their order and bytes.
#pragma once

#include "text/text.h"

namespace qblx {

class Platform;

enum class ToolMenuVariant { PureBasic, Japbe };

// Shows its own error box (title "Quorbelix Installer") and returns false
// when the file can be neither read nor written.
bool UpdateToolMenuFile(Platform& platform, StrView file, ToolMenuVariant variant, bool uninstall);

}  // namespace qblx
