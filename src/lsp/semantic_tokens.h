// textDocument/semanticTokens/full, /range and /full/delta: the classes,
// methods and attributes of a document (declared, or reached behind a
// backslash as the member uses find them) and the toolset's keywords, then
// PureBasic's own names as the declaration index knows them
// (semantic_names.h), with the standard token types and modifiers of the
// legend below: "declaration" where a name is declared, "static" for a
// singleton class and for global, static, threaded and shared variables,
// "abstract" for abstract methods, the classes left with one, interfaces
// and their methods, "readonly" for constants. PureBasic's reserved words
// and built-in functions are left to the editor's grammar. A full answer
// carries a result id; a delta answer gives the edits from the result the
// editor names to the tokens now, or the whole tokens when that result is no
// longer known.
#pragma once

#include <array>
#include <string_view>

#include "lsp/protocol.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

// The legend the initialize result announces: a token's type and its
// modifiers' bits index these lists.
// (Their indexes are semantic_marks.h's.)
inline constexpr std::array<std::string_view, 13> kSemanticTokenTypes = {
    "class",    "method",    "property",  "keyword", "function", "struct", "variable",
    "parameter", "macro",    "namespace", "interface", "enum",   "type"};
inline constexpr std::array<std::string_view, 4> kSemanticTokenModifiers = {"declaration", "static",
                                                                            "abstract", "readonly"};

// The whole document, or request.firstLine .. request.lastLine of it; a
// whole document's tokens are kept under a fresh result id.
SemanticTokensAnswer SemanticTokens(Workspace& ws, const SemanticTokensRequest& request);
// The edits from the tokens sent as request.previousResultId.
SemanticTokensDelta SemanticTokensEdits(Workspace& ws, const SemanticTokensRequest& request);

}  // namespace qblx::lsp
