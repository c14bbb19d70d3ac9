// textDocument/definition and textDocument/hover for what TargetAt finds: a
// class name, a member (behind a backslash, through "Parent\", or on its own
// declaration) and an object variable (its class): the declaring file and
// line, and the row text the viewer shows for it.
#pragma once

#include "lsp/dispatch.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

json Definition(Workspace& ws, const json& params);
json Hover(Workspace& ws, const json& params);

}  // namespace qblx::lsp
