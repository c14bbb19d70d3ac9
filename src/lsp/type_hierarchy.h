// textDocument/prepareTypeHierarchy on a class name (its Class line, its
// Extends, a type after "." or NewObject), then typeHierarchy/supertypes
// (the parent) and typeHierarchy/subtypes (the classes extending it, in
// every source of the workspace, open or not).
#pragma once

#include <optional>
#include <vector>

#include "lsp/protocol.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

// Nothing when the position names no class.
std::optional<std::vector<HierarchyItem>> PrepareTypeHierarchy(Workspace& ws,
                                                               const PositionRequest& request);
// Nothing when the item's class is no longer known.
std::optional<std::vector<HierarchyItem>> Supertypes(Workspace& ws, const HierarchyRequest& request);
std::optional<std::vector<HierarchyItem>> Subtypes(Workspace& ws, const HierarchyRequest& request);

}  // namespace qblx::lsp
