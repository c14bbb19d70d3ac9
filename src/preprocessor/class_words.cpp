/*
 * Decides whether a word is one of the class keywords that the second walk rewrites, and cheaply
 * screens a line of code for any such word. MayHoldClassWord scans the text once, using a
 * 128-entry table of character kinds. It skips quoted literals, gives up with true at a comment,
 * and sends each run of word characters five or more long either to ClassifyWord or to a substring
 * search with NeedleSet.
 */
#include "preprocessor/class_words.h"

#include <array>
#include <cstdint>

#include "foundation/line_filter.h"

namespace qblx {
namespace {

// What a character can start or continue for MayHoldClassWord.
enum : uint8_t { kOtherUnit, kWordUnit, kQuoteUnit, kCommentUnit };
// Built at compile time; every entry the loop leaves unset stays zero, that is kOtherUnit.
constexpr std::array<uint8_t, 128> kUnitKinds = [] {
  std::array<uint8_t, 128> kinds{};
  for (char16_t c = 0; c < 128; ++c) {
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
        c == u'_' || c == u'$')
      kinds[c] = kWordUnit;
    else if (c == u'"' || c == u'\'')
      kinds[c] = kQuoteUnit;
    else if (c == u';')
      kinds[c] = kCommentUnit;
  }
  return kinds;
}();
uint8_t UnitKind(char16_t c) { return c < 128 ? kUnitKinds[c] : uint8_t(kOtherUnit); }

}  // namespace

ClassWord ClassifyWord(StrView word) {
  struct Keyword {
    StrView text;
    ClassWord kind;
  };
  static constexpr Keyword kKeywords[] = {
      {u"Singleton", ClassWord::kSingleton},     {u"Class", ClassWord::kClass},
      {u"EndClass", ClassWord::kEndClass},       {u"Method", ClassWord::kMethod},
      {u"MethodReturn", ClassWord::kMethodReturn}, {u"EndMethod", ClassWord::kEndMethod},
      {u"BeginPrivate", ClassWord::kVisibility}, {u"EndPrivate", ClassWord::kVisibility},
      {u"BeginProtect", ClassWord::kVisibility}, {u"EndProtect", ClassWord::kVisibility},
      {u"BeginPublic", ClassWord::kVisibility},  {u"EndPublic", ClassWord::kVisibility},
      {u"Private", ClassWord::kVisibility},      {u"Protect", ClassWord::kVisibility},
      {u"Public", ClassWord::kVisibility},
  };
  // Keywords run from 5 letters ("Class") to 12 ("MethodReturn", "BeginPrivate", "BeginProtect"),
  // so other lengths fail without any comparison.
  if (word.size() < 5 || word.size() > 12) return ClassWord::kNone;
  // Every keyword starts with one of these letters.
  switch (LowerChar(word[0])) {
    case u's': case u'c': case u'e': case u'm': case u'b': case u'p': break;
    default: return ClassWord::kNone;
  }
  // The length check comes first, so SameText runs only on the keywords of equal length among the
  // 15 entries.
  for (const Keyword& keyword : kKeywords)
    if (keyword.text.size() == word.size() && SameText(word, keyword.text)) return keyword.kind;
  return ClassWord::kNone;
}

bool MayHoldClassWord(StrView code) {
  static constexpr NeedleSet kClassWordTexts{"class",   "method", "private",
                                             "protect", "public", "singleton"};
  constexpr size_t kShortest = 5, kLongest = 12;  // the lengths of those words
  const size_t n = code.size();
  size_t i = 0;
  while (i < n) {
    const char16_t c = code[i];
    const uint8_t kind = UnitKind(c);
    if (kind == kOtherUnit) {
      ++i;
      continue;
    }
    // A comment runs to the end of the line, so the answer is true without looking further.
    if (kind == kCommentUnit) return true;
    if (kind == kQuoteUnit) {
      const size_t close = FindChar(code, c, i + 1);
      // An unclosed literal also runs to the end of the line, so it counts as well.
      if (close == StrView::npos) return true;
      // Skipping to just past the matching quote keeps keywords inside literals from counting; the
      // other kind of quote inside is ordinary text.
      i = close + 1;
      continue;
    }
    size_t end = i + 1;
    while (end < n && UnitKind(code[end]) == kWordUnit) ++end;
    const size_t length = end - i;
    if (length >= kShortest) {
      const StrView run = code.substr(i, length);
      // In "1.eClass" the run "eClass" follows a '.', so it is treated as part of a number and
      // searched like a digit run.
      const bool exponent = (c == u'e' || c == u'E') && i > 0 && code[i - 1] == u'.';
      const bool word =
          ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_') && !exponent;
      // A run starting with a letter or '_' must be a keyword as a whole. Any other run is
      // searched for the six texts anywhere in it, since a number may end inside it, as in
      // "12Class". Every keyword contains one of those six texts; for example, "EndClass" contains
      // "class".
      if (word ? length <= kLongest && ClassifyWord(run) != ClassWord::kNone
               : kClassWordTexts.Any(run))
        return true;
    }
    // Jumping past the whole run means a keyword is never matched from the middle of a word.
    i = end;
  }
  return false;
}

}  // namespace qblx
