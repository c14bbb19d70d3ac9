#include "lsp/server.h"

#include <utility>

#include "lsp/code_actions.h"
#include "lsp/completion.h"
#include "lsp/folding.h"
#include "lsp/navigation.h"
#include "lsp/protocol_json.h"
#include "lsp/references.h"
#include "lsp/rename.h"
#include "lsp/semantic_tokens.h"
#include "lsp/signature_help.h"
#include "lsp/symbols.h"
#include "lsp/translate_command.h"
#include "lsp/uri.h"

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
      {"declarationProvider", true},
      {"hoverProvider", true},
      {"referencesProvider", true},
      {"documentHighlightProvider", true},
      {"renameProvider", {{"prepareProvider", true}}},
      {"foldingRangeProvider", true},
      {"semanticTokensProvider",
       {{"legend", {{"tokenTypes", kSemanticTokenTypes}, {"tokenModifiers", kSemanticTokenModifiers}}},
        {"full", true}}},
      {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}},
      {"executeCommandProvider", {{"commands", {kTranslateFileCommand}}}},
      {"workspace", {{"workspaceFolders", {{"supported", true}}}}},
  };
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
  d.OnRequest("initialize", [this](const json& params) {
    if (initialized_) throw RpcError(error::kInvalidRequest, "initialize was already received");
    Initialize(params);
    initialized_ = true;
    return json{{"capabilities", Capabilities()},
                {"serverInfo", {{"name", "quorbelix-lsp"}, {"version", QBLX_VERSION}}}};
  });
  d.OnNotification("initialized", [this](const json&) { Initialized(pending_); });
  d.OnNotification("workspace/didChangeWorkspaceFolders", [this](const json& params) {
    const json& event = Field(params, "event");
    std::vector<Str> folders = ws_.folders();
    auto paths = [&](const char* key) {
      std::vector<Str> out;
      if (event.is_object() && event.contains(key) && event[key].is_array())
        for (const json& folder : event[key])
          if (folder.is_object() && folder.contains("uri") && folder["uri"].is_string())
            if (Str path = PathFromUri(folder["uri"].get<std::string>(), ws_.windows()); !path.empty())
              out.push_back(std::move(path));
      return out;
    };
    for (const Str& removed : paths("removed"))
      std::erase_if(folders, [&](const Str& f) { return ws_.SamePath(f, removed); });
    for (Str& added : paths("added")) folders.push_back(std::move(added));
    ws_.SetFolders(std::move(folders));
    indexing_ = ws_.SourceCount() > 0;
  });
  d.OnNotification("workspace/didChangeWatchedFiles", [this](const json&) {
    ws_.DiskChanged();
    ws_.CheckDisk();
  });
  d.OnRequest("shutdown", [this](const json&) {
    shutdown_ = true;
    return json(nullptr);
  });
  d.OnNotification("exit", [this](const json&) { exited_ = true; });

  d.OnNotification("textDocument/didOpen", [this](const json& params) {
    ws_.Open(DocumentPath(ws_, params), TextField(Field(params, "textDocument"), "text"));
  });
  d.OnNotification("textDocument/didChange", [this](const json& params) {
    const Str path = DocumentPath(ws_, params);
    const json& changes = Field(params, "contentChanges");
    // Full synchronisation: the last change holds the whole text.
    if (!changes.is_array() || changes.empty() || !ws_.IsOpen(path)) return;
    ws_.Change(path, TextField(changes.back(), "text"));
  });
  d.OnNotification("textDocument/didSave", [this](const json& params) {
    const Str path = DocumentPath(ws_, params);
    if (params.contains("text") && params["text"].is_string() && ws_.IsOpen(path))
      ws_.Change(path, params["text"].get<std::string>());
  });
  d.OnNotification("textDocument/didClose",
                   [this](const json& params) { ws_.Close(DocumentPath(ws_, params)); });

  // The requests answered from the workspace alone, each by its unit: the
  // parameters read into the unit's request, its answer written as JSON.
  Answer("textDocument/documentSymbol", DocumentSymbols);
  Answer("workspace/symbol", WorkspaceSymbols);
  Answer("textDocument/completion", Completion);
  Answer("textDocument/signatureHelp", SignatureHelp);
  Answer("textDocument/definition", Definition);
  Answer("textDocument/declaration", DeclarationOf);
  Answer("textDocument/hover", Hover);
  Answer("textDocument/references", References);
  Answer("textDocument/documentHighlight", DocumentHighlights);
  Answer("textDocument/prepareRename", PrepareRename);
  Answer("textDocument/rename", Rename);
  Answer("textDocument/foldingRange", FoldingRanges);
  Answer("textDocument/semanticTokens/full", SemanticTokens);
  Answer("textDocument/codeAction", CodeActions);
  Answer("workspace/executeCommand", ExecuteCommand);
}

template <typename Request, typename Result>
void Server::Answer(const char* method, Result (*unit)(Workspace&, const Request&)) {
  dispatcher_.OnRequest(method, [this, unit](const json& params) {
    Request request;
    ReadParams(ws_, params, request);
    ws_.CheckDisk();
    return AnswerJson(ws_, unit(ws_, request), params);
  });
}

