#include "lsp/references.h"

#include "lsp/protocol_kinds.h"
#include "lsp/symbol_target.h"

namespace qblx::lsp {
namespace {

json Range(const NamePlace& place) {
  return RangeJson(place.line, int64_t(place.start), int64_t(place.start + place.length));
}

}  // namespace

json References(Workspace& ws, const json& params) {
  const Str path = ws.DocumentPath(params);
  const std::optional<SymbolTarget> target = TargetAt(ws, path, ReadPosition(params), false);
  if (!target || target->kind == SymbolTarget::Kind::Object) return nullptr;
  bool declarations = true;
  if (const auto context = params.find("context"); context != params.end() && context->is_object())
    declarations = context->value("includeDeclaration", true);
  json locations = json::array();
  for (const NamePlace& place : PlacesOf(ws, path, *target))
    if (declarations || !place.declaration)
      locations.push_back(json{{"uri", ws.UriOf(place.path)}, {"range", Range(place)}});
  return locations;
}

json DocumentHighlights(Workspace& ws, const json& params) {
  const Str path = ws.DocumentPath(params);
  const std::optional<SymbolTarget> target = TargetAt(ws, path, ReadPosition(params), false);
  if (!target || target->kind == SymbolTarget::Kind::Object) return nullptr;
  json highlights = json::array();
  for (const NamePlace& place : PlacesOf(ws, path, *target))
    if (ws.SamePath(place.path, path))
      highlights.push_back(
          json{{"range", Range(place)}, {"kind", place.declaration ? highlight_kind::kWrite : highlight_kind::kText}});
  return highlights;
}

}  // namespace qblx::lsp
