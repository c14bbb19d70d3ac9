// The numbers the protocol gives the kinds of things the server names.
#pragma once

namespace qblx::lsp {

// CompletionItemKind.
namespace completion_kind {
inline constexpr int kMethod = 2;
inline constexpr int kFunction = 3;
inline constexpr int kField = 5;
inline constexpr int kClass = 7;
inline constexpr int kInterface = 8;
inline constexpr int kConstant = 21;
}  // namespace completion_kind

// SymbolKind.
namespace symbol_kind {
inline constexpr int kFile = 1;
inline constexpr int kModule = 2;
inline constexpr int kClass = 5;
inline constexpr int kMethod = 6;
inline constexpr int kField = 8;
inline constexpr int kEnum = 10;
inline constexpr int kInterface = 11;
inline constexpr int kFunction = 12;
inline constexpr int kVariable = 13;
inline constexpr int kConstant = 14;
inline constexpr int kEnumMember = 22;
inline constexpr int kStruct = 23;
// The protocol has no kind for macros; Operator keeps them apart from
// procedures and constants.
inline constexpr int kMacro = 25;
}  // namespace symbol_kind

// DiagnosticSeverity.
inline constexpr int kSeverityError = 1;

// DocumentHighlightKind.
namespace highlight_kind {
inline constexpr int kText = 1;
inline constexpr int kWrite = 3;
}  // namespace highlight_kind

// InlayHintKind.
namespace inlay_hint_kind {
inline constexpr int kParameter = 2;
}  // namespace inlay_hint_kind

}  // namespace qblx::lsp
