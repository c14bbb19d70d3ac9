// Completion of the names of the declaration index: the fields behind the
// backslash of a structure-typed value (fields of fields, list, map and
// array elements, pointers), the constants behind "#", the items a module
// declares behind "Module::", and the variables in scope, procedures and
// macros where an expression or statement starts. Each item's detail is its
// declaration and its documentation the comment block above it.
#pragma once

#include "lsp/protocol.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

enum class NameSpot {
  Field,       // `before` ends in "\" plus the part of a name written
  Constant,    // behind "#"
  ModuleItem,  // behind "Module::"
  Expression,  // a word begun where an expression or statement starts
};

// The items for the word begun at `column` of `before` (the cursor's line
// up to the cursor) on line `line` of `path`.
CompletionAnswer DeclaredItems(Workspace& ws, StrView path, int64_t line, StrView before,
                               size_t column, NameSpot spot);

// Where the word begun at `column` stands, when it is behind "\" of a
// value, "#" or "Module::"; nothing otherwise.
std::optional<NameSpot> SpotBefore(StrView before, size_t column);

}  // namespace qblx::lsp
