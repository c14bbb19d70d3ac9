// textDocument/completion and textDocument/signatureHelp: the members behind
// a backslash as the viewer's member list gives them, the class names behind
// "NewObject.", and the parameters of Init inside "NewObject.Class(".
#pragma once

#include "lsp/dispatch.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

json Completion(Workspace& ws, const json& params);
json SignatureHelp(Workspace& ws, const json& params);

}  // namespace qblx::lsp
