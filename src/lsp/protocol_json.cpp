#include "lsp/protocol_json.h"

#include <map>

#include "lsp/protocol_kinds.h"
#include "lsp/uri.h"
#include "lsp/workspace.h"

namespace qblx::lsp {
namespace {

TextPosition Position(const json& position) {
  const json& line = Field(position, "line");
  const json& character = Field(position, "character");
  if (!line.is_number_integer() || !character.is_number_integer())
    throw RpcError(error::kInvalidParams, "position must hold integers");
  return TextPosition{line.get<int64_t>(), character.get<int64_t>()};
}

json LocationJson(const Workspace& ws, const Location& location) {
  return json{{"uri", ws.UriOf(location.path)}, {"range", RangeJson(location.range)}};
}

json EditJson(const TextEdit& edit) {
  return json{{"range", RangeJson(edit.range)}, {"newText", ToUtf8(edit.newText)}};
}

json SymbolJson(const DocumentSymbol& symbol) {
  json out{{"name", ToUtf8(symbol.name)},
           {"kind", symbol.kind},
           {"range", RangeJson(symbol.range)},
           {"selectionRange", RangeJson(symbol.selection)}};
  if (!symbol.detail.empty()) out["detail"] = ToUtf8(symbol.detail);
  if (symbol.hasChildren) {
    json children = json::array();
    for (const DocumentSymbol& child : symbol.children) children.push_back(SymbolJson(child));
    out["children"] = std::move(children);
  }
  return out;
}

}  // namespace

Str DocumentPath(const Workspace& ws, const json& params) {
  const json& uri = Field(Field(params, "textDocument"), "uri");
  if (!uri.is_string()) throw RpcError(error::kInvalidParams, "uri must be a string");
  const Str path = PathFromUri(uri.get<std::string>(), ws.windows());
  if (path.empty()) throw RpcError(error::kInvalidParams, "not a file URI");
  return path;
}

std::string TextField(const json& object, const char* key) {
  const json& value = Field(object, key);
  if (!value.is_string()) throw RpcError(error::kInvalidParams, std::string(key) + " must be text");
  return value.get<std::string>();
}

json RangeJson(const LineRange& range) {
  return json{{"start", {{"line", range.line}, {"character", range.start}}},
              {"end", {{"line", range.line}, {"character", range.end}}}};
}

void ReadParams(const Workspace& ws, const json& params, DocumentRequest& out) {
  out.path = DocumentPath(ws, params);
}

void ReadParams(const Workspace& ws, const json& params, PositionRequest& out) {
  out.path = DocumentPath(ws, params);
  out.position = Position(Field(params, "position"));
}

void ReadParams(const Workspace& ws, const json& params, ReferencesRequest& out) {
  ReadParams(ws, params, static_cast<PositionRequest&>(out));
  if (const auto context = params.find("context"); context != params.end() && context->is_object())
    out.includeDeclaration = context->value("includeDeclaration", true);
}

void ReadParams(const Workspace& ws, const json& params, RenameRequest& out) {
  out.path = DocumentPath(ws, params);
  out.newName = FromUtf8(TextField(params, "newName"));
  out.position = Position(Field(params, "position"));
}

void ReadParams(const Workspace&, const json& params, SymbolQuery& out) {
  const json& query = Field(params, "query");
  if (!query.is_string()) throw RpcError(error::kInvalidParams, "query must be a string");
  out.query = FromUtf8(query.get<std::string>());
}

void ReadParams(const Workspace& ws, const json& params, CodeActionRequest& out) {
  out.path = DocumentPath(ws, params);
  const json& diagnostics = Field(Field(params, "context"), "diagnostics");
  if (!diagnostics.is_array()) return;
  for (size_t i = 0; i < diagnostics.size(); ++i) {
    const json& diagnostic = diagnostics[i];
    if (!diagnostic.is_object() || !diagnostic.contains("message") ||
        !diagnostic["message"].is_string())
      continue;
    DiagnosticRef ref;
    ref.index = i;
    ref.message = FromUtf8(diagnostic["message"].get<std::string>());
    try {
      ref.start = Position(Field(Field(diagnostic, "range"), "start"));
    } catch (const RpcError&) {
      // Only a diagnostic the quick fixes take needs its place.
    }
    if (const auto related = diagnostic.find("relatedInformation");
        related != diagnostic.end() && related->is_array())
      for (const json& info : *related)
        if (info.is_object() && info.contains("message") && info["message"].is_string())
          ref.related.push_back(FromUtf8(info["message"].get<std::string>()));
    out.diagnostics.push_back(std::move(ref));
  }
}

void ReadParams(const Workspace&, const json& params, CommandRequest& out) {
  const json& command = Field(params, "command");
  if (command.is_string()) out.command = command.get<std::string>();
  if (const auto arguments = params.find("arguments");
      arguments != params.end() && arguments->is_array())
    for (const json& argument : *arguments)
      out.arguments.push_back(argument.is_string() ? argument.get<std::string>() : std::string());
}

json AnswerJson(const Workspace& ws, const std::optional<Location>& answer, const json&) {
  return answer ? LocationJson(ws, *answer) : json(nullptr);
}

json AnswerJson(const Workspace&, const std::optional<HoverAnswer>& answer, const json&) {
  if (!answer) return nullptr;
  return json{{"contents",
               {{"kind", answer->markdown ? "markdown" : "plaintext"}, {"value", ToUtf8(answer->text)}}},
              {"range", RangeJson(answer->range)}};
}

json AnswerJson(const Workspace& ws, const std::optional<std::vector<Location>>& answer,
                const json&) {
  if (!answer) return nullptr;
  json out = json::array();
  for (const Location& location : *answer) out.push_back(LocationJson(ws, location));
  return out;
}

json AnswerJson(const Workspace&, const std::optional<std::vector<Highlight>>& answer,
                const json&) {
  if (!answer) return nullptr;
  json out = json::array();
  for (const Highlight& highlight : *answer)
    out.push_back(json{{"range", RangeJson(highlight.range)},
                       {"kind", highlight.write ? highlight_kind::kWrite : highlight_kind::kText}});
  return out;
}

json AnswerJson(const Workspace&, const PrepareRenameAnswer& answer, const json&) {
  return json{{"range", RangeJson(answer.range)}, {"placeholder", ToUtf8(answer.placeholder)}};
}

json AnswerJson(const Workspace& ws, const WorkspaceEdit& answer, const json&) {
  json changes = json::object();
  for (const TextEdit& edit : answer.edits) changes[ws.UriOf(edit.path)].push_back(EditJson(edit));
  return json{{"changes", changes}};
}

json AnswerJson(const Workspace&, const std::vector<DocumentSymbol>& answer, const json&) {
  json out = json::array();
  for (const DocumentSymbol& symbol : answer) out.push_back(SymbolJson(symbol));
  return out;
}

json AnswerJson(const Workspace& ws, const std::vector<SymbolInformation>& answer, const json&) {
  json out = json::array();
  for (const SymbolInformation& symbol : answer) {
    json item{{"name", ToUtf8(symbol.name)}, {"kind", symbol.kind}};
    if (!symbol.container.empty()) item["containerName"] = ToUtf8(symbol.container);
    item["location"] = LocationJson(ws, symbol.location);
    out.push_back(std::move(item));
  }
  return out;
}

json AnswerJson(const Workspace&, const CompletionAnswer& answer, const json&) {
  json items = json::array();
  for (const CompletionItem& item : answer.items) {
    const std::string label = ToUtf8(item.label);
    json out{{"label", label}, {"kind", item.kind}, {"detail", ToUtf8(item.detail)}};
    if (item.insertLabel) {
      out["insertText"] = label;
      out["sortText"] = std::to_string(100000 + item.sortIndex);
    }
    if (!item.documentation.empty())
      out["documentation"] = json{{"kind", item.markdownDocumentation ? "markdown" : "plaintext"},
                                  {"value", ToUtf8(item.documentation)}};
    items.push_back(std::move(out));
  }
  return json{{"isIncomplete", false}, {"items", items}};
}

json AnswerJson(const Workspace&, const std::optional<SignatureAnswer>& answer, const json&) {
  if (!answer) return nullptr;
  json parameters = json::array();
  for (const auto& [start, end] : answer->parameters)
    parameters.push_back(json{{"label", {start, end}}});
  json signature{{"label", ToUtf8(answer->label)}, {"parameters", parameters}};
  if (!answer->documentation.empty()) signature["documentation"] = ToUtf8(answer->documentation);
  return json{{"signatures", json::array({signature})},
              {"activeSignature", 0},
              {"activeParameter", answer->activeParameter}};
}

json AnswerJson(const Workspace&, const std::vector<FoldingRange>& answer, const json&) {
  json out = json::array();
  for (const FoldingRange& range : answer)
    out.push_back(json{{"startLine", range.startLine}, {"endLine", range.endLine}});
  return out;
}

json AnswerJson(const Workspace&, const SemanticTokensAnswer& answer, const json&) {
  return json{{"data", answer.data}};
}

json AnswerJson(const Workspace& ws, const std::vector<CodeAction>& answer, const json& request) {
  const json& diagnostics = request["context"]["diagnostics"];
  json out = json::array();
  for (const CodeAction& action : answer) {
    json edit{{"changes", {{ws.UriOf(action.edit.path), json::array({EditJson(action.edit)})}}}};
    out.push_back(json{{"title", ToUtf8(action.title)},
                       {"kind", "quickfix"},
                       {"diagnostics", json::array({diagnostics[action.diagnostic]})},
                       {"isPreferred", action.preferred},
                       {"edit", std::move(edit)}});
  }
  return out;
}

json AnswerJson(const Workspace& ws, const TranslateAnswer& answer, const json&) {
  json messages = json::array();
  for (const auto& [location, text] : answer.messages) {
    json message = LocationJson(ws, location);
    message["message"] = ToUtf8(text);
    messages.push_back(std::move(message));
  }
  return json{{"messages", messages},
              {"translated", answer.translated},
              {"output", answer.output ? json(ws.UriOf(*answer.output)) : json(nullptr)}};
}

}  // namespace qblx::lsp
