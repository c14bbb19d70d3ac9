// textDocument/semanticTokens/full: the classes, methods and attributes of a
// document (declared, or reached behind a backslash as the member uses find
// them) and the toolset's keywords, with the standard token types
// "class", "method", "property" and "keyword" and the modifier
// "declaration" where a class or member is declared. PureBasic's own words
// are left to the editor's grammar.
#pragma once

#include "lsp/dispatch.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

// The legend the initialize result announces.
json SemanticTokensLegend();
json SemanticTokens(Workspace& ws, const json& params);

}  // namespace qblx::lsp
