// The procedures a source declares, as the class viewer lists them and the
// language server's symbols show them.
#pragma once

#include <cstdint>
#include <vector>

#include "text/text.h"

namespace qblx {

struct RunContext;

struct ProcedureEntry {
  Str Name;
  Str ReturnType;   // "." + type word, or ""
  Str Parameters;   // the header's parameter tokens as written
  int64_t LineRef = -1;
  Str DeclarationFile = {};      // the file that declares it
  int64_t DeclarationLine = -1;  // the index of its Procedure line there
};

// Appends the procedures of ctx.SourceLines (lines of kind 1 skipped) to
// `procedures`. Procedures of the top file (level 1) remember their line.
void CollectProcedures(RunContext& ctx, int level, std::vector<ProcedureEntry>& procedures);

}  // namespace qblx
