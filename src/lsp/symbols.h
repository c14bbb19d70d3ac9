// textDocument/documentSymbol (classes with their members as children,
// procedures at the top, ranges on the declaring lines) and workspace/symbol
// (classes and methods by name over every file the server has seen).
#pragma once

#include <vector>

#include "lsp/protocol.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

std::vector<DocumentSymbol> DocumentSymbols(Workspace& ws, const DocumentRequest& request);
std::vector<SymbolInformation> WorkspaceSymbols(Workspace& ws, const SymbolQuery& request);

}  // namespace qblx::lsp
