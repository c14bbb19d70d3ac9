// textDocument/documentSymbol (classes with their members as children,
// procedures at the top, ranges on the declaring lines) and workspace/symbol
// (classes and methods by name over every file the server has seen).
#pragma once

#include "lsp/dispatch.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

json DocumentSymbols(Workspace& ws, const json& params);
json WorkspaceSymbols(Workspace& ws, const json& params);

}  // namespace qblx::lsp
