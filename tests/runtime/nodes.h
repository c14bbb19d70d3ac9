// The node kinds of the checked program.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "runtime/ast.h"

namespace qblx::pbrun {

// A float value as Debug shows it, and as "+" joins it to a string.
std::string FloatText(const Expr& e, double v);
std::string JoinedFloatText(const Expr& e, double v);
// Whether a float expression has single precision (.f) only.
bool IsSingle(const Expr& e);

struct IntLit : Expr {
  int64_t v;
  explicit IntLit(int64_t value) : v(value) { et = Et::Int; }
  int64_t I(Machine&) override { return v; }
  bool IsConst() const override { return true; }
};
struct FloatLit : Expr {
  double v;
  explicit FloatLit(double value) : v(value) { et = Et::Float; }
  double D(Machine&) override { return v; }
  bool IsConst() const override { return true; }
};
struct StrLit : Expr {
  std::string v;
  explicit StrLit(std::string value) : v(std::move(value)) { et = Et::Str; }
  std::string S(Machine&) override { return v; }
  bool IsConst() const override { return true; }
};

struct Unary : Expr {
  char op;  // '-', '~', 'n' (Not)
  Expr* a;
  Unary(char o, Expr* x) : op(o), a(x) { et = o == 'n' ? Et::Int : x->et; }
  int64_t I(Machine& m) override;
  double D(Machine& m) override;
  bool IsConst() const override { return a->IsConst(); }
};

// + - * / % & | ! << >> on numbers; et says integer or float arithmetic.
struct Arith : Expr {
  std::string op;
  Expr *a, *b;
  Arith(std::string o, Expr* x, Expr* y, Et type) : op(std::move(o)), a(x), b(y) { et = type; }
  int64_t I(Machine& m) override;
  double D(Machine& m) override;
  bool IsConst() const override { return a->IsConst() && b->IsConst(); }
};

struct Concat : Expr {
  Expr *a, *b;
  Concat(Expr* x, Expr* y) : a(x), b(y) { et = Et::Str; }
  std::string S(Machine& m) override;
  bool IsConst() const override { return a->IsConst() && b->IsConst(); }
};

struct Compare : Expr {
  std::string op;
  Expr *a, *b;
  Et mode;
  Compare(std::string o, Expr* x, Expr* y, Et md) : op(std::move(o)), a(x), b(y), mode(md) {}
  int64_t I(Machine& m) override;
  bool IsConst() const override { return a->IsConst() && b->IsConst(); }
};

struct Logic : Expr {
  char op;  // '&' And, '|' Or, '^' XOr
  Expr *a, *b;
  Logic(char o, Expr* x, Expr* y) : op(o), a(x), b(y) {}
  int64_t I(Machine& m) override;
  bool IsConst() const override { return a->IsConst() && b->IsConst(); }
};

struct CallProc : Expr {
  ProcDef* proc;
  std::vector<Expr*> args;
  CallProc(ProcDef* p, std::vector<Expr*> a) : proc(p), args(std::move(a)) { et = EtOf(p->sig.ret); }
  int64_t I(Machine& m) override;
  double D(Machine& m) override;
  std::string S(Machine& m) override;
};

// A call through a prototype-typed value: a field or a variable. The
// prototype is kept by its number: the table of prototypes grows while the
// program is read, and its signature is looked up when the call runs.
struct CallPtr : Expr {
  Expr* target;
  int protoId;
  Bt ret;
  std::vector<Expr*> args;
  CallPtr(Expr* t, int id, Bt r, std::vector<Expr*> a) : target(t), protoId(id), ret(r), args(std::move(a)) {
    et = EtOf(r);
  }
  int64_t I(Machine& m) override;
  double D(Machine& m) override;
  std::string S(Machine& m) override;
};

// Runs `proc` with the arguments given (containers as places); the result is
// left in m.retI / retD / retS.
void Invoke(Machine& m, ProcDef& proc, const Signature& sig, const std::vector<Expr*>& args);

// @place; of a string, the address of its characters.
struct AddrOf : Expr {
  Place* p;
  explicit AddrOf(Place* place) : p(place) {}
  int64_t I(Machine& m) override {
    if (p->type.bt == Bt::S && !p->type.ptr && !p->type.fixed && p->kind == Kind::Scalar)
      return int64_t(m.StringAddress(p->Addr(m)));
    return int64_t(p->Addr(m));
  }
};
// @"text": the characters of a literal string, in a block of their own.
struct TextAddr : Expr {
  std::string text;
  explicit TextAddr(std::string t) : text(std::move(t)) {}
  int64_t I(Machine& m) override;
};
struct ProcAddr : Expr {
  int64_t v;
  explicit ProcAddr(int64_t value) : v(value) {}
  int64_t I(Machine&) override { return v; }
  bool IsConst() const override { return true; }
};

struct VarPlace : Place {
  VarInfo* var;
  explicit VarPlace(VarInfo* v) : var(v) {
    type = v->type;
    kind = v->kind;
    et = EtOf(type.bt);
    sid = type.sid;
    proto = type.proto;
  }
  uint64_t Addr(Machine& m) override {
    return var->storage == Storage::Global ? Machine::kGlobals + var->offset
                                           : m.frames[size_t(m.depth)] + var->offset;
  }
};

// base\field, base\field[index]: base is a pointer value or a structure place.
struct FieldPlace : Place {
  Expr* base;
  bool basePtr;
  size_t offset;
  Expr* index = nullptr;
  int64_t count = -1;
  size_t elemSize = 0;
  FieldPlace(Expr* b, bool ptr, const Field& f) : base(b), basePtr(ptr), offset(f.offset) {
    type = f.type;
    kind = f.kind;
    et = EtOf(type.bt);
    sid = type.sid;
    proto = type.proto;
    count = f.count;
  }
  uint64_t Addr(Machine& m) override;
};

struct ArrayElem : Place {
  Place* slot;
  std::vector<Expr*> idx;
  ArrayElem(Place* s, std::vector<Expr*> i) : slot(s), idx(std::move(i)) { TypeOfElements(*s); }
  uint64_t Addr(Machine& m) override;
};

struct ListElem : Place {
  Place* slot;
  explicit ListElem(Place* s) : slot(s) { TypeOfElements(*s); }
  uint64_t Addr(Machine& m) override;
};

struct MapElem : Place {
  Place* slot;
  Expr* key;  // null: the current element
  MapElem(Place* s, Expr* k) : slot(s), key(k) { TypeOfElements(*s); }
  uint64_t Addr(Machine& m) override;
};

// A built-in function; its number and arguments as the checker found them.
struct BuiltinCall : Expr {
  int id;
  std::vector<Expr*> args;
  Type type;  // the structure or type argument of SizeOf and friends
  int64_t n = 0;
  BuiltinCall(int i, std::vector<Expr*> a) : id(i), args(std::move(a)) {}
  int64_t I(Machine& m) override;
  double D(Machine& m) override;
  std::string S(Machine& m) override;
  bool IsConst() const override;
};

// ---- statements

struct ExprStmt : Stmt {
  Expr* e;
  explicit ExprStmt(Expr* x) : e(x) {}
  Flow Run(Machine& m) override;
};
struct Assign : Stmt {
  Place* p;
  Expr* v;
  Assign(Place* place, Expr* value) : p(place), v(value) {}
  Flow Run(Machine& m) override;
};
struct IfStmt : Stmt {
  std::vector<std::pair<Expr*, Block>> branches;
  Block otherwise;
  Flow Run(Machine& m) override;
};
struct SelectStmt : Stmt {
  struct Case {
    std::vector<std::pair<Expr*, Expr*>> values;  // value, or range with its end
    Block body;
  };
  Expr* v = nullptr;
  std::vector<Case> cases;
  Block otherwise;
  Flow Run(Machine& m) override;
};
struct ForStmt : Stmt {
  Place* var = nullptr;
  Expr *from = nullptr, *to = nullptr, *step = nullptr;
  Block body;
  Flow Run(Machine& m) override;
};
struct ForEachStmt : Stmt {
  Place* slot = nullptr;
  Block body;
  Flow Run(Machine& m) override;
};
struct WhileStmt : Stmt {
  Expr* cond = nullptr;
  Block body;
  Flow Run(Machine& m) override;
};
struct RepeatStmt : Stmt {
  Expr* until = nullptr;  // null: ForEver
  Block body;
  Flow Run(Machine& m) override;
};
struct BreakStmt : Stmt {
  int levels = 1;
  bool cont = false;
  Flow Run(Machine& m) override;
};
struct ReturnStmt : Stmt {
  Expr* v = nullptr;
  Bt ret = Bt::I;
  Flow Run(Machine& m) override;
};
struct DebugStmt : Stmt {
  Expr* v = nullptr;
  Flow Run(Machine& m) override;
};
struct NewContainerStmt : Stmt {
  Place* slot = nullptr;
  Flow Run(Machine& m) override;
};
struct DimStmt : Stmt {
  Place* slot = nullptr;
  std::vector<Expr*> dims;
  bool redim = false;
  Flow Run(Machine& m) override;
};
struct EndStmt : Stmt {
  Flow Run(Machine&) override { return Flow::End; }
};
// Fresh containers for a structured variable as its declaration runs.
struct InitStmt : Stmt {
  Place* p = nullptr;
  Flow Run(Machine& m) override;
};

}  // namespace qblx::pbrun
