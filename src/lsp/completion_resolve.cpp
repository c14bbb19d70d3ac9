/*
 * Resolves an item's documentation as the hover of its target: built-in help text for a built-in
 * name, else the hover at its declaration.
 */
#include "lsp/completion_resolve.h"

#include "lsp/builtin_help.h"
#include "lsp/navigation.h"
#include "lsp/resolve.h"

namespace qblx::lsp {

CompletionResolveAnswer ResolveCompletion(Workspace& ws, const CompletionResolveRequest& request) {
  const CompletionTarget& target = request.target;
  // An unknown built-in name, like a target without a declaration, gives an empty answer.
  if (!target.builtin.empty()) {
    const BuiltinFunction* function = FindBuiltinFunction(target.builtin);
    if (!function) return {};
    return {HoverAnswer{BuiltinHoverText(*function), LineRange{}}};
  }
  if (!target.declaration) return {};
  const Location& place = *target.declaration;
  int64_t character = place.range.start;
  // A negative start column is resolved by finding the item's label on the declaring line; a line
  // outside the file or a missing word gives an empty answer.
  if (character < 0) {
    // The label's word on the declaring line.
    const SourceLineList& lines = *FileOf(ws, place.path).lines;
    if (place.range.line < 0 || size_t(place.range.line) >= lines.size()) return {};
    const size_t column = WordColumn(lines[size_t(place.range.line)].Text, request.label);
    if (column == Str::npos) return {};
    character = int64_t(column);
  }
  return {Hover(ws, PositionRequest{place.path, TextPosition{place.range.line, character}})};
}

}  // namespace qblx::lsp
