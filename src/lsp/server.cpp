/*
 * Receives JSON-RPC bodies, answers them through a dispatcher and collects every message for the
 * client, as a serialized string, in an output list. Register binds each method, and a gate
 * refuses requests before initialize and after shutdown. Answer wraps each workspace unit so that
 * its params are read and the disk checked before it runs. Between messages, DoIdleWork indexes
 * the workspace step by step with progress reports, then runs diagnostics, either pushing them or
 * asking a pull client to refresh. Messages raised while a notification is handled wait in
 * pending_ until Receive appends them after the response.
 */
#include "lsp/server.h"

#include <utility>

#include "lsp/call_hierarchy.h"
#include "lsp/code_actions.h"
#include "lsp/completion.h"
#include "lsp/completion_resolve.h"
#include "lsp/document_links.h"
#include "lsp/inlay_hints.h"
#include "lsp/selection_ranges.h"
#include "lsp/folding.h"
#include "lsp/implementation.h"
#include "lsp/formatting.h"
#include "lsp/navigation.h"
#include "lsp/protocol_json.h"
#include "lsp/pull_diagnostics.h"
#include "lsp/references.h"
#include "lsp/rename.h"
#include "lsp/semantic_tokens.h"
#include "lsp/signature_help.h"
#include "lsp/symbols.h"
#include "lsp/translate_command.h"
#include "lsp/type_hierarchy.h"
#include "lsp/uri.h"

namespace qblx::lsp {
namespace {

// Change kind 1 is full synchronisation, which matches didChange taking the last change's whole
// text. The semantic-token legend is the two arrays whose indexes the marks use.
json Capabilities() {
  return json{
      {"positionEncoding", "utf-16"},
      {"textDocumentSync", {{"openClose", true}, {"change", 1}, {"save", {{"includeText", true}}}}},
      {"documentSymbolProvider", true},
      {"workspaceSymbolProvider", true},
      {"completionProvider", {{"triggerCharacters", {"\\", ".", "#", ":"}}, {"resolveProvider", true}}},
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
        {"full", {{"delta", true}}},
        {"range", true}}},
      {"documentFormattingProvider", true},
      {"documentRangeFormattingProvider", true},
      {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}},
      {"diagnosticProvider", {{"interFileDependencies", true}, {"workspaceDiagnostics", true}}},
      {"executeCommandProvider", {{"commands", {kTranslateFileCommand}}}},
      {"workspace", {{"workspaceFolders", {{"supported", true}}}}},
      {"typeHierarchyProvider", true},
      {"implementationProvider", true},
      {"callHierarchyProvider", true},
      {"inlayHintProvider", true},
      {"documentLinkProvider", {{"resolveProvider", false}}},
      {"selectionRangeProvider", true},
  };
}

}  // namespace

Server::Server(Platform& system) : ws_(system) { Register(); }

