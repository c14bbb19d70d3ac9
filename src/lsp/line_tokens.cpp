/*
 * Lists a line's non-blank tokens with their start columns. It uses ScanLineTokens' views when
 * that succeeds and falls back to TokenizeLine's tokens otherwise. Blanks and newlines are dropped
 * but still advance the column. If both fail, the list is empty.
 */
#include "lsp/line_tokens.h"

#include "foundation/line_store.h"

namespace qblx::lsp {

const std::vector<PlacedToken>& LineTokenizer::Tokens(StrView line) {
  placed_.clear();
  auto place = [&](StrView text, int64_t type, size_t column) {
    if (type != kPbscTypeNewLine && !TrimBlanksView(text).empty())
      placed_.push_back(PlacedToken{text, type, column});
  };
  size_t column = 0;
  if (ScanLineTokens(ctx_, line, views_)) {
    for (const TokenView& view : views_) {
      place(view.Text, view.Type, column);
      column += view.Text.size();
    }
  } else if (TokenizeLine(ctx_, line)) {
    for (const Token& token : ctx_.LineTokens.items) {
      place(token.Text, token.Type, column);
      column += token.Text.size();
    }
  }
  return placed_;
}

}  // namespace qblx::lsp
