// The installer without its window, for deployment scripts:
//   "Quorbelix Installer.exe" /install|/uninstall [/ide:purebasic|/ide:japbe]
//                            [/folder:P] [/prefs:S] [/keep-debugger]
// Every message box becomes one line "Quorbelix Installer: " + text, the
// information on `out`, the rest on `err`, and is answered without asking.
#pragma once

#include <ostream>
#include <string_view>
#include <vector>

#include "text/text.h"

namespace qblx {

class Platform;

// What RunUnattended returns when there is nothing to do without the window.
inline constexpr int kOpenInstallerWindow = -1;

// The exit code: 0 when the sequence completed, 1 when a step failed, 2 for
// arguments it does not know (a usage text on `err`); kOpenInstallerWindow
// when neither /install nor /uninstall was given.
int RunUnattended(Platform& platform, const std::vector<Str>& args, std::ostream& out,
                  std::ostream& err, std::string_view viewerIcon);
// The same with the program's own icon.
int RunUnattended(Platform& platform, const std::vector<Str>& args, std::ostream& out,
                  std::ostream& err);

}  // namespace qblx
