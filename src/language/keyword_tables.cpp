#include "language/keyword_tables.h"

#include "text/text.h"

namespace qblx {

bool IsToolsetWord(std::u16string_view word, std::span<const std::u16string_view> words) {
  for (std::u16string_view w : words) {
    if (w.size() != word.size()) continue;
    size_t i = 0;
    while (i < w.size() && LowerChar(w[i]) == LowerChar(word[i])) ++i;
    if (i == w.size()) return true;
  }
  return false;
}

}  // namespace qblx
