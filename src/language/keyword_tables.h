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
