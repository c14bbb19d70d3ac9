// textDocument/signatureHelp inside a call: the parameters of Init inside
// "NewObject.Class(", and of the method called inside "*obj\Method(",
// "This\Method(", "Parent\Method(" and "\Method(" in a With block, the
// method resolved as the completion resolves the object before the
// backslash. The active parameter counts the commas of the call's own
// parentheses, among the tokens, so that commas in strings and in inner
// calls do not count.
#pragma once

#include <optional>

#include "lsp/protocol.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

std::optional<SignatureAnswer> SignatureHelp(Workspace& ws, const PositionRequest& request);

}  // namespace qblx::lsp