void Server::Register() {
  Dispatcher& d = dispatcher_;
  // exit always passes, even after shutdown. After shutdown every other method is refused, and
  // before initialize only initialize gets through.
  d.SetGate([this](const std::string& method) -> std::optional<RpcError> {
    if (method == "exit") return std::nullopt;
    if (shutdown_) return RpcError(error::kInvalidRequest, "The server is shutting down");
    if (!initialized_ && method != "initialize")
      return RpcError(error::kServerNotInitialized, "The server is not initialized");
    return std::nullopt;
  });
  d.OnRequest("initialize", [this](const json& params) {
    // A second initialize is refused, leaving the first setup in place.
    if (initialized_) throw RpcError(error::kInvalidRequest, "initialize was already received");
    Initialize(params);
    initialized_ = true;
    return json{{"capabilities", Capabilities()},
                {"serverInfo", {{"name", "quorbelix-lsp"}, {"version", QBLX_VERSION}}}};
  });
  // A watcher registration, if any, goes into pending_, and Receive sends it after this
  // notification is handled.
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
    // Removed folders are dropped before the added ones join, with paths compared as the workspace
    // compares them, so a folder both removed and added stays.
    for (const Str& removed : paths("removed"))
      std::erase_if(folders, [&](const Str& f) { return ws_.SamePath(f, removed); });
    for (Str& added : paths("added")) folders.push_back(std::move(added));
    ws_.SetFolders(std::move(folders));
    // A new folder set with sources restarts indexing in the idle work.
    indexing_ = ws_.SourceCount() > 0;
  });
  d.OnNotification("workspace/didChangeWatchedFiles", [this](const json&) {
    // The params are not read: any watched change marks the disk as changed before the check.
    ws_.DiskChanged();
    ws_.CheckDisk();
  });
  d.OnRequest("shutdown", [this](const json&) {
    shutdown_ = true;
    return json(nullptr);
  });
  d.OnNotification("exit", [this](const json&) { exited_ = true; });

  d.OnNotification("textDocument/didOpen", [this](const json& params) {
    const json& document = Field(params, "textDocument");
    ws_.Open(DocumentPath(ws_, params), TextField(document, "text"), VersionField(document));
    // During indexing this warning waits, and IndexStep gives it once indexing ends.
    if (!indexing_) WarnOfUnseenIncluders(pending_);
  });
  d.OnNotification("textDocument/didChange", [this](const json& params) {
    const Str path = DocumentPath(ws_, params);
    const json& changes = Field(params, "contentChanges");
    // Full synchronisation: the last change holds the whole text.
    if (!changes.is_array() || changes.empty() || !ws_.IsOpen(path)) return;
    ws_.Change(path, TextField(changes.back(), "text"), VersionField(Field(params, "textDocument")));
  });
  d.OnNotification("textDocument/didSave", [this](const json& params) {
    const Str path = DocumentPath(ws_, params);
    // A save updates the text only when it carries the text and the document is open; no version
    // is passed.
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
  Answer("textDocument/semanticTokens/full/delta", SemanticTokensEdits);
  Answer("textDocument/semanticTokens/range", SemanticTokens);
  Answer("textDocument/formatting", Formatting);
  Answer("textDocument/rangeFormatting", Formatting);
  Answer("textDocument/codeAction", CodeActions);
  Answer("workspace/executeCommand", ExecuteCommand);
  Answer("textDocument/prepareTypeHierarchy", PrepareTypeHierarchy);
  Answer("typeHierarchy/supertypes", Supertypes);
  Answer("typeHierarchy/subtypes", Subtypes);
  Answer("textDocument/implementation", Implementations);
  Answer("textDocument/prepareCallHierarchy", PrepareCallHierarchy);
  Answer("callHierarchy/incomingCalls", IncomingCallsOf);
  Answer("callHierarchy/outgoingCalls", OutgoingCallsOf);
  d.OnRequest("textDocument/diagnostic", [this](const json& params) {
    ws_.CheckDisk();
    return DocumentDiagnosticReport(ws_, params);
  });
  d.OnRequest("workspace/diagnostic", [this](const json& params) {
    ws_.CheckDisk();
    return WorkspaceDiagnosticReport(ws_, params);
  });
  Answer("completionItem/resolve", ResolveCompletion);
  Answer("textDocument/inlayHint", InlayHints);
  Answer("textDocument/documentLink", DocumentLinks);
  Answer("textDocument/selectionRange", SelectionRanges);
}

// Adapts a unit that takes the workspace and its own request type to the dispatcher. ReadParams
// fills the request before CheckDisk and the unit run, and AnswerJson also gets the raw params.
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
  // Each folder needs an object with a uri. rootUri is read only when no folder was found, and
  // rootPath only when rootUri gave none.
  if (const auto it = params.find("workspaceFolders"); it != params.end() && it->is_array()) {
    for (const json& folder : *it)
      if (folder.is_object() && folder.contains("uri")) add(folder["uri"]);
  }
  if (folders.empty())
    if (const auto it = params.find("rootUri"); it != params.end()) add(*it);
  // rootPath is taken as UTF-8 path text, not as a uri.
  if (folders.empty())
    if (const auto it = params.find("rootPath"); it != params.end() && it->is_string())
      folders.push_back(FromUtf8(it->get<std::string>()));
  const json capabilities = params.value("capabilities", json::object());
  const json none = json::object();
  if (capabilities.is_object()) {
    // A missing section falls back to the empty object none, so each test below reads false.
    const json& window = capabilities.contains("window") ? capabilities["window"] : none;
    progressSupported_ = window.is_object() && window.value("workDoneProgress", false);
    const json& workspace = capabilities.contains("workspace") ? capabilities["workspace"] : none;
    const json& watched =
        workspace.is_object() && workspace.contains("didChangeWatchedFiles") ? workspace["didChangeWatchedFiles"] : none;
    watchSupported_ = watched.is_object() && watched.value("dynamicRegistration", false);
    // A client that asks for diagnostics gets none pushed; it is told to ask
    // again when a change reaches files beyond the one edited.
    const json& document = capabilities.contains("textDocument") ? capabilities["textDocument"] : none;
    // Any diagnostic object, even an empty one, makes a pull client.
    pullClient_ = document.is_object() && document.contains("diagnostic") &&
                  document["diagnostic"].is_object();
    const json& pulls =
        workspace.is_object() && workspace.contains("diagnostics") ? workspace["diagnostics"] : none;
    refreshSupported_ = pulls.is_object() && pulls.value("refreshSupport", false);
    // Walks textDocument, completion and completionItem, pointing at none once a step is missing
    // or not an object.
    const json* item = &capabilities;
    for (const char* key : {"textDocument", "completion", "completionItem"})
      item = item->is_object() && item->contains(key) ? &(*item)[key] : &none;
    const auto snippets = item->is_object() ? item->find("snippetSupport") : none.end();
    // Snippets are on only when snippetSupport is a boolean true; a string or number counts as
    // false.
    ws_.snippetSupport = item->is_object() && snippets != item->end() && snippets->is_boolean() &&
                         snippets->get<bool>();
    // Markdown where the client lists it among the formats it reads.
    auto listsMarkdown = [](const json& at) {
      if (!at.is_array()) return false;
      for (const json& format : at)
        if (format.is_string() && format.get<std::string>() == "markdown") return true;
      return false;
    };
    // Once textDocument is an object, the hover flag is set even without a hover section, and then
    // it is false. A non-object hover or completion section leaves its flag as it was.
    if (document.is_object()) {
      const json hover = document.value("hover", json::object());
      if (hover.is_object()) ws_.formats.hoverMarkdown = listsMarkdown(hover.value("contentFormat", json()));
      const json completion = document.value("completion", json::object());
      const json item = completion.is_object() ? completion.value("completionItem", json::object()) : json();
      if (item.is_object())
        ws_.formats.completionMarkdown = listsMarkdown(item.value("documentationFormat", json()));
    }
  }
  // Without folders nothing is indexed, and indexing_ is not touched.
  if (folders.empty()) return;
  ws_.SetFolders(std::move(folders));
  indexing_ = ws_.SourceCount() > 0;
}

