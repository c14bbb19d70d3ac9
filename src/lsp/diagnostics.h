// textDocument/publishDiagnostics: every message the translation of the open
// sources would show, on the file and line where it arises. Each open
// document is translated in memory as the top file, unless a top source of
// the workspace or another open document includes it; nothing is written
// to disk.
#pragma once

#include <map>
#include <vector>

#include "lsp/dispatch.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

class DiagnosticsPublisher {
 public:
  // The notifications that bring the editor's diagnostics up to date: one
  // per file whose messages changed since the last call.
  std::vector<json> Refresh(Workspace& ws);

 private:
  std::map<Str, json> published_;  // per file: the diagnostics last sent
};

}  // namespace qblx::lsp
