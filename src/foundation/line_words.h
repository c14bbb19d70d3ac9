// The words and characters the passes look for in a line's text before they
// tokenize it, each pass the ones it reacts to in its present state. The
// first question after the text changed searches it for all of them in one
// pass (see NeedleSet for what a find means); the answer is kept with the
// line until the text changes again. Whoever changes a line's text calls
// ForgetWords on it. The long lines of generated code are searched only for
// the words asked, as often as they are asked.
#pragma once

#include <cstdint>

#include "foundation/line_store.h"

namespace qblx {

namespace line_word {
// Letters compare ignoring case.
constexpr uint32_t kClass = 1u << 0;        // "class"
constexpr uint32_t kMethod = 1u << 1;       // "method"
constexpr uint32_t kWith = 1u << 2;         // "with"
constexpr uint32_t kThis = 1u << 3;         // "this"
constexpr uint32_t kBackslash = 1u << 4;    // "\"
constexpr uint32_t kProcedure = 1u << 5;    // "procedure"
constexpr uint32_t kOpening = 1u << 6;      // "("
constexpr uint32_t kParent = 1u << 7;       // "parent"
constexpr uint32_t kInclude = 1u << 8;      // "include"
constexpr uint32_t kNewObject = 1u << 9;    // "newobject"
constexpr uint32_t kFreeObject = 1u << 10;  // "freeobject"
constexpr uint32_t kPrototype = 1u << 11;   // "prototype"
constexpr uint32_t kAbstract = 1u << 12;    // "abstract"
constexpr uint32_t kPrivate = 1u << 13;     // "private"
constexpr uint32_t kProtect = 1u << 14;     // "protect"
constexpr uint32_t kPublic = 1u << 15;      // "public"
constexpr uint32_t kEquals = 1u << 16;      // "="
constexpr uint32_t kStar = 1u << 17;        // "*"
constexpr uint32_t kDot = 1u << 18;         // "."
constexpr uint32_t kStructure = 1u << 19;   // "structure"
constexpr uint32_t kShared = 1u << 20;      // "shared"
constexpr uint32_t kMacro = 1u << 21;       // "macro"
}  // namespace line_word

// The words among `wanted` (line_word bits) that occur in the line's text;
// with `anyIsEnough` the search may stop at the first one found. A line of
// ordinary length is searched for all the words, which it then remembers. In
// checked builds the search runs at every question and stops the program
// when a remembered answer is stale, so a writer that forgot ForgetWords
// cannot go unnoticed.
uint32_t SearchLineWords(const SourceLine& line, uint32_t wanted, bool anyIsEnough);

inline uint32_t FindLineWords(const SourceLine& line, uint32_t wanted) {
#ifdef NDEBUG
  if (line.WordsKnown) return uint32_t(line.Words) & wanted;
#endif
  return SearchLineWords(line, wanted, false);
}
// Whether any of them occurs.
inline bool HasLineWords(const SourceLine& line, uint32_t wanted) {
#ifdef NDEBUG
  if (line.WordsKnown) return (line.Words & wanted) != 0;
#endif
  return SearchLineWords(line, wanted, true) != 0;
}

}  // namespace qblx
