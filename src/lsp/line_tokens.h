// The tokens of a file's lines as the shared tokenizer gives them, each with
// the column it starts at, for the capabilities that look at every word of a
// file (folding, semantic tokens, the uses of class names).
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/run_context.h"

namespace qblx::lsp {

struct PlacedToken {
  StrView text;
  int64_t type = 0;
  size_t column = 0;  // UTF-16 code units from the start of the line
};

class LineTokenizer {
 public:
  explicit LineTokenizer(Platform& platform) : ctx_(platform, kViewerTitle) {}

  // The tokens of `line` without the blanks. The list and its texts stay
  // valid until the next call and as long as `line` does.
  const std::vector<PlacedToken>& Tokens(StrView line);

 private:
  RunContext ctx_;
  std::vector<TokenView> views_;
  std::vector<PlacedToken> placed_;
};

}  // namespace qblx::lsp
