// The checker: reads the tokens of a whole program in one pass, as the
// compiler does, resolves every name and type, refuses what the language
// does not allow, and builds the Program to run.
#pragma once

#include <memory>
#include <string>

#include "runtime/ast.h"
#include "runtime/model.h"

namespace qblx::pbrun {

// Checks the program in `path`; throws PbError on the first refusal.
// `program.files` holds the file names met, also when it throws.
void ParseProgram(const std::string& path, Program& program);

}  // namespace qblx::pbrun
