// The server's main loop: a reader thread takes framed messages from the
// input into a queue; the main thread answers them in order and, whenever
// the queue is empty, brings the diagnostics up to date one analysis at a
// time, looking at the queue between two.
#pragma once

#include <functional>
#include <string_view>

#include "lsp/framing.h"
#include "lsp/server.h"

namespace qblx::lsp {

using WriteFn = std::function<void(std::string_view bytes)>;

// Runs until "exit" or the end of the input; the exit code.
int RunServerLoop(Server& server, FrameReader::ReadFn read, const WriteFn& write);

}  // namespace qblx::lsp
