// textDocument/references and textDocument/documentHighlight: every place
// of the project's files that names the class or member at the position
// (a method's overrides and the methods it overrides included), and those
// of the document itself.
#pragma once

#include <optional>
#include <vector>

#include "lsp/protocol.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

// Nothing when the position names no class or member.
std::optional<std::vector<Location>> References(Workspace& ws, const ReferencesRequest& request);
std::optional<std::vector<Highlight>> DocumentHighlights(Workspace& ws,
                                                         const PositionRequest& request);

}  // namespace qblx::lsp
