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
std::optional<Found> DeclarationAt(Workspace& ws, const PositionRequest& request) {
  std::optional<SymbolTarget> target = TargetAt(ws, request.path, request.position, false);
  if (!target) return std::nullopt;
  Project& project = ProjectContaining(ws, request.path);
  std::optional<Declaration> declaration =
      target->kind == SymbolTarget::Kind::Member
          ? FindMemberDeclaration(ws, project, *target->record)
          : FindClassDeclaration(ws, project, target->className);
  if (!declaration) return std::nullopt;
  return Found{std::move(*target), std::move(*declaration)};
}

}  // namespace

std::optional<Location> Definition(Workspace& ws, const PositionRequest& request) {
  const std::optional<Found> found = DeclarationAt(ws, request);
  if (!found) return std::nullopt;
  const Declaration& d = found->declaration;
  return Location{d.path, LineRange{d.line, int64_t(d.start), int64_t(d.end)}};
}

std::optional<HoverAnswer> Hover(Workspace& ws, const PositionRequest& request) {
  const std::optional<Found> found = DeclarationAt(ws, request);
  if (!found) return std::nullopt;
  const WordSpan& span = found->target.span;
  Str text = found->declaration.rowText;
  if (found->target.kind == SymbolTarget::Kind::Object)
    text = found->target.name + u"." + found->target.className + u"\n" + text;
  return HoverAnswer{text, LineRange{request.position.line, int64_t(span.start), int64_t(span.end)}};
}

}  // namespace qblx::lsp
