// The words of the language that are not names: PureBasic's reserved words,
// each with the word that closes the block it opens, and the toolset's own
// words. All compare without regard to letter case, as the compiler does.
#pragma once

#include <span>
#include <string_view>

#include "text/text.h"

namespace qblx::lsp {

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

}  // namespace qblx::lsp
