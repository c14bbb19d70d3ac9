// The checked program as a tree of expressions and statements; each node
// evaluates or runs itself on a Machine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/machine.h"
#include "runtime/model.h"

namespace qblx::pbrun {

struct Node {
  virtual ~Node() = default;
};

struct Expr : Node {
  Et et = Et::Int;
  int sid = -1;    // structure reached with "\" from this expression
  int proto = -1;  // prototype of a callable value
  virtual int64_t I(Machine& m);
  virtual double D(Machine& m);
  virtual std::string S(Machine& m);
  virtual bool IsPlace() const { return false; }
  virtual bool IsConst() const { return false; }
};

// Something with an address: a variable, a field, an element.
struct Place : Expr {
  Type type;
  Kind kind = Kind::Scalar;
  virtual uint64_t Addr(Machine& m) = 0;
  bool IsPlace() const override { return true; }
  int64_t I(Machine& m) override;
  double D(Machine& m) override;
  std::string S(Machine& m) override;
  void Store(Machine& m, Expr& value);
  // Takes the element type of a list, array or map place.
  void TypeOfElements(const Place& slot) {
    type = slot.type;
    et = EtOf(type.bt);
    sid = type.sid;
    proto = type.proto;
  }
};

struct Stmt : Node {
  int file = 0, line = 0;
  virtual Flow Run(Machine& m) = 0;
};

using Block = std::vector<Stmt*>;
Flow RunBlock(Machine& m, const Block& block);
// Runs a block from its statement `start` on.
Flow RunBlockFrom(Machine& m, const Block& block, size_t start);

struct Program {
  std::vector<std::string> files;
  std::vector<StructDef> structs;
  std::vector<ProtoDef> protos;
  std::vector<std::unique_ptr<ProcDef>> procs;
  std::vector<std::unique_ptr<VarInfo>> vars;
  std::vector<VarInfo*> globalsToInit;  // structured globals
  Block main;
  size_t globalSize = 0;
  std::vector<uint8_t> data;          // the DataSections' bytes
  std::vector<size_t> dataAddresses;  // offsets of ?Label values: offsets in `data` until run
  std::vector<std::unique_ptr<Node>> nodes;

  template <class T, class... A>
  T* Make(A&&... args) {
    auto node = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = node.get();
    nodes.push_back(std::move(node));
    return raw;
  }
};

}  // namespace qblx::pbrun
