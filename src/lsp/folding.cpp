#include "lsp/folding.h"

#include <vector>

#include "language/keyword_tables.h"
#include "lsp/line_tokens.h"
#include "lsp/resolve.h"

namespace qblx::lsp {
namespace {

struct Pair {
  StrView open;
  StrView close;
};

// Every opening word with a word that closes it; an opening word closed by
// two words (Repeat) has two pairs.
std::vector<Pair> BlockPairs() {
  std::vector<Pair> pairs;
  for (const ReservedWord& word : PureBasicWords())
    if (!word.closer.empty()) pairs.push_back(Pair{word.word, word.closer});
  pairs.push_back(Pair{u"Repeat", u"ForEver"});
  for (size_t i = 0; i + 1 < kBlockKeywords.size(); i += 2)
    pairs.push_back(Pair{kBlockKeywords[i], kBlockKeywords[i + 1]});
  return pairs;
}

struct Open {
  StrView word;  // the opening word as the table writes it
  int64_t line;
};

}  // namespace

std::vector<FoldingRange> FoldingRanges(Workspace& ws, const DocumentRequest& request) {
  const FileView file = FileOf(ws, request.path);
  const std::vector<Pair> pairs = BlockPairs();
  auto opens = [&](StrView word) -> const Pair* {
    for (const Pair& pair : pairs)
      if (SameText(pair.open, word)) return &pair;
    return nullptr;
  };
  auto closesAny = [&](StrView word) {
    for (const Pair& pair : pairs)
      if (SameText(pair.close, word)) return true;
    return false;
  };
  auto closes = [&](StrView opener, StrView word) {
    for (const Pair& pair : pairs)
      if (pair.open == opener && SameText(pair.close, word)) return true;
    return false;
  };
  LineTokenizer tokenizer(ws.platform());
  std::vector<Open> open;
  std::vector<FoldingRange> ranges;
  for (size_t line = 0; line < file.lines->size(); ++line) {
    for (const PlacedToken& token : tokenizer.Tokens((*file.lines)[line].Text)) {
      if (token.type != kPbscTypeIdentifier) continue;
      if (const Pair* pair = opens(token.text)) {
        open.push_back(Open{pair->open, int64_t(line)});
        continue;
      }
      if (!closesAny(token.text)) continue;
      // The innermost open block this word closes; blocks opened inside it
      // and never closed end with it. A word that closes nothing open is
      // passed over.
      size_t k = open.size();
      while (k > 0 && !closes(open[k - 1].word, token.text)) --k;
      if (k == 0) continue;
      const int64_t start = open[k - 1].line, end = int64_t(line) - 1;
      open.resize(k - 1);
      if (end > start) ranges.push_back(FoldingRange{start, end});
    }
  }
  return ranges;
}

}  // namespace qblx::lsp
