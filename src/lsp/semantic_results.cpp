/*
 * Keeps the last semantic tokens sent for each document, at most 32 documents, under result ids
 * counted up by next_. It also finds the one edit between two token arrays by trimming their
 * common start and end.
 */
#include "lsp/semantic_results.h"

#include <algorithm>

namespace qblx::lsp {
namespace {

// The documents whose last tokens are kept; an editor asks for a delta of
// the documents it shows, a few at a time.
constexpr size_t kKeptDocuments = 32;

}  // namespace

void SemanticResults::Keep(const Str& key, SemanticTokensAnswer& tokens) {
  tokens.resultId = std::to_string(next_++);
  // Dropping the key's earlier result first keeps one result per key, so Find no longer matches
  // that key's old id.
  std::erase_if(results_, [&](const Result& r) { return r.key == key; });
  if (results_.size() >= kKeptDocuments) results_.pop_front();
  results_.push_back(Result{key, tokens.resultId, tokens.data});
}

const std::vector<int64_t>* SemanticResults::Find(const Str& key,
                                                  const std::string& resultId) const {
  for (const Result& r : results_)
    if (r.key == key && r.id == resultId) return &r.data;
  return nullptr;
}

std::vector<SemanticTokensEdit> TokenEdits(const std::vector<int64_t>& before,
                                           const std::vector<int64_t>& after) {
  size_t head = 0;
  const size_t shorter = std::min(before.size(), after.size());
  while (head < shorter && before[head] == after[head]) ++head;
  size_t tail = 0;
  // Capped at shorter - head so the common start and end never overlap: {1,2,3} to {1,3} gives
  // head 1 and tail 1, so one edit at 1 deletes 1 and inserts nothing.
  while (tail < shorter - head &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
    ++tail;
  if (head == before.size() && head == after.size()) return {};
  return {SemanticTokensEdit{
      head, before.size() - head - tail,
      std::vector<int64_t>(after.begin() + ptrdiff_t(head), after.end() - ptrdiff_t(tail))}};
}

}  // namespace qblx::lsp
