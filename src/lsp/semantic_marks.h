// The tokens the semantic-token units find, before they are encoded: a place
// with an index into the legend's types and a set of the legend's modifier
// bits (semantic_tokens.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace qblx::lsp {

enum TokenType : int {
  kClass = 0,
  kMethod = 1,
  kProperty = 2,
  kKeyword = 3,
  kFunction = 4,
  kStruct = 5,
  kVariable = 6,
  kParameter = 7,
  kMacro = 8,
  kNamespace = 9,
  kInterface = 10,
  kEnum = 11,
  kType = 12,
};
enum TokenModifier : int { kDeclaration = 1, kStatic = 2, kAbstract = 4, kReadonly = 8 };

struct Mark {
  int64_t line;
  size_t start;
  size_t length;
  int type;
  int modifiers;
};

}  // namespace qblx::lsp
