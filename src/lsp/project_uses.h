// The member uses of a project's files: the shared forward analysis
// (foundation/member_uses.h) run over the top source as the model holds it
// and over each include file as the editor holds it, against the model of
// the whole project. Found once per model and kept with it.
#pragma once

#include <vector>

#include "lsp/workspace.h"

namespace qblx::lsp {

const std::vector<MemberUse>& ProjectUses(Workspace& ws, Project& project);

// The use whose name covers `character` on `line` of `path`, or null. The
// class name of a "NewObject.Class(" is no member's use.
const MemberUse* MemberUseAt(Workspace& ws, Project& project, StrView path, int64_t line,
                             int64_t character);

}  // namespace qblx::lsp
