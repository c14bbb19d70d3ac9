// The Linux quorbelix as a command-line tool: its own options (--help,
// --version) around the IDE's command line, usage errors refused with exit
// code 2, and a source that cannot be read ending with exit code 1. Errors in
// the user's code are lines "file:line:column: error: text" on standard
// error; after any of them a translation by hand ends with exit code 1, the
// IDE's events with 0. Started by the IDE on a display, the boxes and the
// errors are windows instead, shown through `windows` (platform/box_windows.h)
// when it is given and a window could be shown. The Windows program does not
// use it: it keeps exit code 0 and message boxes.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/box_windows.h"
#include "text/text.h"

namespace qblx {

class Platform;

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// The usage text, ending in a line feed.
std::string ConsoleUsage();

// `args` without the program name. Help and version go to `out`, usage
// errors to `err`; the toolset's own messages go through the platform (on
// Linux as "Title: text" lines, errors on standard error).
int RunConsoleCommand(Platform& platform, const std::vector<Str>& args, std::ostream& out,
                      std::ostream& err, const WindowLauncher& windows = {});

}  // namespace qblx
