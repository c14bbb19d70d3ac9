// textDocument/inlayHint: the parameter names at the arguments of calls to
// methods and prototypes ("*obj\Move(", "This\Move(", "\Move(" in a With
// block; the member as the project's member uses resolve it), to
// procedures and to "NewObject.Class(" (the parameters of the class's
// Init), within the requested lines. An argument that already says
// the name gets none: the name itself or a name ending in it ("w" for "w.d",
// "*shape" for "*shape.Shape", "*box\width" or "boxWidth" for "width"), nor
// does the one argument of a call whose name ends in its parameter's
// ("SetWidth(x)").
#pragma once

#include <vector>

#include "lsp/protocol.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

std::vector<InlayHint> InlayHints(Workspace& ws, const RangeRequest& request);

// Whether the argument `argument` (its text, blanks trimmed) already says
// the parameter name `parameter`.
bool ArgumentSaysParameter(StrView argument, StrView parameter);

}  // namespace qblx::lsp
