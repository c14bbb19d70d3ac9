// The preprocessor's entry: reads the command line, prepares the run and
// handles the IDE's event (or the standalone mode). Always returns exit code 0.
#pragma once

#include <vector>

#include "foundation/text.h"

namespace qblx {

class Platform;

// `args` are the command-line parameters without the program name:
// event keyword, source file, second file, source folder, mode. In the
// standalone mode the first one is the source file (or absent).
int RunPreprocessor(Platform& platform, const std::vector<Str>& args);

}  // namespace qblx
