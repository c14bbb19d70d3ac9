// textDocument/selectionRange: around each position, from the innermost out,
// the word, the chain of members it stands in ("*a\b\c"), each argument and
// argument list and call around it, the statement (between ":"), the line,
// every block holding the line (block_spans.h) and the whole file. Each
// range holds the one before it and is larger.
#pragma once

#include "lsp/protocol.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

SelectionRangeAnswer SelectionRanges(Workspace& ws, const SelectionRangeRequest& request);

}  // namespace qblx::lsp
