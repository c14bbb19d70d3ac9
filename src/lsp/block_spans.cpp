/*
 * Matches opening and closing keyword tokens line by line against a stack of open blocks, giving
 * one span per block that closes. The pair table is built once from three sources: the reserved
 * words that have closers, an extra Repeat/ForEver pair, and kBlockKeywords read two entries at a
 * time.
 */
#include "lsp/block_spans.h"

#include "language/keyword_tables.h"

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
  // kBlockKeywords alternates opener and closer; the i + 1 bound leaves out an odd last entry.
  for (size_t i = 0; i + 1 < kBlockKeywords.size(); i += 2)
    pairs.push_back(Pair{kBlockKeywords[i], kBlockKeywords[i + 1]});
  return pairs;
}

struct Open {
  StrView word;  // the opening word as the table writes it
  int64_t line;
};

}  // namespace

std::vector<BlockSpan> BlockSpans(LineTokenizer& tokenizer, const SourceLineList& lines) {
  static const std::vector<Pair> pairs = BlockPairs();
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
  std::vector<Open> open;
  std::vector<BlockSpan> spans;
  for (size_t line = 0; line < lines.size(); ++line) {
    for (const PlacedToken& token : tokenizer.Tokens(lines[line].Text)) {
      if (token.type != kPbscTypeIdentifier) continue;
      if (const Pair* pair = opens(token.text)) {
        open.push_back(Open{pair->open, int64_t(line)});
        continue;
      }
      if (!closesAny(token.text)) continue;
      size_t k = open.size();
      while (k > 0 && !closes(open[k - 1].word, token.text)) --k;
      if (k == 0) continue;
      spans.push_back(BlockSpan{open[k - 1].line, int64_t(line)});
      open.resize(k - 1);
    }
  }
  return spans;
}

}  // namespace qblx::lsp
