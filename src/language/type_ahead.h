// Typing letters in the viewer's list: the letters typed in a row select the
// first row whose text starts with them, in any letter case; a pause of more
// than a second starts a new prefix. The same letter typed again where no
// row starts with the repeated letters goes on to the next row starting with
// it, as the Windows tree view does.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "language/viewer_model.h"

namespace qblx {

class TypeAhead {
 public:
  static constexpr uint64_t kPauseMs = 1000;

  // The row to select after `c` was typed at `nowMs` (any steady clock)
  // while row `current` is selected (-1: none); -1 when no row matches, and
  // the selection stays.
  int Type(char16_t c, uint64_t nowMs, const std::vector<TreeRow>& rows, int current);

 private:
  Str prefix_;
  std::optional<uint64_t> last_;
};

}  // namespace qblx
