#include "lsp/navigation.h"

#include "foundation/class_model.h"
#include "lsp/resolve.h"
#include "lsp/symbol_target.h"

namespace qblx::lsp {
namespace {

struct Found {
  SymbolTarget target;
  Declaration declaration;
};

// The target at the position with its declaration: a member's own, the
// class of a class name or of an object variable.
std::optional<Found> DeclarationAt(Workspace& ws, const json& params) {
  const Str path = ws.DocumentPath(params);
  std::optional<SymbolTarget> target = TargetAt(ws, path, ReadPosition(params), false);
  if (!target) return std::nullopt;
  Project& project = ProjectContaining(ws, path);
  std::optional<Declaration> declaration =
      target->kind == SymbolTarget::Kind::Member
          ? FindMemberDeclaration(ws, project, *target->record)
          : FindClassDeclaration(ws, project, target->className);
  if (!declaration) return std::nullopt;
  return Found{std::move(*target), std::move(*declaration)};
}

}  // namespace

json Definition(Workspace& ws, const json& params) {
  const std::optional<Found> found = DeclarationAt(ws, params);
  if (!found) return nullptr;
  const Declaration& d = found->declaration;
  return json{{"uri", ws.UriOf(d.path)},
              {"range", RangeJson(d.line, int64_t(d.start), int64_t(d.end))}};
}

json Hover(Workspace& ws, const json& params) {
  const std::optional<Found> found = DeclarationAt(ws, params);
  if (!found) return nullptr;
  const TextPosition position = ReadPosition(params);
  const WordSpan& span = found->target.span;
  Str text = found->declaration.rowText;
  if (found->target.kind == SymbolTarget::Kind::Object)
    text = found->target.name + u"." + found->target.className + u"\n" + text;
  return json{{"contents", {{"kind", "plaintext"}, {"value", ToUtf8(text)}}},
              {"range", RangeJson(position.line, int64_t(span.start), int64_t(span.end))}};
}

}  // namespace qblx::lsp
