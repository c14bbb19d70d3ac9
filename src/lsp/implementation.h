// textDocument/implementation: on a class, every class descending from it
// (all levels); on a method, at its declaration or at a call, the methods
// that override it in the classes below (below the call's class for a
// call); for an abstract method that is every implementation. Every source
// of the workspace counts, open or not. References list the same places
// among all the others; this lists the overrides apart.
#pragma once

#include <optional>
#include <vector>

#include "lsp/protocol.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

// Nothing when the position names no class or method.
std::optional<std::vector<Location>> Implementations(Workspace& ws, const PositionRequest& request);

}  // namespace qblx::lsp
