// The words of the language that are not names. The toolset's own words as
// an editor is told of them: its keywords and the words that open and close
// its blocks (the installer registers them with the editors; the language
// server colours and folds by them). PureBasic's reserved words, each with
// the word that closes the block it opens. All compare without regard to
// letter case, as the compiler does.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "text/text.h"

namespace qblx {

// The 21 custom keywords, in the order they are added.
inline constexpr std::array<std::u16string_view, 21> kToolsetKeywords = {
    u"Singleton",  u"Class",        u"EndClass",   u"Abstract",    u"Private",     u"BeginPrivate",
    u"EndPrivate", u"Protect",      u"BeginProtect", u"EndProtect", u"Public",     u"BeginPublic",
    u"EndPublic",  u"Method",       u"Parent",     u"MethodReturn", u"EndMethod",  u"This",
    u"NewObject",  u"FreeObject",   u"_"};

// The words that open and close a block, as pairs: opening word first.
inline constexpr std::array<std::u16string_view, 10> kBlockKeywords = {
    u"Class",       u"EndClass",   u"BeginPrivate", u"EndPrivate", u"BeginProtect",
    u"EndProtect",  u"BeginPublic", u"EndPublic",   u"Method",     u"EndMethod"};

// How a word moves the indentation, as the IDE's [Indentation] settings
// hold it: `before` levels for its own line, `after` for the lines below
// (their sum is the change from the line above to the line below).
struct IndentationStep {
  std::u16string_view word;
  int before = 0;
  int after = 0;
};

// The toolset's block words with the steps the installer registers: an
// opening word 0 and 1, a closing word -1 and 0.
inline constexpr std::array<IndentationStep, kBlockKeywords.size()> kToolsetIndentation = [] {
  std::array<IndentationStep, kBlockKeywords.size()> steps{};
  for (size_t i = 0; i < kBlockKeywords.size(); ++i)
    steps[i] = i % 2 == 0 ? IndentationStep{kBlockKeywords[i], 0, 1}
                          : IndentationStep{kBlockKeywords[i], -1, 0};
  return steps;
}();

// PureBasic's own block words with the steps the IDE indents them by out of
// the box: the middle words of a block (Else, Case ...) step back for their
// own line and in again after it, and a Select's body stands two levels in,
// its Case lines one.
std::span<const IndentationStep> PureBasicIndentation();

// True when the lower-cased word is one of the list's lower-cased words.
bool IsToolsetWord(std::u16string_view word, std::span<const std::u16string_view> words);

struct ReservedWord {
  std::u16string_view word;
  std::u16string_view closer;  // the word that ends its block; empty when it opens none
};

// PureBasic's 111 reserved words, in alphabetical order.
std::span<const ReservedWord> PureBasicWords();

bool IsPureBasicKeyword(StrView word);
// The toolset's keywords (Class, Method, This, NewObject ...), the ones the
// installer registers with the editors.
bool IsToolsetKeyword(StrView word);

// Whether `name` can name a class or member: a word of the scanner's made
// of the whole text ("$" only at its end), and no keyword of either kind.
bool IsIdentifier(StrView name);

}  // namespace qblx
