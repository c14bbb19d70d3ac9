// The built-in functions the test runtime knows: their names, the kinds of
// their arguments and what they give.
#pragma once

#include <string>
#include <string_view>

#include "runtime/model.h"

namespace qblx::pbrun {

// Argument kinds, one letter each, upper case when optional:
// n number, s string, x either, l list, m map, a array, c list or map,
// t a type or structure name, o a structure field (Struct\\field).
struct BuiltinSignature {
  const char* name;  // lower case
  int id;
  Et ret;
  const char* args;
};

const BuiltinSignature* FindBuiltin(std::string_view low);

// Built-in function numbers the checker treats on its own.
enum BuiltinId : int {
  kSizeOf = 1,
  kInitializeStructure,
  kClearStructure,
  kAllocateStructure,
  kBool,
  kMinMax,
  kOffsetOf,
  kCopyStructure,
  kSortStructuredList,
  kSortStructuredArray,
};

struct BuiltinCall;
// Whether a built-in function's float result has single precision.
bool SingleBuiltin(const BuiltinCall& call);

// Type numbers of the sort functions (#PB_Byte and so on).
Bt SortType(int64_t constant);

}  // namespace qblx::pbrun
