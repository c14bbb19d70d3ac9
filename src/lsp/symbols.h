// textDocument/documentSymbol (classes with their members as children,
// procedures at the top, ranges on the declaring lines) and workspace/symbol
// (classes, methods and procedures over every file the server has seen,
// matched by the letters of the query in order and ranked by
// lsp/symbol_match.h: exact, prefix, word starts, then any; shorter names
// first; at most kMaxWorkspaceSymbols).
#pragma once

#include <vector>

#include "lsp/protocol.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

inline constexpr size_t kMaxWorkspaceSymbols = 100;

std::vector<DocumentSymbol> DocumentSymbols(Workspace& ws, const DocumentRequest& request);
std::vector<SymbolInformation> WorkspaceSymbols(Workspace& ws, const SymbolQuery& request);

}  // namespace qblx::lsp
