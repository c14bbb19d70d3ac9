// textDocument/completion: the members behind a backslash as the viewer's
// member list gives them (behind "Parent\\" its methods only), each with
// its declaration as detail, and behind "NewObject." the names of the
// classes that can be made (none with an abstract method left
// unimplemented); narrowed, ordered and written as calls by the ranking
// (completion_ranking.h).
#pragma once

#include "lsp/protocol.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

CompletionAnswer Completion(Workspace& ws, const PositionRequest& request);

}  // namespace qblx::lsp
