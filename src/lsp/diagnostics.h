// textDocument/publishDiagnostics: every message the translation of the open
// sources would show, on the file and line where it arises. Each open
// document is translated in memory as the top file, unless a top source of
// the workspace or another open document includes it; nothing is written
// to disk. The sources are analysed one at a time, the one holding the
// document changed last first, so that its diagnostics go out before the
// other open sources are analysed and a message that arrives meanwhile
// waits for one analysis at most.
#pragma once

#include <map>
#include <vector>

#include "lsp/dispatch.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

class DiagnosticsPublisher {
 public:
  // One step: analyses at most one source that is behind its files' texts
  // and appends the notifications of the files whose messages are known
  // and changed since they were last sent, each with the version of the
  // open document. Whether sources are left to analyse.
  bool Step(Workspace& ws, std::vector<json>& out);

 private:
  std::map<Str, json> published_;  // per file: the diagnostics last sent
};

// One message of `project` as a diagnostic.
json DiagnosticJson(Workspace& ws, const Project& project, const TranslationMessage& message);
// The diagnostics of `project`'s messages in `path`, each once.
json FileDiagnostics(Workspace& ws, Project& project, StrView path);

}  // namespace qblx::lsp
