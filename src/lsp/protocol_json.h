// The JSON forms of the requests' parameters and answers (protocol.h): read
// at the dispatch before a capability runs, written after it answered. A
// missing or mistyped parameter is an RpcError(kInvalidParams).
#pragma once

#include <optional>
#include <vector>

#include "lsp/dispatch.h"
#include "lsp/protocol.h"

namespace qblx::lsp {

class Workspace;

json RangeJson(const LineRange& range);
// The text member `key` of `object`; RpcError(kInvalidParams) when it is
// missing or no text.
std::string TextField(const json& object, const char* key);
// The path of params.textDocument.uri; RpcError for a missing or non-file URI.
Str DocumentPath(const Workspace& ws, const json& params);
// The "version" of a text document identifier, when it has a whole number.
std::optional<int64_t> VersionField(const json& document);

void ReadParams(const Workspace& ws, const json& params, DocumentRequest& out);
void ReadParams(const Workspace& ws, const json& params, PositionRequest& out);
void ReadParams(const Workspace& ws, const json& params, ReferencesRequest& out);
void ReadParams(const Workspace& ws, const json& params, RenameRequest& out);
void ReadParams(const Workspace& ws, const json& params, SymbolQuery& out);
void ReadParams(const Workspace& ws, const json& params, CodeActionRequest& out);
void ReadParams(const Workspace& ws, const json& params, CommandRequest& out);
void ReadParams(const Workspace& ws, const json& params, HierarchyRequest& out);
void ReadParams(const Workspace& ws, const json& params, FormattingRequest& out);
void ReadParams(const Workspace& ws, const json& params, SemanticTokensRequest& out);
void ReadParams(const Workspace& ws, const json& params, CompletionResolveRequest& out);
void ReadParams(const Workspace& ws, const json& params, RangeRequest& out);
void ReadParams(const Workspace& ws, const json& params, SelectionRangeRequest& out);

// Each answer's JSON; `request` is the request's parameters (code actions
// name the diagnostics they were asked for).
json AnswerJson(const Workspace& ws, const std::optional<Location>& answer, const json& request);
json AnswerJson(const Workspace& ws, const std::optional<HoverAnswer>& answer, const json& request);
json AnswerJson(const Workspace& ws, const std::optional<std::vector<Location>>& answer,
                const json& request);
json AnswerJson(const Workspace& ws, const std::optional<std::vector<Highlight>>& answer,
                const json& request);
json AnswerJson(const Workspace& ws, const PrepareRenameAnswer& answer, const json& request);
json AnswerJson(const Workspace& ws, const WorkspaceEdit& answer, const json& request);
json AnswerJson(const Workspace& ws, const std::vector<DocumentSymbol>& answer, const json& request);
json AnswerJson(const Workspace& ws, const std::vector<SymbolInformation>& answer,
                const json& request);
json AnswerJson(const Workspace& ws, const CompletionAnswer& answer, const json& request);
json AnswerJson(const Workspace& ws, const std::optional<SignatureAnswer>& answer,
                const json& request);
json AnswerJson(const Workspace& ws, const std::vector<FoldingRange>& answer, const json& request);
json AnswerJson(const Workspace& ws, const SemanticTokensAnswer& answer, const json& request);
json AnswerJson(const Workspace& ws, const SemanticTokensDelta& answer, const json& request);
json AnswerJson(const Workspace& ws, const std::vector<TextEdit>& answer, const json& request);
json AnswerJson(const Workspace& ws, const std::vector<CodeAction>& answer, const json& request);
json AnswerJson(const Workspace& ws, const TranslateAnswer& answer, const json& request);
json AnswerJson(const Workspace& ws, const std::optional<std::vector<HierarchyItem>>& answer,
                const json& request);
json AnswerJson(const Workspace& ws, const IncomingCalls& answer, const json& request);
json AnswerJson(const Workspace& ws, const OutgoingCalls& answer, const json& request);
// The item asked about, with the documentation added.
json AnswerJson(const Workspace& ws, const CompletionResolveAnswer& answer,
                const json& request);
json AnswerJson(const Workspace& ws, const std::vector<InlayHint>& answer,
                const json& request);
json AnswerJson(const Workspace& ws, const std::vector<DocumentLink>& answer,
                const json& request);
json AnswerJson(const Workspace& ws, const SelectionRangeAnswer& answer, const json& request);

}  // namespace qblx::lsp
