/*
 * Keeps the typed prefix and the time of the last key between calls to TypeAhead::Type. Each call
 * first looks for a row starting with the whole prefix; failing that, when every typed letter is
 * the same, it cycles through the rows starting with that letter.
 */
#include "language/type_ahead.h"

#include <algorithm>

#include "foundation/scanner.h"

namespace qblx {

int TypeAhead::Type(char16_t c, uint64_t nowMs, const std::vector<TreeRow>& rows, int current) {
  // A clock reading earlier than the last key also starts a new prefix.
  if (!last_ || nowMs < *last_ || nowMs - *last_ > kPauseMs) prefix_.clear();
  last_ = nowMs;
  prefix_ += c;
  for (size_t i = 0; i < rows.size(); ++i)
    if (StartsWithNoCase(rows[i].text, prefix_)) return int(i);
  // "ggg": the rows starting with "g" one after the other.
  const bool repeated = std::all_of(prefix_.begin(), prefix_.end(), [&](char16_t typed) {
    return LowerChar(typed) == LowerChar(prefix_[0]);
  });
  if (!repeated || rows.empty()) return -1;
  const StrView letter(prefix_.data(), 1);
  const size_t count = rows.size();
  const size_t from = current < 0 ? 0 : size_t(current) + 1;
  for (size_t k = 0; k < count; ++k) {
    const size_t i = (from + k) % count;
    if (StartsWithNoCase(rows[i].text, letter)) return int(i);
  }
  return -1;
}

}  // namespace qblx
