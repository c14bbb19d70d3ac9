// The program model of the test runtime: types, structures, prototypes,
// procedures and variables as the checker resolves them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace qblx::pbrun {

// An error with its place: a refusal while checking, or a stop while running.
struct PbError {
  int file = 0;
  int line = 0;
  std::string text;
};

// How a value is held in memory.
enum class Bt : uint8_t { None, B, A, C, W, U, L, I, Q, F, D, S, Struct };
// What an expression gives.
enum class Et : uint8_t { Int, Float, Str, None };

struct Type {
  Bt bt = Bt::I;
  int sid = -1;    // structure (of a structure value or the target of a pointer)
  int proto = -1;  // prototype of a callable field or variable
  bool ptr = false;
  uint32_t fixed = 0;  // a fixed string (.s{n}): its n characters are held in place
};

size_t BasicSize(Bt bt);
inline Et EtOf(Bt bt) {
  return bt == Bt::S ? Et::Str : (bt == Bt::F || bt == Bt::D) ? Et::Float : Et::Int;
}

// Variables, fields and parameters are plain values or containers.
enum class Kind : uint8_t { Scalar, List, Array, Map };

struct Expr;

struct Field {
  std::string name;  // lower case
  Type type;
  Kind kind = Kind::Scalar;
  size_t offset = 0;
  int64_t count = -1;  // static array [count]; -1 for none
  int dims = 0;        // array: number of dimensions
  std::vector<int64_t> dimSizes;  // array: initial sizes
};

struct StructDef {
  std::string name;
  std::vector<Field> fields;
  size_t size = 0;
  bool dynamic = false;  // holds strings, lists, arrays or maps
  bool isInterface = false;      // an Interface: its methods are `methods`
  std::vector<int> methods;      // prototypes of an interface's methods, in order
  std::vector<std::string> methodNames;  // lower case
};

struct Param {
  std::string name;
  Type type;
  Kind kind = Kind::Scalar;
  Expr* defaultValue = nullptr;
};

struct Signature {
  std::vector<Param> params;
  Bt ret = Bt::I;
  size_t Required() const {
    size_t n = 0;
    for (const Param& p : params)
      if (!p.defaultValue) ++n;
    return n;
  }
};

struct ProtoDef {
  std::string name;
  Signature sig;
};

struct Stmt;
struct VarInfo;

struct ProcDef {
  std::string name;
  Signature sig;
  bool defined = false;
  int declFile = 0, declLine = 0;
  int firstUseFile = -1, firstUseLine = 0;
  std::vector<Stmt*> body;
  std::vector<VarInfo*> params;   // in order
  std::vector<VarInfo*> locals;   // every frame variable, params included
  size_t frameSize = 0;
};

enum class Storage : uint8_t { Global, Frame };

struct VarInfo {
  std::string name;  // lower case, with "*" of a pointer
  Type type;
  Kind kind = Kind::Scalar;
  Storage storage = Storage::Global;
  size_t offset = 0;
  int dims = 0;
  bool isParam = false;
};

}  // namespace qblx::pbrun
