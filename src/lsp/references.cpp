/*
 * Answers textDocument/references and textDocument/documentHighlight by resolving the symbol at
 * the position with TargetAt, then filtering the places PlacesOf lists for it. References keeps
 * places in every file and drops declarations unless the request asks for them; highlights keep
 * only places in the requesting document and pass on whether each one is a declaration.
 */
#include "lsp/references.h"

#include "lsp/symbol_target.h"

namespace qblx::lsp {
namespace {

// The end is start plus length on the same line; for example, start 10 and length 6 give 10-16.
LineRange Range(const NamePlace& place) {
  return LineRange{place.line, int64_t(place.start), int64_t(place.start + place.length)};
}

}  // namespace

std::optional<std::vector<Location>> References(Workspace& ws, const ReferencesRequest& request) {
  const std::optional<SymbolTarget> target = TargetAt(ws, request.path, request.position, false);
  // A target of kind Object, like no target at all, gives a null result rather than an empty list.
  if (!target || target->kind == SymbolTarget::Kind::Object) return std::nullopt;
  std::vector<Location> locations;
  for (const NamePlace& place : PlacesOf(ws, request.path, *target))
    if (request.includeDeclaration || !place.declaration)
      locations.push_back(Location{place.path, Range(place)});
  return locations;
}

std::optional<std::vector<Highlight>> DocumentHighlights(Workspace& ws,
                                                         const PositionRequest& request) {
  const std::optional<SymbolTarget> target = TargetAt(ws, request.path, request.position, false);
  if (!target || target->kind == SymbolTarget::Kind::Object) return std::nullopt;
  std::vector<Highlight> highlights;
  for (const NamePlace& place : PlacesOf(ws, request.path, *target))
    if (ws.SamePath(place.path, request.path))
      highlights.push_back(Highlight{Range(place), place.declaration});
  return highlights;
}

}  // namespace qblx::lsp
