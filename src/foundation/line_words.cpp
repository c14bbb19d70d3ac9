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
    "public",     "=",         "*",        ".",
    "structure",  "shared",    "macro"};
static_assert(kLineWords.All() < (1u << 28), "the words fit the bits of SourceLine");
static_assert(kLineWords.FindsAllInOnePass(), "a line is read once for all the words");

constexpr uint32_t kAll = kLineWords.All();

// Longer lines are searched for the words asked only, and the search for
// any of them stops at the first: a whole search would read thousands of
// characters for a question or two.
constexpr size_t kLongLine = 256;

}  // namespace

uint32_t SearchLineWords(const SourceLine& line, uint32_t wanted, bool anyIsEnough) {
  const StrView text = line.Text;
  if (text.size() > kLongLine)
    return anyIsEnough ? kLineWords.FindFirst(text, wanted) : kLineWords.Find(text, wanted);
  const uint32_t words = kLineWords.FindAll(text);
  if (line.WordsKnown && line.Words != words) std::abort();  // a text changed unannounced
  line.WordsKnown = 1;
  line.Words = words & kAll;
  return words & wanted;
}

}  // namespace qblx
