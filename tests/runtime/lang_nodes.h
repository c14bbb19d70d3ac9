// Statements and values of the later language constructs: Swap, copies of
// whole structures, data sections, labels with Goto and Gosub, and calls
// through interfaces.
#pragma once

#include <vector>

#include "runtime/ast.h"

namespace qblx::pbrun {

// Swap a, b: the two places of one type exchange their bytes.
struct SwapStmt : Stmt {
  Place *a = nullptr, *b = nullptr;
  Flow Run(Machine& m) override;
};

// a = b for two structures of one kind: a deep copy.
struct CopyStmt : Stmt {
  Place *to = nullptr, *from = nullptr;
  Flow Run(Machine& m) override;
};

}  // namespace qblx::pbrun
