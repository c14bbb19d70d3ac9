/*
 * Folds each block span found among the document's tokens from its opening line to the line before
 * its closing one.
 */
#include "lsp/folding.h"

#include <vector>

#include "lsp/block_spans.h"
#include "lsp/resolve.h"

namespace qblx::lsp {

std::vector<FoldingRange> FoldingRanges(Workspace& ws, const DocumentRequest& request) {
  const FileView file = FileOf(ws, request.path);
  LineTokenizer tokenizer(ws.platform());
  std::vector<FoldingRange> ranges;
  // The closing line stays in view.
  for (const BlockSpan& span : BlockSpans(tokenizer, *file.lines))
    if (span.endLine - 1 > span.startLine)
      ranges.push_back(FoldingRange{span.startLine, span.endLine - 1});
  return ranges;
}

}  // namespace qblx::lsp
