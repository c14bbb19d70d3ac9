// Where a class is named in a line's tokens: after "Class" (its
// declaration), after "Extends", and after "." (the type of a variable, a
// parameter, an attribute or a method's result, and "NewObject.Class").
#pragma once

#include <vector>

#include "foundation/run_context.h"
#include "lsp/line_tokens.h"

namespace qblx::lsp {

enum class ClassNaming { None, Declaration, Use };

// Whether token `i` of `tokens` names a class: a declaration whatever its
// name, a use only when `model` knows a class of that name.
ClassNaming ClassNameAt(const std::vector<PlacedToken>& tokens, size_t i, const RunContext& model);

}  // namespace qblx::lsp
