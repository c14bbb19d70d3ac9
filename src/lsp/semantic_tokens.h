// textDocument/semanticTokens/full: the classes, methods and attributes of a
// document (declared, or reached behind a backslash as the member uses find
// them) and the toolset's keywords, with the standard token types
// "class", "method", "property" and "keyword" and the modifier
// "declaration" where a class or member is declared. PureBasic's own words
// are left to the editor's grammar.
#pragma once

#include <array>
#include <string_view>

#include "lsp/protocol.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

// The legend the initialize result announces: a token's type and its
// modifiers' bits index these lists.
inline constexpr std::array<std::string_view, 4> kSemanticTokenTypes = {"class", "method",
                                                                         "property", "keyword"};
inline constexpr std::array<std::string_view, 1> kSemanticTokenModifiers = {"declaration"};

SemanticTokensAnswer SemanticTokens(Workspace& ws, const DocumentRequest& request);

}  // namespace qblx::lsp
