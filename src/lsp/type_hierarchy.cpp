/*
 * Serves the type hierarchy from the class model. Prepare turns the class at a position into one
 * item. Supertypes and subtypes take that item back, find its class again by name and path, and
 * read ancestor lines from it. The parent is the second entry of the class's own line. A child is
 * any class whose line has the item's class as its second entry.
 */
#include "lsp/type_hierarchy.h"

#include <algorithm>

#include "foundation/class_model.h"
#include "lsp/hierarchy_items.h"
#include "lsp/resolve.h"

namespace qblx::lsp {

std::optional<std::vector<HierarchyItem>> PrepareTypeHierarchy(Workspace& ws,
                                                               const PositionRequest& request) {
  const std::optional<ClassFound> found = ClassAt(ws, request.path, request.position);
  if (!found) return std::nullopt;
  return std::vector<HierarchyItem>{ClassItem(ws, *found->project, *found->entry)};
}

std::optional<std::vector<HierarchyItem>> Supertypes(Workspace& ws, const HierarchyRequest& request) {
  const HierarchyTarget& target = request.target;
  if (target.kind != HierarchyTarget::Kind::Class) return std::nullopt;
  // Supertypes looks only in the project that contains the item's file.
  const Project& project = ProjectContaining(ws, target.path);
  if (!project.model) return std::nullopt;
  const RunContext& model = project.model->ctx;
  const ClassEntry* entry = ClassNamed(ws, model, target.name, target.path);
  if (!entry) return std::nullopt;
  std::vector<HierarchyItem> items;
  const std::vector<const ClassEntry*> line = AncestorLine(model, *entry);
  // line[1] is taken as the direct parent. With fewer than two entries the answer is an empty
  // list, which is not the same as nothing, the answer for an unknown class.
  if (line.size() > 1) items.push_back(ClassItem(ws, project, *line[1]));
  return items;
}

std::optional<std::vector<HierarchyItem>> Subtypes(Workspace& ws, const HierarchyRequest& request) {
  const HierarchyTarget& target = request.target;
  if (target.kind != HierarchyTarget::Kind::Class) return std::nullopt;
  std::vector<HierarchyItem> items;
  std::vector<const ClassEntry*> listed;
  // Set when any project still has the class declared in the item's own file; without that the
  // answer is nothing rather than an empty list.
  bool known = false;
  for (Project* project : WorkspaceProjects(ws, target.path)) {
    if (!project->model) continue;
    const RunContext& model = project->model->ctx;
    const ClassEntry* entry = ClassNamed(ws, model, target.name, target.path);
    // The class must be declared in the item's file, so a class of the same name declared
    // elsewhere is not taken for it.
    if (!entry || !ws.SamePath(entry->DeclarationFile, target.path)) continue;
    known = true;
    for (const ClassEntry& child : model.ClassEntries) {
      const std::vector<const ClassEntry*> line = AncestorLine(model, child);
      if (line.size() < 2 || !SameClass(ws, *line[1], *entry)) continue;
      // A child met in several projects, such as through a shared include, is listed once, under
      // the first project it was met in.
      if (std::any_of(listed.begin(), listed.end(),
                      [&](const ClassEntry* seen) { return SameClass(ws, *seen, child); }))
        continue;
      listed.push_back(&child);
      items.push_back(ClassItem(ws, *project, child));
    }
  }
  if (!known) return std::nullopt;
  return items;
}

}  // namespace qblx::lsp
