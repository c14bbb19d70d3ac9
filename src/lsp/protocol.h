// The requests' parameters and answers as the capabilities see them. The
// dispatch reads each request's parameters into one of these structs and
// writes the answer a capability gives back as the protocol's JSON; the
// capabilities themselves never touch JSON. Positions and ranges are in
// UTF-16 code units, lines from 0.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "text/text.h"

namespace qblx::lsp {

namespace error {
inline constexpr int kParseError = -32700;
inline constexpr int kInvalidRequest = -32600;
inline constexpr int kMethodNotFound = -32601;
inline constexpr int kInvalidParams = -32602;
inline constexpr int kInternalError = -32603;
inline constexpr int kServerNotInitialized = -32002;
inline constexpr int kRequestFailed = -32803;  // a valid request the server refuses
}  // namespace error

// Thrown by a handler to answer with an error of its choice.
struct RpcError : std::runtime_error {
  RpcError(int errorCode, const std::string& message)
      : std::runtime_error(message), code(errorCode) {}
  int code;
};

struct TextPosition {
  int64_t line = 0;
  int64_t character = 0;  // UTF-16 code units
};

// A range within one line.
struct LineRange {
  int64_t line = 0;
  int64_t start = 0;
  int64_t end = 0;
};

struct Location {
  Str path;
  LineRange range;
};

// --- parameters ---------------------------------------------------------------

struct DocumentRequest {
  Str path;
};

struct PositionRequest {
  Str path;
  TextPosition position;
};

struct ReferencesRequest : PositionRequest {
  bool includeDeclaration = true;
};

struct RenameRequest : PositionRequest {
  Str newName;
};

struct SymbolQuery {
  Str query;
};

// A diagnostic the editor hands back with a request for code actions.
struct DiagnosticRef {
  Str message;
  std::optional<TextPosition> start;  // none when its range is not readable
  std::vector<Str> related;           // the related information's messages
  size_t index = 0;  // its place among the request's diagnostics
};

struct CodeActionRequest {
  Str path;
  std::vector<DiagnosticRef> diagnostics;
};

struct CommandRequest {
  std::string command;
  std::vector<std::string> arguments;  // the text arguments, in order
};

// --- answers -------------------------------------------------------------------

struct HoverAnswer {
  Str text;  // plain text
  LineRange range;
  bool markdown = false;  // the text is markdown
};

struct Highlight {
  LineRange range;
  bool write = false;  // a declaration
};

struct PrepareRenameAnswer {
  LineRange range;
  Str placeholder;
};

struct TextEdit {
  Str path;
  LineRange range;
  Str newText;
};

struct WorkspaceEdit {
  std::vector<TextEdit> edits;  // grouped by file when written
};

struct DocumentSymbol {
  Str name;
  int kind = 0;
  Str detail;
  LineRange range;      // the whole declaring line
  LineRange selection;  // the name
  std::vector<DocumentSymbol> children;
  bool hasChildren = false;  // a class: children are written even when none
};

struct SymbolInformation {
  Str name;
  int kind = 0;
  Str container;
  Location location;
};

struct CompletionItem {
  Str label;
  int kind = 0;
  Str detail;
  bool insertLabel = false;  // insertText and sortText are written
  int64_t sortIndex = 0;
  Str documentation = {};      // written when not empty
  bool markdownDocumentation = false;
};

struct CompletionAnswer {
  std::vector<CompletionItem> items;
};

struct SignatureAnswer {
  Str label;
  // Each parameter's start and end within the label.
  std::vector<std::pair<size_t, size_t>> parameters;
  Str documentation;
  int64_t activeParameter = 0;
};

struct FoldingRange {
  int64_t startLine = 0;
  int64_t endLine = 0;
};

struct SemanticTokensAnswer {
  std::vector<int64_t> data;
};

// A quick fix: the edit, offered for one of the request's diagnostics.
struct CodeAction {
  Str title;
  size_t diagnostic = 0;  // DiagnosticRef::index
  bool preferred = false;
  TextEdit edit;
};

// Translate File: the messages, and the translation written when there were none.
struct TranslateAnswer {
  std::vector<std::pair<Location, Str>> messages;
  bool translated = false;
  std::optional<Str> output;  // the translation's path
};

}  // namespace qblx::lsp
