#include "lsp/project_uses.h"

#include <iterator>

#include "foundation/run_context.h"

namespace qblx::lsp {

const std::vector<MemberUse>& ProjectUses(Workspace& ws, Project& project) {
  if (project.uses) return *project.uses;
  std::vector<MemberUse>& uses = project.uses.emplace();
  if (project.files.empty()) return uses;
  RunContext& model = project.model->ctx;
  uses = FindMemberUses(model, project.files.front(), 1);
  if (project.files.size() == 1) return uses;
  // The include files' lines in a context of their own that shares the
  // model's records, so that the uses point at the model's members. Each
  // is taken as a file of the depth of a direct include: the object
  // variables of the include files it includes are visible in it by name.
  RunContext scratch(model.platform, kViewerTitle);
  scratch.ClassEntries = model.ClassEntries;
  scratch.ObjectVariables = model.ObjectVariables;
  for (size_t k = 1; k < project.files.size(); ++k) {
    const auto index = ws.Index(project.files[k]);
    scratch.SourceLines = index->lines;
    scratch.lineTokens = LineTokenCache{};
    std::vector<MemberUse> found = FindMemberUses(scratch, project.files[k], 2);
    uses.insert(uses.end(), std::make_move_iterator(found.begin()),
                std::make_move_iterator(found.end()));
  }
  return uses;
}

const MemberUse* MemberUseAt(Workspace& ws, Project& project, StrView path, int64_t line,
                             int64_t character) {
  for (const MemberUse& use : ProjectUses(ws, project))
    if (use.reach != MemberReach::NewObject && use.line == line && use.column <= character &&
        character <= use.column + use.length && ws.SamePath(use.file, path))
      return &use;
  return nullptr;
}

}  // namespace qblx::lsp
