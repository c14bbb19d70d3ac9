// The semantic tokens last sent for each document, under the result id the
// editor names them by, and the edits that turn one result into the next
// (textDocument/semanticTokens/full/delta).
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "lsp/protocol.h"

namespace qblx::lsp {

class SemanticResults {
 public:
  // Gives `tokens` a fresh result id and keeps it as the last of `key`.
  void Keep(const Str& key, SemanticTokensAnswer& tokens);
  // The tokens sent as `resultId` for `key`, while it is the last one sent.
  const std::vector<int64_t>* Find(const Str& key, const std::string& resultId) const;

 private:
  struct Result {
    Str key;
    std::string id;
    std::vector<int64_t> data;
  };
  std::deque<Result> results_;  // the most recent last; one per key
  uint64_t next_ = 1;
};

// The edit that turns `before` into `after`: what lies between their common
// start and common end; none when they are equal.
std::vector<SemanticTokensEdit> TokenEdits(const std::vector<int64_t>& before,
                                           const std::vector<int64_t>& after);

}  // namespace qblx::lsp
