#include "lsp/server.h"

#include <utility>

#include "lsp/code_actions.h"
#include "lsp/completion.h"
#include "lsp/folding.h"
#include "lsp/navigation.h"
#include "lsp/references.h"
#include "lsp/rename.h"
#include "lsp/semantic_tokens.h"
#include "lsp/signature_help.h"
#include "lsp/symbols.h"

namespace qblx::lsp {
namespace {

json Capabilities() {
  return json{
      {"positionEncoding", "utf-16"},
      {"textDocumentSync", {{"openClose", true}, {"change", 1}, {"save", {{"includeText", true}}}}},
      {"documentSymbolProvider", true},
      {"workspaceSymbolProvider", true},
      {"completionProvider", {{"triggerCharacters", {"\\", "."}}, {"resolveProvider", false}}},
      {"signatureHelpProvider", {{"triggerCharacters", {"(", ","}}}},
      {"definitionProvider", true},
      {"hoverProvider", true},
      {"referencesProvider", true},
      {"documentHighlightProvider", true},
      {"renameProvider", {{"prepareProvider", true}}},
      {"foldingRangeProvider", true},
      {"semanticTokensProvider", {{"legend", SemanticTokensLegend()}, {"full", true}}},
      {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}},
  };
}

std::string TextField(const json& object, const char* key) {
  const json& value = Field(object, key);
  if (!value.is_string()) throw RpcError(error::kInvalidParams, std::string(key) + " must be text");
  return value.get<std::string>();
}

}  // namespace

Server::Server(Platform& system) : ws_(system) { Register(); }

void Server::Register() {
  Dispatcher& d = dispatcher_;
  d.SetGate([this](const std::string& method) -> std::optional<RpcError> {
    if (method == "exit") return std::nullopt;
    if (shutdown_) return RpcError(error::kInvalidRequest, "The server is shutting down");
    if (!initialized_ && method != "initialize")
      return RpcError(error::kServerNotInitialized, "The server is not initialized");
    return std::nullopt;
  });
  d.OnRequest("initialize", [this](const json&) {
    if (initialized_) throw RpcError(error::kInvalidRequest, "initialize was already received");
    initialized_ = true;
    return json{{"capabilities", Capabilities()},
                {"serverInfo", {{"name", "quorbelix-lsp"}, {"version", QBLX_VERSION}}}};
  });
  d.OnNotification("initialized", [](const json&) {});
  d.OnRequest("shutdown", [this](const json&) {
    shutdown_ = true;
    return json(nullptr);
  });
  d.OnNotification("exit", [this](const json&) { exited_ = true; });

  d.OnNotification("textDocument/didOpen", [this](const json& params) {
    ws_.Open(ws_.DocumentPath(params), TextField(Field(params, "textDocument"), "text"));
  });
  d.OnNotification("textDocument/didChange", [this](const json& params) {
    const Str path = ws_.DocumentPath(params);
    const json& changes = Field(params, "contentChanges");
    // Full synchronisation: the last change holds the whole text.
    if (!changes.is_array() || changes.empty() || !ws_.IsOpen(path)) return;
    ws_.Change(path, TextField(changes.back(), "text"));
  });
  d.OnNotification("textDocument/didSave", [this](const json& params) {
    const Str path = ws_.DocumentPath(params);
    if (params.contains("text") && params["text"].is_string() && ws_.IsOpen(path))
      ws_.Change(path, params["text"].get<std::string>());
  });
  d.OnNotification("textDocument/didClose",
                   [this](const json& params) { ws_.Close(ws_.DocumentPath(params)); });

  // The requests answered from the workspace alone, each by its unit.
  using Answer = json (*)(Workspace&, const json&);
  static constexpr std::pair<const char*, Answer> kAnswers[] = {
      {"textDocument/documentSymbol", DocumentSymbols},
      {"workspace/symbol", WorkspaceSymbols},
      {"textDocument/completion", Completion},
      {"textDocument/signatureHelp", SignatureHelp},
      {"textDocument/definition", Definition},
      {"textDocument/hover", Hover},
      {"textDocument/references", References},
      {"textDocument/documentHighlight", DocumentHighlights},
      {"textDocument/prepareRename", PrepareRename},
      {"textDocument/rename", Rename},
      {"textDocument/foldingRange", FoldingRanges},
      {"textDocument/semanticTokens/full", SemanticTokens},
      {"textDocument/codeAction", CodeActions},
  };
  for (const auto& entry : kAnswers) {
    const Answer answer = entry.second;
    d.OnRequest(entry.first, [this, answer](const json& params) { return answer(ws_, params); });
  }
}

void Server::Receive(std::string_view body, std::vector<std::string>& out) {
  if (std::optional<json> response = dispatcher_.Handle(body))
    out.push_back(response->dump(-1, ' ', false, json::error_handler_t::replace));
}

void Server::ReceiveMalformed(std::vector<std::string>& out) {
  out.push_back(Dispatcher::MalformedFrame().dump());
}

void Server::DoIdleWork(std::vector<std::string>& out) {
  if (!HasIdleWork()) return;
  diagnosed_ = ws_.generation();
  for (const json& notification : diagnostics_.Refresh(ws_))
    out.push_back(notification.dump(-1, ' ', false, json::error_handler_t::replace));
}

}  // namespace qblx::lsp
