// The preprocessor's entry: reads the command line, prepares the run and
// handles the IDE's event (or the standalone mode). Always returns exit code 0.
#pragma once

#include <functional>
#include <vector>

#include "preprocessor/error_places.h"
#include "text/text.h"

namespace qblx {

class Platform;

// How a run ended: its event handled, or stopped early after the message of
// an unreadable source or an uncreatable destination (or a cancelled dialog).
enum class RunEnd { Completed, Stopped };

// `args` are the command-line parameters without the program name:
// event keyword, source file, second file, source folder, mode. In the
// standalone mode the first one is the source file (or absent).
// Each error in the user's code arrives with its place: `onError` when
// given, else a box "Quorbelix - Preprocessor - Error" holding the message
// and its place (ErrorBoxText).
RunEnd HandleCommandLine(Platform& platform, const std::vector<Str>& args,
                         const std::function<void(const PlacedError&)>& onError = {});

// HandleCommandLine with the exit code of the Windows program: always 0.
int RunPreprocessor(Platform& platform, const std::vector<Str>& args);

}  // namespace qblx
