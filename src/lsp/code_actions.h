// textDocument/codeAction: quick fixes for the diagnostics the editor hands
// back. A class name not found offers the nearest class names of the
// project, an unknown member the nearest member the class checks name, each
// as an edit of the name where it stands.
#pragma once

#include <vector>

#include "text/text.h"
#include "lsp/protocol.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

std::vector<CodeAction> CodeActions(Workspace& ws, const CodeActionRequest& request);

// The names of `candidates` nearest to `name` (fewest single-character
// edits, letter case ignored, ties in the candidates' order), at most
// `limit`, and none further than about a third of the name's length.
std::vector<Str> NearestNames(StrView name, const std::vector<Str>& candidates, size_t limit);

}  // namespace qblx::lsp
