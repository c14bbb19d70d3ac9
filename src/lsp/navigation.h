// textDocument/definition and textDocument/hover for what TargetAt finds: a
// class name, a member (behind a backslash, through "Parent\", or on its own
// declaration) and an object variable (its class): the declaring file and
// line, and the row text the viewer shows for it.
#pragma once

#include <optional>
#include <vector>

#include "lsp/protocol.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

std::optional<Location> Definition(Workspace& ws, const PositionRequest& request);
std::optional<HoverAnswer> Hover(Workspace& ws, const PositionRequest& request);
// textDocument/declaration: a procedure's Declare line, else the definition.
std::optional<Location> DeclarationOf(Workspace& ws, const PositionRequest& request);

}  // namespace qblx::lsp
