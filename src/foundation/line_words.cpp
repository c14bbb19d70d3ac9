#include "foundation/line_words.h"

#include <cstdlib>

#include "foundation/line_filter.h"

namespace qblx {
namespace {

// In the order of the line_word bits.
constexpr NeedleSet kLineWords{
    "class",      "method",    "with",     "this",    "\\",
    "procedure",  "(",         "parent",   "include", "newobject",
    "freeobject", "prototype", "abstract", "private", "protect",
    "public",     "=",         "*",        "."};
static_assert(kLineWords.All() < (1u << 28), "the words fit the bits of SourceLine");

// WordsSought holds the words whose presence is known, WordsFound those of
// them that are present.
constexpr uint32_t kAll = kLineWords.All();

uint32_t Sought(const SourceLine& line) { return uint32_t(line.WordsSought); }
uint32_t Found(const SourceLine& line) { return uint32_t(line.WordsFound); }

void Remember(const SourceLine& line, uint32_t sought, uint32_t found) {
  line.WordsSought = (Sought(line) | sought) & kAll;
  line.WordsFound = (Found(line) | found) & kAll;
}

// A text changed without ForgetWords would leave stale answers; the checked
// builds look again.
void CheckWords(const SourceLine& line) {
#ifndef NDEBUG
  if (kLineWords.Find(line.Text, Sought(line)) != Found(line)) std::abort();
#else
  (void)line;
#endif
}

}  // namespace

uint32_t FindLineWords(const SourceLine& line, uint32_t wanted) {
  const uint32_t unsought = wanted & kAll & ~Sought(line);
  if (unsought != 0) Remember(line, unsought, kLineWords.Find(line.Text, unsought));
  CheckWords(line);
  return Found(line) & wanted;
}

bool SearchLineWords(const SourceLine& line, uint32_t wanted) {
  CheckWords(line);
  const uint32_t unsought = wanted & kAll & ~Sought(line);
  if (unsought == 0) return false;
  // The search stops at the first word found: the others stay unknown.
  const uint32_t found = kLineWords.FindFirst(line.Text, unsought);
  Remember(line, found != 0 ? found : unsought, found);
  return found != 0;
}

}  // namespace qblx
