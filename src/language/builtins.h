// PureBasic's built-in library: every function with its parameters (their
// types, which are optional) and its result, every built-in constant and
// structure, each with the library it belongs to. The data is the table in
// builtin_table.cpp, written by scripts/update-builtins.sh; the lookups
// here ignore letter case, as the compiler does.
#pragma once

#include <cstdint>
#include <span>

#include "text/text.h"

namespace qblx {

enum class BuiltinType : uint8_t {
  None,  // a function without a result
  Integer,
  String,
  Float,
  Double,
  FloatOrDouble,
  Quad,
  Long,
  Word,
  Byte,
  Ascii,
  Character,
  Unicode,
  Pointer,
  Object,  // the number of a library object (#Window), or #PB_Any
  Array,
  List,
  Map,
  Procedure,  // a procedure's address (@Callback())
};

// "integer", "string", "float or double", ...; "" for None.
StrView BuiltinTypeWord(BuiltinType type);

struct BuiltinParameter {
  StrView name;  // as the syntax writes it: "String$", "#Window", "*Buffer", "Array()"
  BuiltinType type = BuiltinType::Integer;
  bool optional = false;
  uint16_t offset = 0;  // where the name starts in its function's parameter list
};

struct BuiltinFunction {
  StrView name;
  StrView library;
  StrView result;  // as the syntax writes it ("Result$"); "" without one
  BuiltinType returns = BuiltinType::None;
  StrView parameterList;  // "String$, StartPosition [, Length]"
  uint16_t firstParameter = 0;
  uint16_t parameterCount = 0;
  bool variadic = false;  // any number of further arguments ("Parameter2...")
};

struct BuiltinConstant {
  StrView name;     // "#PB_Any", "#CRLF$"
  StrView library;  // "" for the compiler's own
};

struct BuiltinStructure {
  StrView name;
  StrView library;
  uint16_t firstField = 0;
  uint16_t fieldCount = 0;
};

// The table, each list ordered by name ignoring letter case
// (builtin_table.cpp).
std::span<const BuiltinFunction> BuiltinFunctions();
std::span<const BuiltinParameter> AllBuiltinParameters();
std::span<const BuiltinConstant> BuiltinConstants();
std::span<const BuiltinStructure> BuiltinStructures();
std::span<const StrView> AllBuiltinFields();  // as written: "x.f", "*Buffer"

// The function, constant or structure of that name; nullptr when there is
// none. A constant is named with its "#".
const BuiltinFunction* FindBuiltinFunction(StrView name);
const BuiltinConstant* FindBuiltinConstant(StrView name);
const BuiltinStructure* FindBuiltinStructure(StrView name);

std::span<const BuiltinParameter> ParametersOf(const BuiltinFunction& function);
std::span<const StrView> FieldsOf(const BuiltinStructure& structure);

// How many arguments a call may pass: its required parameters at least, all
// of them at most (no most for a variadic function: kAnyNumber).
struct BuiltinArgumentRange {
  int64_t least = 0;
  int64_t most = 0;
};
inline constexpr int64_t kAnyNumber = INT64_MAX;
BuiltinArgumentRange ArgumentRange(const BuiltinFunction& function);

// "Mid(String$, StartPosition [, Length])".
Str BuiltinSignature(const BuiltinFunction& function);

}  // namespace qblx
