/*
 * Answers implementation requests by finding the class or method at the position, then walking
 * every class that descends from the relevant class across the workspace's projects.
 * ForEachDescendant finds the top class again in each project by qualified name and declaration
 * file, and reports a class seen through several projects only once. For a class the answer is the
 * descendants' declarations. For a method it is the non-private methods of the same name that
 * those descendants declare. A position that TargetAt does not resolve may still be a Method line
 * of a module's block of bodies, which MethodBodyAt finds.
 */
#include "lsp/implementation.h"

#include <algorithm>

#include "foundation/class_model.h"
#include "lsp/hierarchy_items.h"
#include "lsp/resolve.h"
#include "lsp/symbol_target.h"

namespace qblx::lsp {
namespace {

Location At(const Declaration& declaration) {
  return Location{declaration.path,
                  LineRange{declaration.line, int64_t(declaration.start), int64_t(declaration.end)}};
}

// Every class below `top` across the workspace, each once, with the
// project it was found in: `visit(project, entry)`.
template <typename Visit>
void ForEachDescendant(Workspace& ws, StrView path, const ClassEntry& top, Visit&& visit) {
  const Str name = QualifiedClassName(top);
  const Str file = top.DeclarationFile;
  std::vector<const ClassEntry*> seen;
  for (Project* project : WorkspaceProjects(ws, path)) {
    if (!project->model) continue;
    const RunContext& model = project->model->ctx;
    const ClassEntry* there = ClassNamed(ws, model, name, file);
    // A class of the same name declared in another file is a different class, so that project
    // contributes nothing.
    if (!there || !ws.SamePath(there->DeclarationFile, file)) continue;
    for (const ClassEntry& entry : model.ClassEntries) {
      if (!DescendsFrom(ws, model, entry, *there)) continue;
      // Each project keeps its own records, so one class can appear once per project; SameClass
      // compares qualified name and file. WorkspaceProjects lists the request's project first, so
      // its record is the one visited.
      if (std::any_of(seen.begin(), seen.end(),
                      [&](const ClassEntry* other) { return SameClass(ws, *other, entry); }))
        continue;
      seen.push_back(&entry);
      visit(*project, entry);
    }
  }
}

}  // namespace

std::optional<std::vector<Location>> Implementations(Workspace& ws, const PositionRequest& request) {
  std::optional<SymbolTarget> target = TargetAt(ws, request.path, request.position, false);
  if (!target) {
    // The Method line of a module's block of bodies.
    const MethodBody body = MethodBodyAt(ws, request.path, request.position);
    const ClassEntry* owner =
        body.record ? FindClass(body.project->model->ctx, body.record->Owner) : nullptr;
    // No record, or an owner the model lacks, answers null rather than an empty list.
    if (!owner) return std::nullopt;
    target.emplace();
    target->kind = SymbolTarget::Kind::Member;
    target->name = body.record->Name;
    target->record = body.record;
    target->memberClass = QualifiedClassName(*owner);
  }
  std::vector<Location> out;
  if (target->kind == SymbolTarget::Kind::Class) {
    const std::optional<ClassFound> found = ClassAt(ws, request.path, request.position);
    if (!found) return std::nullopt;
    ForEachDescendant(ws, request.path, *found->entry, [&](Project& project, const ClassEntry& entry) {
      if (const auto declaration = FindClassDeclaration(ws, project, QualifiedClassName(entry)))
        out.push_back(At(*declaration));
    });
    return out;
  }
  // Attributes, procedures and any other kind of target answer null; only method-like members go
  // on.
  if (target->kind != SymbolTarget::Kind::Member || !IsMethodLike(target->record->Kind))
    return std::nullopt;
  // The class the method is asked about: the call's class, or the declaring one.
  Project& origin = ProjectContaining(ws, request.path);
  if (!origin.model) return std::nullopt;
  // Searching below this class rather than below the method's owner limits a call to the overrides
  // reachable from the call's class.
  const ClassEntry* from = FindClass(origin.model->ctx, target->memberClass);
  if (!from) return std::nullopt;
  ForEachDescendant(ws, request.path, *from, [&](Project& project, const ClassEntry& entry) {
    // Only members of kind Method are listed, so an abstract redeclaration below is not. A private
    // method belongs to its own class alone and overrides nothing.
    for (const MemberEntry& member : entry.Members)
      if (member.Kind == MemberKind::Method && member.Prefix != HiddenPrefix::Private &&
          SameText(member.Name, target->name))
        if (const auto declaration = FindMemberDeclaration(ws, project, member))
          out.push_back(At(*declaration));
  });
  return out;
}

}  // namespace qblx::lsp
