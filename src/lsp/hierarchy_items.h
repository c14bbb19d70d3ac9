// The classes, methods and procedures that type hierarchy, implementation
// and call hierarchy show, as items that name them again in the follow-up
// requests, and the classes found across the workspace's projects.
#pragma once

#include <optional>
#include <vector>

#include "lsp/protocol.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

// The project of `path` first, then those of the workspace's top sources,
// each once.
std::vector<Project*> WorkspaceProjects(Workspace& ws, StrView path);

// The class of `model` named `qualified` ("Geo::Vec2", "Shape"): the one
// declared in `path` when there is one, else the first of that name.
const ClassEntry* ClassNamed(const Workspace& ws, const RunContext& model, StrView qualified,
                             StrView path);
// Whether two records (of any projects) name one class: the same qualified
// name declared in the same file.
bool SameClass(const Workspace& ws, const ClassEntry& a, const ClassEntry& b);
// Whether `entry` descends from `ancestor` (not being it), in `model`.
bool DescendsFrom(const Workspace& ws, const RunContext& model, const ClassEntry& entry,
                  const ClassEntry& ancestor);

// The class named at `position` of `path` (its Class line, Extends, a type
// after ".", NewObject), with the project it was found in.
struct ClassFound {
  Project* project = nullptr;
  const ClassEntry* entry = nullptr;
};
std::optional<ClassFound> ClassAt(Workspace& ws, StrView path, const TextPosition& position);

// The method whose body's Method line names it at `position` where the
// line is no declaration of the model's (a module's block of bodies).
struct MethodBody {
  Project* project = nullptr;
  const MemberEntry* record = nullptr;  // null when there is none
};
MethodBody MethodBodyAt(Workspace& ws, StrView path, const TextPosition& position);

HierarchyItem ClassItem(Workspace& ws, const Project& project, const ClassEntry& entry);
// A method or abstract method, declared by its owner; nothing for a record
// whose class the model lacks.
std::optional<HierarchyItem> MethodItem(Workspace& ws, const Project& project,
                                        const MemberEntry& record);
HierarchyItem ProcedureItem(Workspace& ws, const Project& project, const ProcedureEntry& procedure);
// A file's main code, for the calls outside every body.
HierarchyItem FileItem(StrView path);

// The method record that `target` (Kind::Method) names in `model`: the
// owner's own member; null when the model has no such class or member.
const MemberEntry* MethodOf(const Workspace& ws, const RunContext& model,
                            const HierarchyTarget& target);
// The procedure `target` (Kind::Procedure) names among `procedures`.
const ProcedureEntry* ProcedureOf(const Workspace& ws, const std::vector<ProcedureEntry>& procedures,
                                  const HierarchyTarget& target);

// Whether two items name the same thing.
bool SameTarget(const Workspace& ws, const HierarchyTarget& a, const HierarchyTarget& b);

}  // namespace qblx::lsp
