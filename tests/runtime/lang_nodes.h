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

// ---- labels, Goto, Gosub and Return

struct LabelStmt : Stmt {
  int id = -1;
  Flow Run(Machine&) override { return Flow::Normal; }
};

// The index of the label `id` in `block`; block.size() when it isn't there.
size_t LabelIndex(const Block& block, int id);

struct GotoStmt : Stmt {
  int id = -1;
  Flow Run(Machine& m) override;
};

// Runs the code after a label of the main code's (or procedure's) outermost
// block up to its Return.
struct GosubStmt : Stmt {
  int id = -1;
  const Block* block = nullptr;
  Flow Run(Machine& m) override;
};

struct SubReturnStmt : Stmt {
  Flow Run(Machine& m) override;
};

// ---- data sections

// Places the DataSections' bytes in memory before the program runs.
void LoadDataSection(Machine& m);

// Read: the next value of the data, of the type given.
struct ReadStmt : Stmt {
  Place* p = nullptr;
  Bt bt = Bt::I;
  Flow Run(Machine& m) override;
};

struct RestoreStmt : Stmt {
  uint64_t offset = 0;
  Flow Run(Machine& m) override;
};

// ?Label: the address of a label of a DataSection.
struct DataAddr : Expr {
  uint64_t offset = 0;
  int64_t I(Machine& m) override;
};

// ---- interfaces

// A value computed once and handed on as an argument.
struct ValueSlot : Expr {
  int64_t v = 0;
  int64_t I(Machine&) override { return v; }
};

// object\Method(args): the method's procedure is read from the object's
// table of methods, whose address is the object's first value.
struct CallMethod : Expr {
  Expr* object;
  size_t index;
  Signature sig;  // the method's, with the object as its first parameter
  ValueSlot* self;
  std::vector<Expr*> args;  // self first
  CallMethod(Expr* o, size_t i, Signature s, ValueSlot* v, std::vector<Expr*> a)
      : object(o), index(i), sig(std::move(s)), self(v), args(std::move(a)) {
    et = EtOf(sig.ret);
  }
  int64_t I(Machine& m) override;
  double D(Machine& m) override;
  std::string S(Machine& m) override;

 private:
  ProcDef& Target(Machine& m);
};

}  // namespace qblx::pbrun
