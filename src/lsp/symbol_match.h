// How well a name answers a typed query, for workspace symbols: the query's
// letters found in the name in order, letter case ignored, ranked from the
// best fit down.
#pragma once

#include <optional>

#include "text/text.h"

namespace qblx::lsp {

enum class MatchKind {
  kExact,       // "redraw" for Redraw
  kPrefix,      // "red" for Redraw
  kWordStarts,  // "dc" or "dcirc" for DrawCircle: starts of its words
  kSubsequence  // "rdw" for Redraw
};

// How `query` fits `name`; nothing when its letters are not all in `name`
// in order. An empty query fits every name as a prefix. The words of a name
// start at its first character, at a capital after a small letter or
// digit, at the last capital of a run before a small letter, at a letter or
// digit after another character, and at a digit after a letter.
std::optional<MatchKind> MatchName(StrView name, StrView query);

// Whether a match of kind `a` on `nameA` ranks before one of kind `b` on
// `nameB`: the better kind, then the shorter name, then by name.
bool RanksBefore(MatchKind a, StrView nameA, MatchKind b, StrView nameB);

}  // namespace qblx::lsp
