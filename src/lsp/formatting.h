// textDocument/formatting and textDocument/rangeFormatting: each line's
// leading blanks set as the IDE's indentation rules set them. The words of
// the indentation table (PureBasic's block words with the IDE's steps, the
// toolset's block words with the steps the installer registers) move the
// level: a line stands at the level above it plus the `before` of the word
// that starts it, and every such word of the line (in its code, not in a
// string or comment) moves the level for the lines below by its `before`
// and `after`. A level is tabSize blanks, or a tab. Only the blanks in front
// of a line change; an empty line, and a line that continues the statement
// of the line above (after a ",", "|", "+", And, Or, XOr or the toolset's
// "_"), keep theirs, as do lines that already stand right.
#pragma once

#include <vector>

#include "lsp/line_tokens.h"
#include "lsp/protocol.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

std::vector<TextEdit> Formatting(Workspace& ws, const FormattingRequest& request);

// The edits of `lines` (the file's lines, without their breaks) for the
// lines request.firstLine .. request.lastLine; the levels are counted from
// the file's first line.
std::vector<TextEdit> IndentationEdits(LineTokenizer& tokenizer, const std::vector<Str>& lines,
                                       const FormattingRequest& request);

}  // namespace qblx::lsp
