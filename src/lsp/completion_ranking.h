// The last step of every completion: the items are filtered and ordered by
// the word typed before the cursor, each replaces that word, and a call is
// written with its parentheses (with a placeholder per parameter when the
// client expands snippets).
#pragma once

#include <optional>

#include "language/viewer_model.h"
#include "lsp/protocol.h"

namespace qblx::lsp {

// How `typed` matches `label`, ignoring letter case: 0 when the label
// starts with it, 1 when its pieces start words of the label in order
// ("ow" and "OpWin" in "OpenWindow", "area" in "GetArea"), 2 when its
// letters follow each other in the label with the first starting a word
// ("rdus" in "Radius"); nothing when it does not match. An empty `typed`
// matches everything (0).
std::optional<int> MatchTier(StrView label, StrView typed);

// A call written as a snippet: "Area(${1:scale.d})$0"; "Reset()" without
// placeholders.
Str CallSnippet(StrView name, const std::vector<Str>& placeholders);

struct CompletionPlace {
  int64_t line = 0;
  StrView before;  // the line up to the cursor
  StrView after;   // the rest of the line
  bool snippets = false;
};

// Filters `answer` by the word before the cursor (a built-in function
// matches by prefix or words only: the library is large), orders what is
// left by how it matches, keeping the given order within each tier, and
// sets every item's edit. A Function item without its parameters is taken
// for a procedure of `model` (when there is one) of that name.
void RankCompletion(CompletionAnswer& answer, const CompletionPlace& place, ViewerModel* model);

}  // namespace qblx::lsp
