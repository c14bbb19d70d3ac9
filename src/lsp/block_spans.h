// The blocks of a file's lines: from the line of the word that opens one to
// the line of the word that closes it. The toolset's blocks (Class, Method,
// the Begin... sections) and PureBasic's own (every reserved word that opens
// a block, Repeat also closed by ForEver), found among the tokens, so that
// a word inside a string or a comment opens nothing. Folding and selection
// ranges both follow them.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/line_store.h"
#include "lsp/line_tokens.h"

namespace qblx::lsp {

struct BlockSpan {
  int64_t startLine = 0;
  int64_t endLine = 0;
};

// In the order the blocks close; a block opened inside another and never
// closed ends with it, a closing word that closes nothing open is passed over.
std::vector<BlockSpan> BlockSpans(LineTokenizer& tokenizer, const SourceLineList& lines);

}  // namespace qblx::lsp
