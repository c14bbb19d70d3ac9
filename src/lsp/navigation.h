// textDocument/definition and textDocument/hover for a class name, a member
// after a backslash and a method called through "Parent\": the declaring
// file and line, and the row text the viewer shows for it.
#pragma once

#include "lsp/dispatch.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

json Definition(Workspace& ws, const json& params);
json Hover(Workspace& ws, const json& params);

}  // namespace qblx::lsp
