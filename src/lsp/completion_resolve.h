// completionItem/resolve: an item's documentation, asked for when the editor
// shows the item. It is the hover of the item's target, as hover answers on
// the target's declaration (a built-in function's hover text for one of
// those), so that both always tell the same.
#pragma once

#include "lsp/protocol.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

CompletionResolveAnswer ResolveCompletion(Workspace& ws, const CompletionResolveRequest& request);

}  // namespace qblx::lsp
