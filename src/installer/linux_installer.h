// The installer on Linux, for the PureBasic IDE's settings in its preference
// folder (by default $HOME/.purebasic/):
//   quorbelix-installer --install|--uninstall [--prefs DIR]
// The four tools that run the preprocessor go into the tool menu file, with
// the absolute path of the quorbelix beside the installer as their command,
// and the toolset's keywords, folding and indentation words into
// "PureBasic.prefs"; uninstalling takes exactly these out again. Messages
// are lines "Quorbelix Installer: text", the completion on `out`, the rest
// on `err`.
#pragma once

#include <ostream>
#include <vector>

#include "text/text.h"

namespace qblx {

class Platform;

// The names of the IDE's tool menu file, the Linux IDE's own first: a
// folder's existing file is used, and when there is none the first name.
inline constexpr std::u16string_view kLinuxToolsFiles[] = {u"tools.prefs", u"Tools.prefs"};

// `args` without the program name; `programFolder` is the folder of the
// installer's own program file, ending in "/". Returns 0 when the
// installation or uninstallation completed, 1 when a step failed and 2 for
// a command line it does not understand (with the usage on `err`).
int RunLinuxInstaller(Platform& platform, const std::vector<Str>& args, StrView programFolder,
                      std::ostream& out, std::ostream& err);

}  // namespace qblx
