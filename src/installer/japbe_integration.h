// jaPBe's files: the debugger swap in the PureBasic folder that jaPBe uses,
// the copies of the toolset's programs, and the three syntax files. The
// jaPBe folder ends in a backslash.
#pragma once

#include "text/text.h"

namespace qblx {

class Platform;

bool InstallJapbeFiles(Platform& platform, StrView japbeFolder);
bool UninstallJapbeFiles(Platform& platform, StrView japbeFolder);
// The keyword, folding and indentation files of japbeFolder + "Syntax\\".
bool UpdateJapbeSyntaxFiles(Platform& platform, StrView japbeFolder, bool uninstall);

}  // namespace qblx
