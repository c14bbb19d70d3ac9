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

// What a hierarchy item names, as the server wrote it into the item's data
// and reads it back with the follow-up requests.
struct HierarchyTarget {
  enum class Kind { Class, Method, Procedure, File } kind = Kind::Class;
  Str name;       // a class by its qualified name, a method or a procedure
  Str className;  // a method's class, qualified
  Str path;       // the declaring file (the item's document)
  int64_t line = 0;  // the declaring line
};

// typeHierarchy/supertypes, /subtypes and callHierarchy/incomingCalls,
// /outgoingCalls: the item given back.
struct HierarchyRequest {
  HierarchyTarget target;
};

// Formatting of a whole document, or of its lines first..last.
struct FormattingRequest {
  Str path;
  int64_t tabSize = 4;
  bool insertSpaces = true;
  int64_t firstLine = 0;
  int64_t lastLine = INT64_MAX;
};

// Semantic tokens of a whole document, of its lines first..last (range), or
// as the edits since the result the editor holds (delta).
struct SemanticTokensRequest {
  Str path;
  int64_t firstLine = 0;
  int64_t lastLine = INT64_MAX;
  std::optional<std::string> previousResultId;  // a delta request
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
  std::optional<TextPosition> rangeEnd;  // a block: where its range ends instead
  std::vector<DocumentSymbol> children;
  bool hasChildren = false;  // a class: children are written even when none
};

struct SymbolInformation {
  Str name;
  int kind = 0;
  Str container;
  Location location;
};

// What a completion item names, for completionItem/resolve: a declaration
// of the workspace (the place hover is asked at; a start of -1 when the
// label is to be found on that line) or a built-in function.
struct CompletionTarget {
  std::optional<Location> declaration;
  Str builtin;
};

struct CompletionItem {
  Str label;
  int kind = 0;
  Str detail;
  bool insertLabel = false;  // insertText and sortText are written
  int64_t sortIndex = 0;
  // A call's parameters, each the placeholder of its argument; none for an
  // item that is no call.
  std::optional<std::vector<Str>> call = std::nullopt;
  CompletionTarget target = {};
  // Set by the ranking: the text inserted (a snippet when `snippet`) over
  // `replace`, the typed prefix, and the key the client sorts by.
  std::optional<LineRange> replace = std::nullopt;
  Str newText = {};
  bool snippet = false;
  Str sortText = {};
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

struct CompletionResolveRequest {
  Str label;
  CompletionTarget target;
};

// The hover of the item's target, its documentation.
struct CompletionResolveAnswer {
  std::optional<HoverAnswer> hover;
};

// A place of a document: both ends may stand on different lines.
struct TextRange {
  TextPosition start;
  TextPosition end;
};

struct RangeRequest {
  Str path;
  TextRange range;
};

struct SelectionRangeRequest {
  Str path;
  std::vector<TextPosition> positions;
};

// For each position asked for, its ranges from the innermost out.
struct SelectionRangeAnswer {
  std::vector<std::vector<TextRange>> chains;
};

struct InlayHint {
  TextPosition position;
  Str label;  // "name:"
};

struct DocumentLink {
  LineRange range;
  Str target;  // the file's full path
};

struct FoldingRange {
  int64_t startLine = 0;
  int64_t endLine = 0;
};

struct SemanticTokensAnswer {
  std::vector<int64_t> data;
  std::string resultId;  // none for a range
};

// The protocol's integers from `start`, `deleteCount` of them replaced by `data`.
struct SemanticTokensEdit {
  size_t start = 0;
  size_t deleteCount = 0;
  std::vector<int64_t> data;
};

// A delta request's answer: the edits to the result named, or the whole
// result when that one is no longer known.
struct SemanticTokensDelta {
  std::string resultId;
  std::optional<std::vector<SemanticTokensEdit>> edits;
  SemanticTokensAnswer full;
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

// An item of the type or call hierarchy: a class, a method, a procedure, or
// a file for its main code.
struct HierarchyItem {
  Str name;
  int kind = 0;
  Str detail;
  LineRange range;      // the whole declaring line
  LineRange selection;  // the name
  HierarchyTarget target;  // written as the item's uri and data
};

// A call hierarchy's step: the calling item (incoming) or the called one
// (outgoing), with the calls' ranges in the caller.
struct HierarchyCall {
  HierarchyItem item;
  std::vector<LineRange> ranges;
};

struct IncomingCalls {
  std::vector<HierarchyCall> calls;
};

struct OutgoingCalls {
  std::vector<HierarchyCall> calls;
};

}  // namespace qblx::lsp
