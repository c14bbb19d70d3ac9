// The viewer without a window: the rows, selection, log lines and pasted
// texts of one run written as lines of text, for scripts, other editors and
// tests. The Linux command quorbelix-lumenscopia is this mode; the Windows
// program enters it when its first argument is "--print", "--help" or
// "--version".
#pragma once

#include <string>
#include <vector>

#include "text/text.h"

namespace qblx {

class Platform;

// The first argument that leads into the print mode's command line.
bool IsPrintModeArgument(StrView firstArgument);

// Runs the command line `args` (without the program name): fills `out` and
// `err` with UTF-8 text and returns the exit code (0 done, 1 a file could
// not be read or the cursor's line lies beyond the source, 2 a command line
// that is not understood, a cursor that is not LINExCOLUMN among them).
// Message boxes of the run become lines of `err`.
int RunPrintMode(Platform& platform, const std::vector<Str>& args, std::string& out,
                 std::string& err);

}  // namespace qblx
