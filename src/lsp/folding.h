// textDocument/foldingRange: the blocks of a document, from the line of the
// word that opens one to the line before the word that closes it (the
// closing line stays in view). The toolset's blocks (Class, Method, the
// Begin... sections) and PureBasic's own (every reserved word that opens a
// block, Repeat also closed by ForEver), found among the tokens, so that a
// word inside a string or a comment opens nothing.
#pragma once

#include <vector>

#include "lsp/protocol.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

std::vector<FoldingRange> FoldingRanges(Workspace& ws, const DocumentRequest& request);

}  // namespace qblx::lsp
