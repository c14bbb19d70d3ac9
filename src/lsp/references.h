// textDocument/references and textDocument/documentHighlight: every place
// of the project's files that names the class or member at the position
// (a method's overrides and the methods it overrides included), and those
// of the document itself.
#pragma once

#include "lsp/dispatch.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

json References(Workspace& ws, const json& params);
json DocumentHighlights(Workspace& ws, const json& params);

}  // namespace qblx::lsp
