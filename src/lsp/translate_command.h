// workspace/executeCommand "quorbelix.server.translateFile" with the URI of a saved
// source: its translation in memory first, and when that shows no message
// the translation itself, which writes FILE_QBLX.pb beside the source (and
// the marker copies of its include files) as the command line does. The
// answer holds the messages with their places, whether the file was
// translated, and the translation's URI.
#pragma once

#include "lsp/protocol.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

inline constexpr const char* kTranslateFileCommand = "quorbelix.server.translateFile";

// Runs the server's one command, Translate File: RpcError(kInvalidParams)
// for another command or a missing file URI.
TranslateAnswer ExecuteCommand(Workspace& ws, const CommandRequest& request);

}  // namespace qblx::lsp
