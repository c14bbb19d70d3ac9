#include "lsp/completion_ranking.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundation/scanner.h"
#include "lsp/call_parameters.h"
#include "lsp/protocol_kinds.h"

namespace qblx::lsp {
namespace {

bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Whether a word of `label` starts at `i`: the first letter, a capital after
// a small letter or digit, a letter or digit after "_" or another sign, a
// digit after a letter.
bool StartsWord(StrView label, size_t i) {
  if (i == 0) return true;
  const char16_t c = label[i], prev = label[i - 1];
  if (!IsLetter(c) && !IsDigit(c)) return false;
  if (!IsLetter(prev) && !IsDigit(prev)) return true;
  if (IsUpper(c) && !IsUpper(prev)) return true;
  return IsDigit(c) != IsDigit(prev);
}

// Whether typed[t..] matches pieces that each start a word of label at or
// after `from`. `known` remembers the answers by (t, from): without it a
// label of many one-letter words could take exponential time.
bool MatchesWordStarts(StrView label, StrView typed, size_t t, size_t from,
                       std::vector<int8_t>& known) {
  if (t == typed.size()) return true;
  int8_t& answer = known[t * (label.size() + 1) + from];
  if (answer >= 0) return answer == 1;
  answer = 0;
  for (size_t start = from; start < label.size() && answer == 0; ++start) {
    if (!StartsWord(label, start) || LowerChar(label[start]) != LowerChar(typed[t])) continue;
    size_t length = 1;
    while (t + length < typed.size() && start + length < label.size() &&
           !StartsWord(label, start + length) &&
           LowerChar(label[start + length]) == LowerChar(typed[t + length]))
      ++length;
    for (; length > 0 && answer == 0; --length)
      if (MatchesWordStarts(label, typed, t + length, start + length, known)) answer = 1;
  }
  return answer == 1;
}

Str SnippetEscaped(StrView text) {
  Str out;
  for (const char16_t c : text) {
    if (c == u'$' || c == u'}' || c == u'\\') out += u'\\';
    out += c;
  }
  return out;
}

Str SortKey(int tier, size_t index) {
  Str digits = NumberText(int64_t(index));
  while (digits.size() < 6) digits.insert(0, u"0");
  return NumberText(tier) + digits;
}

// A Function item named after a procedure of the model: its parameters and
// its declaration.
void FillProcedure(CompletionItem& item, ViewerModel& model) {
  for (const ProcedureEntry& procedure : model.Procedures) {
    if (!SameText(procedure.Name, item.label)) continue;
    item.call = RequiredPlaceholders(CallParameters(model.ctx, procedure));
    if (!item.target.declaration && !procedure.DeclarationFile.empty() &&
        procedure.DeclarationLine >= 0)
      item.target.declaration =
          Location{procedure.DeclarationFile, LineRange{procedure.DeclarationLine, -1, -1}};
    return;
  }
}

}  // namespace

std::optional<int> MatchTier(StrView label, StrView typed) {
  if (typed.size() <= label.size() && SameText(label.substr(0, typed.size()), typed)) return 0;
  std::vector<int8_t> known((typed.size() + 1) * (label.size() + 1), -1);
  if (MatchesWordStarts(label, typed, 0, 0, known)) return 1;
  // Fuzzy: the first letter starts a word, the others follow in order.
  for (size_t start = 0; start < label.size(); ++start) {
    if (!StartsWord(label, start) || LowerChar(label[start]) != LowerChar(typed[0])) continue;
    size_t t = 1;
    for (size_t i = start + 1; i < label.size() && t < typed.size(); ++i)
      if (LowerChar(label[i]) == LowerChar(typed[t])) ++t;
    if (t == typed.size()) return 2;
  }
  return std::nullopt;
}

Str CallSnippet(StrView name, const std::vector<Str>& placeholders) {
  if (placeholders.empty()) return Str(name) + u"()";
  Str out = SnippetEscaped(name) + u"(";
  for (size_t i = 0; i < placeholders.size(); ++i) {
    if (i > 0) out += u", ";
    out += u"${" + NumberText(int64_t(i + 1)) + u":" + SnippetEscaped(placeholders[i]) + u"}";
  }
  return out + u")$0";
}

void RankCompletion(CompletionAnswer& answer, const CompletionPlace& place, ViewerModel* model) {
  size_t start = place.before.size();
  while (start > 0 && IsWordChar(place.before[start - 1])) --start;
  const bool hashed = start > 0 && place.before[start - 1] == u'#';
  // Parentheses are written only where none follow the word already.
  size_t rest = 0;
  while (rest < place.after.size() && IsWordChar(place.after[rest])) ++rest;
  while (rest < place.after.size() && (place.after[rest] == u' ' || place.after[rest] == u'\t'))
    ++rest;
  const bool parenthesised = rest < place.after.size() && place.after[rest] == u'(';

  struct Ranked {
    int tier;
    size_t index;
  };
  std::vector<std::pair<Ranked, CompletionItem>> kept;
  for (size_t index = 0; index < answer.items.size(); ++index) {
    CompletionItem& item = answer.items[index];
    // A constant's label holds its "#", and so does the text it replaces.
    const size_t from = hashed && item.label.starts_with(u'#') ? start - 1 : start;
    const StrView typed = place.before.substr(from);
    std::optional<int> tier = MatchTier(item.label, typed);
    if (!tier || (*tier == 2 && !item.target.builtin.empty())) continue;
    if (model && item.kind == completion_kind::kFunction && !item.call &&
        item.target.builtin.empty())
      FillProcedure(item, *model);
    item.replace = LineRange{place.line, int64_t(from), int64_t(place.before.size())};
    item.newText = item.label;
    item.sortText = SortKey(*tier, index);
    if (item.call && !parenthesised && place.snippets) {
      item.newText = CallSnippet(item.label, *item.call);
      item.snippet = !item.call->empty();
    }
    kept.emplace_back(Ranked{*tier, index}, std::move(item));
  }
  std::stable_sort(kept.begin(), kept.end(),
                   [](const auto& a, const auto& b) { return a.first.tier < b.first.tier; });
  answer.items.clear();
  for (auto& [rank, item] : kept) answer.items.push_back(std::move(item));
}

}  // namespace qblx::lsp
