// The two modes of the Windows viewer: the viewer over the IDE's editor,
// started on the IDE's temporary copy of the source, and the background
// watcher started with "AutoCompleteOnBackslash".
#pragma once

#include "text/text.h"

namespace qblx {

class Platform;

// Runs the mode `firstArgument` asks for; the exit code (always 0).
int RunViewerProgram(Platform& platform, StrView firstArgument);

}  // namespace qblx
