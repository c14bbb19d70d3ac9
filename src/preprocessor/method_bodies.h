// Method bodies and calls through objects: This becomes *This, hidden members
// get their prefix, calls pass the object, and Parent calls go to the
// inherited procedure.
#pragma once

#include <cstdint>

namespace qblx {

struct RunContext;

void WriteThisAsPointer(RunContext& ctx);
void RenameHiddenMembers(RunContext& ctx);
// `level` is the include depth of the file (1 for the top file).
void InsertObjectArguments(RunContext& ctx, int64_t level);
void TranslateParentCalls(RunContext& ctx);

}  // namespace qblx
