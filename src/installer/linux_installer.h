// The installer on Linux, for the PureBasic IDE's settings in its preference
// folder (by default $HOME/.purebasic/):
//   quorbelix-installer --install|--uninstall [--prefs DIR]
// The four tools that run the preprocessor and the class viewer's tool go
// into "tools.prefs", with the absolute paths of the quorbelix and the
// quorbelix-lumenscopia beside the installer as their commands, and the
// toolset's keywords, folding and indentation words into "purebasic.prefs";
// uninstalling takes exactly these lines out again, so both files come back
// byte for byte. A file or folder that may not be written is refused before
// either file is written, and a failed write puts back what was written.
// Messages are lines "Quorbelix Installer: text", the completion on `out`,
// the rest on `err`.
#pragma once

#include <ostream>
#include <vector>

#include "text/text.h"

namespace qblx {

class Platform;

// `args` without the program name; `programFolder` is the folder of the
// installer's own program file, ending in "/". Returns 0 when the
// installation or uninstallation completed, 1 when a step failed and 2 for
// a command line it does not understand (with the usage on `err`).
int RunLinuxInstaller(Platform& platform, const std::vector<Str>& args, StrView programFolder,
                      std::ostream& out, std::ostream& err);

}  // namespace qblx