void Server::Initialize(const json& params) {
  if (!params.is_object()) return;
  // The folders: workspaceFolders, else rootUri, else rootPath.
  std::vector<Str> folders;
  auto add = [&](const json& uri) {
    if (!uri.is_string()) return;
    const Str path = PathFromUri(uri.get<std::string>(), ws_.windows());
    if (!path.empty()) folders.push_back(path);
  };
  if (const auto it = params.find("workspaceFolders"); it != params.end() && it->is_array()) {
    for (const json& folder : *it)
      if (folder.is_object() && folder.contains("uri")) add(folder["uri"]);
  }
  if (folders.empty())
    if (const auto it = params.find("rootUri"); it != params.end()) add(*it);
  if (folders.empty())
    if (const auto it = params.find("rootPath"); it != params.end() && it->is_string())
      folders.push_back(FromUtf8(it->get<std::string>()));
  const json capabilities = params.value("capabilities", json::object());
  const json none = json::object();
  if (capabilities.is_object()) {
    const json& window = capabilities.contains("window") ? capabilities["window"] : none;
    progressSupported_ = window.is_object() && window.value("workDoneProgress", false);
    const json& workspace = capabilities.contains("workspace") ? capabilities["workspace"] : none;
    const json& watched =
        workspace.is_object() && workspace.contains("didChangeWatchedFiles") ? workspace["didChangeWatchedFiles"] : none;
    watchSupported_ = watched.is_object() && watched.value("dynamicRegistration", false);
    // Markdown where the client lists it among the formats it reads.
    auto listsMarkdown = [](const json& at) {
      if (!at.is_array()) return false;
      for (const json& format : at)
        if (format.is_string() && format.get<std::string>() == "markdown") return true;
      return false;
    };
    const json& document = capabilities.contains("textDocument") ? capabilities["textDocument"] : none;
    if (document.is_object()) {
      const json hover = document.value("hover", json::object());
      if (hover.is_object()) ws_.formats.hoverMarkdown = listsMarkdown(hover.value("contentFormat", json()));
      const json completion = document.value("completion", json::object());
      const json item = completion.is_object() ? completion.value("completionItem", json::object()) : json();
      if (item.is_object())
        ws_.formats.completionMarkdown = listsMarkdown(item.value("documentationFormat", json()));
    }
  }
  if (folders.empty()) return;
  ws_.SetFolders(std::move(folders));
  indexing_ = ws_.SourceCount() > 0;
}

void Server::Initialized(std::vector<std::string>& out) {
  if (welcomed_) return;
  welcomed_ = true;
  if (!watchSupported_ || ws_.folders().empty()) return;
  const json watcher{{"globPattern", "**/*.{pb,pbi,PB,PBI}"}};
  out.push_back(ClientRequest(
      "client/registerCapability",
      json{{"registrations",
            json::array({json{{"id", "quorbelix-watch"},
                              {"method", "workspace/didChangeWatchedFiles"},
                              {"registerOptions", {{"watchers", json::array({watcher})}}}}})}}));
}

std::string Server::ClientRequest(const std::string& method, const json& params) {
  const json request{{"jsonrpc", "2.0"},
                     {"id", "quorbelix-" + std::to_string(nextRequestId_++)},
                     {"method", method},
                     {"params", params}};
  return request.dump(-1, ' ', false, json::error_handler_t::replace);
}

void Server::IndexStep(std::vector<std::string>& out) {
  static constexpr const char* kToken = "quorbelix-index";
  auto progress = [&](json value) {
    if (!progressSupported_) return;
    const json notification{{"jsonrpc", "2.0"},
                            {"method", "$/progress"},
                            {"params", {{"token", kToken}, {"value", std::move(value)}}}};
    out.push_back(notification.dump(-1, ' ', false, json::error_handler_t::replace));
  };
  auto percentage = [&] {
    const size_t total = ws_.SourceCount();
    return total == 0 ? 100 : int(ws_.IndexedCount() * 100 / total);
  };
  if (!progressBegun_) {
    progressBegun_ = true;
    if (progressSupported_)
      out.push_back(ClientRequest("window/workDoneProgress/create", json{{"token", kToken}}));
    progress(json{{"kind", "begin"},
                  {"title", "Indexing"},
                  {"message", std::to_string(ws_.SourceCount()) + " files"},
                  {"cancellable", false},
                  {"percentage", percentage()}});
  }
  if (ws_.IndexStep()) {
    progress(json{{"kind", "report"},
                  {"message", std::to_string(ws_.IndexedCount()) + "/" +
                                  std::to_string(ws_.SourceCount()) + " files"},
                  {"percentage", percentage()}});
    return;
  }
  indexing_ = false;
  progress(json{{"kind", "end"}, {"message", std::to_string(ws_.SourceCount()) + " files indexed"}});
}

void Server::Receive(std::string_view body, std::vector<std::string>& out) {
  if (std::optional<json> response = dispatcher_.Handle(body))
    out.push_back(response->dump(-1, ' ', false, json::error_handler_t::replace));
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

void Server::ReceiveMalformed(std::vector<std::string>& out) {
  out.push_back(Dispatcher::MalformedFrame().dump());
}

void Server::DoIdleWork(std::vector<std::string>& out) {
  if (!HasIdleWork()) return;
  if (indexing_) {
    IndexStep(out);
    return;
  }
  diagnosed_ = ws_.generation();
  for (const json& notification : diagnostics_.Refresh(ws_))
    out.push_back(notification.dump(-1, ' ', false, json::error_handler_t::replace));
}

}  // namespace qblx::lsp
