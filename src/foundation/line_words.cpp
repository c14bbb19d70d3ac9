#include "foundation/line_words.h"

#include <cstdlib>

namespace qblx {
namespace {

// In the order of the line_word bits.
constexpr NeedleSet kLineWords{"class",   "method",    "with",       "this",      "\\",
                               "procedure", "(",       "parent",     "include",   "newobject",
                               "freeobject", "prototype", "abstract", "private",   "protect",
                               "public",  "=",         "*",          "."};

// A text changed without ForgetWords would leave stale answers; the checked
// builds look again.
void CheckWords(const SourceLine& line) {
#ifndef NDEBUG
  if (kLineWords.Find(line.Text, line.WordsSought) != line.WordsFound) std::abort();
#else
  (void)line;
#endif
}

}  // namespace

// WordsSought holds the words whose presence is known, WordsFound those of
// them that are present.

uint32_t FindLineWords(const SourceLine& line, uint32_t wanted) {
  const uint32_t unsought = wanted & kLineWords.All() & ~line.WordsSought;
  if (unsought != 0) {
    line.WordsFound |= kLineWords.Find(line.Text, unsought);
    line.WordsSought |= unsought;
  }
  CheckWords(line);
  return line.WordsFound & wanted;
}

bool SearchLineWords(const SourceLine& line, uint32_t wanted) {
  CheckWords(line);
  if ((line.WordsFound & wanted) != 0) return true;
  const uint32_t unsought = wanted & kLineWords.All() & ~line.WordsSought;
  if (unsought == 0) return false;
  // The search stops at the first word found: the others stay unknown.
  const uint32_t found = kLineWords.FindFirst(line.Text, unsought);
  line.WordsSought |= found != 0 ? found : unsought;
  line.WordsFound |= found;
  return found != 0;
}

}  // namespace qblx