void Server::Initialized(std::vector<std::string>& out) {
  // Registers at most once, and only when the client supports dynamic registration of watched
  // files and a folder is known.
  if (welcomed_) return;
  welcomed_ = true;
  if (!watchSupported_ || ws_.folders().empty()) return;
  // The pattern lists both lower and upper case extensions.
  const json watcher{{"globPattern", "**/*.{pb,pbi,PB,PBI}"}};
  out.push_back(ClientRequest(
      "client/registerCapability",
      json{{"registrations",
            json::array({json{{"id", "quorbelix-watch"},
                              {"method", "workspace/didChangeWatchedFiles"},
                              {"registerOptions", {{"watchers", json::array({watcher})}}}}})}}));
}

std::string Server::ClientRequest(const std::string& method, const json& params) {
  // Each request takes the next counter value in its "quorbelix-" id; null params are left out, as
  // for the diagnostic refresh.
  json request{{"jsonrpc", "2.0"},
               {"id", "quorbelix-" + std::to_string(nextRequestId_++)},
               {"method", method}};
  if (!params.is_null()) request["params"] = params;
  // Invalid UTF-8 is replaced rather than thrown on.
  return request.dump(-1, ' ', false, json::error_handler_t::replace);
}

// One call does one indexing step; DoIdleWork calls it while indexing_ is set.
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
    // Whole percent rounded down: 3 of 8 files gives 37, and no sources count as 100.
    return total == 0 ? 100 : int(ws_.IndexedCount() * 100 / total);
  };
  // The first call opens the progress with a create request for the token, then its begin report,
  // both only for a client that supports work-done progress.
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
  // While the workspace has files left, each step reports and returns with indexing_ still set.
  if (ws_.IndexStep()) {
    progress(json{{"kind", "report"},
                  {"message", std::to_string(ws_.IndexedCount()) + "/" +
                                  std::to_string(ws_.SourceCount()) + " files"},
                  {"percentage", percentage()}});
    return;
  }
  // When SettleRoot widens the folders, indexing goes on over the new sources in the next calls.
  if (ws_.SettleRoot()) {
    // The folders were widened to the project around them: its sources next.
    progress(json{{"kind", "report"},
                  {"message", std::to_string(ws_.IndexedCount()) + "/" +
                                  std::to_string(ws_.SourceCount()) + " files"},
                  {"percentage", percentage()}});
    return;
  }
  // Only now does indexing end, and the includer warning that waited while it ran is given.
  indexing_ = false;
  progress(json{{"kind", "end"}, {"message", std::to_string(ws_.SourceCount()) + " files indexed"}});
  WarnOfUnseenIncluders(out);
}

