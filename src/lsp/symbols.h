// workspace/symbol: over every file the server has seen, the classes and
// their methods (from the class model) and what the declaration index holds
// with a symbol kind of the outline (lsp/outline.h), fields left out;
// matched by the letters of the query in order and ranked by
// lsp/symbol_match.h: exact, prefix, word starts, then any; shorter names
// first; at most kMaxWorkspaceSymbols.
#pragma once

#include <vector>

#include "lsp/outline.h"
#include "lsp/protocol.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

inline constexpr size_t kMaxWorkspaceSymbols = 100;

std::vector<SymbolInformation> WorkspaceSymbols(Workspace& ws, const SymbolQuery& request);

}  // namespace qblx::lsp
