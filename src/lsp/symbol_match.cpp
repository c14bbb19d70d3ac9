#include "lsp/symbol_match.h"

#include <vector>

namespace qblx::lsp {
namespace {

bool IsAlnum(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c > 0x7F;
}
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsUpper(char16_t c) { return LowerChar(c) != c; }

// The positions where the words of `name` start.
std::vector<size_t> WordStarts(StrView name) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    if (!IsAlnum(c)) continue;
    const char16_t before = i == 0 ? u' ' : name[i - 1];
    // The last capital of a run starts the next word when a small letter
    // follows it: HTTPHeader is HTTP, Header.
    const bool endsRun = IsUpper(c) && IsUpper(before) && i + 1 < name.size() &&
                         IsAlnum(name[i + 1]) && !IsDigit(name[i + 1]) && !IsUpper(name[i + 1]);
    if (i == 0 || !IsAlnum(before) || (IsUpper(c) && !IsUpper(before)) || endsRun ||
        (IsDigit(c) && !IsDigit(before)))
      starts.push_back(i);
  }
  return starts;
}

bool SameLetter(char16_t a, char16_t b) { return LowerChar(a) == LowerChar(b); }

// Whether query[q..] is made of non-empty prefixes of the words from the
// `w`-th on, in order (words may be left out). `failed` remembers the
// (q, w) pairs that cannot, so the search stays polynomial.
bool FitsWordStarts(StrView name, StrView query, const std::vector<size_t>& starts, size_t q, size_t w,
                    std::vector<char>& failed) {
  if (q == query.size()) return true;
  if (w >= starts.size()) return false;
  char& memo = failed[q * starts.size() + w];
  if (memo) return false;
  for (size_t word = w; word < starts.size(); ++word) {
    const size_t end = word + 1 < starts.size() ? starts[word + 1] : name.size();
    size_t k = 0;
    while (starts[word] + k < end && q + k < query.size() && SameLetter(name[starts[word] + k], query[q + k])) {
      ++k;
      if (FitsWordStarts(name, query, starts, q + k, word + 1, failed)) return true;
    }
  }
  memo = 1;
  return false;
}

}  // namespace

std::optional<MatchKind> MatchName(StrView name, StrView query) {
  if (query.size() > name.size()) return std::nullopt;
  if (query.size() == name.size() && SameText(name, query)) return MatchKind::kExact;
  if (StartsWithNoCase(name, query)) return MatchKind::kPrefix;
  size_t q = 0;
  for (size_t i = 0; i < name.size() && q < query.size(); ++i)
    if (SameLetter(name[i], query[q])) ++q;
  if (q < query.size()) return std::nullopt;
  const std::vector<size_t> starts = WordStarts(name);
  std::vector<char> failed(query.size() * starts.size() + 1, 0);
  if (FitsWordStarts(name, query, starts, 0, 0, failed)) return MatchKind::kWordStarts;
  return MatchKind::kSubsequence;
}

bool RanksBefore(MatchKind a, StrView nameA, MatchKind b, StrView nameB) {
  if (a != b) return a < b;
  if (nameA.size() != nameB.size()) return nameA.size() < nameB.size();
  return nameA < nameB;
}

}  // namespace qblx::lsp
