// The PureBasic IDE's files: the debugger swap, the icon of the viewer's
// toolbar button and the copies of the toolset's programs. Folders end in a
// backslash; file names without a folder are relative to the current
// directory, the installer's own folder.
#pragma once

#include <string_view>

#include "text/text.h"

namespace qblx {

class Platform;

// True when prefsFolder + "PureBasic.prefs" exists, which the IDE writes at
// its first start; otherwise an error box and false.
bool CheckIdeStarted(Platform& platform, StrView prefsFolder);

// With the viewer's icon embedded in the installer.
bool InstallPureBasicFiles(Platform& platform, StrView pbFolder, StrView prefsFolder);
// The same with the bytes of "Quorbelix Lumenscopia.ico" given.
bool InstallPureBasicFiles(Platform& platform, StrView pbFolder, StrView prefsFolder,
                           std::string_view viewerIcon);
bool UninstallPureBasicFiles(Platform& platform, StrView pbFolder);

}  // namespace qblx
