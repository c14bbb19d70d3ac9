// textDocument/prepareCallHierarchy on a method (its declaration or a call
// behind "\") or a procedure (its Procedure line or a call), then
// callHierarchy/incomingCalls (each method or procedure that calls it, or a
// file for its main code, with the calls' ranges; every source of the
// workspace counts, open or not) and callHierarchy/outgoingCalls (the
// methods and procedures that its body calls).
//
// A call behind an object reaches a method when the object's class, or a
// class below it, holds that very method: a call through the abstract
// Shape\Area() is a call of Shape's Area, one through Circle\Area() of the
// Area that Circle has; Parent\Draw() reaches the parent's Draw alone.
#pragma once

#include <optional>
#include <vector>

#include "lsp/protocol.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

// Nothing when the position names no method or procedure.
std::optional<std::vector<HierarchyItem>> PrepareCallHierarchy(Workspace& ws,
                                                               const PositionRequest& request);
IncomingCalls IncomingCallsOf(Workspace& ws, const HierarchyRequest& request);
OutgoingCalls OutgoingCallsOf(Workspace& ws, const HierarchyRequest& request);

}  // namespace qblx::lsp