void Server::WarnOfUnseenIncluders(std::vector<std::string>& out) {
  // Warns once per server, and only when a folder is known.
  if (rootWarned_ || ws_.folders().empty()) return;
  // A folder widened here restarts indexing, and IndexStep calls this again when it ends.
  if (ws_.SettleRoot()) {
    indexing_ = true;  // warned, if still needed, once the project is indexed
    return;
  }
  const Str path = ws_.OpenIncludeWithoutIncluders();
  if (path.empty()) return;
  rootWarned_ = true;
  const std::string message =
      "Quorbelix: no source of the workspace includes " + ToUtf8(FilePart(path)) +
      ", so a rename or the references from it miss the files that include it. Open the "
      "project's folder (the one with its .pbp file or version-control folder) as the workspace.";
  // Message type 2 is the protocol's warning.
  const json notification{{"jsonrpc", "2.0"},
                          {"method", "window/showMessage"},
                          {"params", {{"type", 2}, {"message", message}}}};
  out.push_back(notification.dump(-1, ' ', false, json::error_handler_t::replace));
}

void Server::Receive(std::string_view body, std::vector<std::string>& out) {
  // The dispatcher's response, if any, goes out before the messages raised while it was handled.
  if (std::optional<json> response = dispatcher_.Handle(body))
    out.push_back(response->dump(-1, ' ', false, json::error_handler_t::replace));
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

void Server::ReceiveMalformed(std::vector<std::string>& out) {
  // A frame that cannot be read gets the dispatcher's fixed error response.
  out.push_back(Dispatcher::MalformedFrame().dump());
}

void Server::DoIdleWork(std::vector<std::string>& out) {
  if (!HasIdleWork()) return;
  // Indexing comes first; diagnostics wait until it ends.
  if (indexing_) {
    IndexStep(out);
    return;
  }
  // Records the workspace generation this diagnostic step sees.
  diagnosed_ = ws_.generation();
  std::vector<json> notifications;
  diagnosticsPending_ = diagnostics_.Step(ws_, notifications);
  // A client that does not pull gets the notifications pushed.
  if (!pullClient_) {
    for (const json& notification : notifications)
      out.push_back(notification.dump(-1, ' ', false, json::error_handler_t::replace));
    return;
  }
  // The document edited is asked for again by the client itself.
  const std::vector<Str> byChange = ws_.OpenPathsByChange();
  // The first of OpenPathsByChange stands for the document edited. With none open, edited is
  // empty, so any notification wants a refresh.
  const std::string edited = byChange.empty() ? std::string() : ws_.UriOf(byChange.front());
  for (const json& notification : notifications)
    if (notification["params"]["uri"] != edited) refreshWanted_ = true;
  // refreshWanted_ lasts across calls, so one refresh follows once the diagnostic steps are done,
  // and only for a client that supports refresh. The flag clears either way.
  if (refreshWanted_ && !diagnosticsPending_) {
    refreshWanted_ = false;
    if (refreshSupported_) out.push_back(ClientRequest("workspace/diagnostic/refresh", nullptr));
  }
}

}  // namespace qblx::lsp
