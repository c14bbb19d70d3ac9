/*
 * Translates between the protocol's JSON and the plain structs of protocol.h: each ReadParams
 * overload fills one request struct from a request's params, and each AnswerJson overload writes
 * one answer struct as the JSON the protocol expects. Reading checks shapes as it goes and throws
 * RpcError(kInvalidParams) for ill-typed positions, texts, URIs or hierarchy kinds, while optional
 * members that are absent or mistyped leave the struct's defaults in place. Paths become URIs
 * through the Workspace and come back through PathFromUri with the workspace's windows setting.
 * Some answers lean on their request: code actions copy the client's diagnostics by index, and
 * completion resolve starts from the item the client sent. Hierarchy and completion items carry
 * data written here and read back by later requests, so each writer and its reader must stay in
 * step.
 */
#include "lsp/protocol_json.h"

#include <algorithm>
#include <iterator>
#include <map>

#include "lsp/protocol_kinds.h"
#include "lsp/uri.h"
#include "lsp/workspace.h"

namespace qblx::lsp {
namespace {

// Both members must be JSON integers, so a float such as 3.0 is refused; negative values pass
// through unchanged.
TextPosition Position(const json& position) {
  const json& line = Field(position, "line");
  const json& character = Field(position, "character");
  if (!line.is_number_integer() || !character.is_number_integer())
    throw RpcError(error::kInvalidParams, "position must hold integers");
  return TextPosition{line.get<int64_t>(), character.get<int64_t>()};
}

// Workspace::UriOf turns the stored path into the URI the client knows the document by.
json LocationJson(const Workspace& ws, const Location& location) {
  return json{{"uri", ws.UriOf(location.path)}, {"range", RangeJson(location.range)}};
}

json EditJson(const TextEdit& edit) {
  return json{{"range", RangeJson(edit.range)}, {"newText", ToUtf8(edit.newText)}};
}

// Recurses into children. A symbol without hasChildren writes no "children" member even when its
// vector holds some, while a class with hasChildren writes an empty array when it has none.
json SymbolJson(const DocumentSymbol& symbol) {
  json out{{"name", ToUtf8(symbol.name)},
           {"kind", symbol.kind},
           {"range", RangeJson(symbol.range)},
           {"selectionRange", RangeJson(symbol.selection)}};
  // Only the end is replaced, so a block's range still starts on its declaring line while its
  // selection stays on the name's line.
  if (symbol.rangeEnd)
    out["range"]["end"] = {{"line", symbol.rangeEnd->line}, {"character", symbol.rangeEnd->character}};
  if (!symbol.detail.empty()) out["detail"] = ToUtf8(symbol.detail);
  if (symbol.hasChildren) {
    json children = json::array();
    for (const DocumentSymbol& child : symbol.children) children.push_back(SymbolJson(child));
    out["children"] = std::move(children);
  }
  return out;
}

// The order must match HierarchyTarget::Kind (Class, Method, Procedure, File): HierarchyItemJson
// indexes this table by the enum's value and ReadParams(HierarchyRequest) turns the found position
// back into the enum, so reordering either side breaks the round trip.
const char* const kTargetKinds[] = {"class", "method", "procedure", "file"};

// The item's "data" holds kind, name, line and, when set, the class; the path travels as the
// item's uri. ReadParams(HierarchyRequest) reads exactly these back.
json HierarchyItemJson(const Workspace& ws, const HierarchyItem& item) {
  const HierarchyTarget& target = item.target;
  json data{{"kind", kTargetKinds[size_t(target.kind)]},
            {"name", ToUtf8(target.name)},
            {"line", target.line}};
  if (!target.className.empty()) data["class"] = ToUtf8(target.className);
  json out{{"name", ToUtf8(item.name)},
           {"kind", item.kind},
           {"uri", ws.UriOf(target.path)},
           {"range", RangeJson(item.range)},
           {"selectionRange", RangeJson(item.selection)},
           {"data", std::move(data)}};
  if (!item.detail.empty()) out["detail"] = ToUtf8(item.detail);
  return out;
}

// `side` is "from" for incoming and "to" for outgoing calls; each call becomes {side: item,
// fromRanges: [...]}, with the ranges kept in the order given.
json CallsJson(const Workspace& ws, const std::vector<HierarchyCall>& calls, const char* side) {
  json out = json::array();
  for (const HierarchyCall& call : calls) {
    json ranges = json::array();
    for (const LineRange& range : call.ranges) ranges.push_back(RangeJson(range));
    out.push_back(json{{side, HierarchyItemJson(ws, call.item)}, {"fromRanges", std::move(ranges)}});
  }
  return out;
}

}  // namespace

// An empty path from PathFromUri is taken as a URI that names no file.
Str DocumentPath(const Workspace& ws, const json& params) {
  const json& uri = Field(Field(params, "textDocument"), "uri");
  if (!uri.is_string()) throw RpcError(error::kInvalidParams, "uri must be a string");
  const Str path = PathFromUri(uri.get<std::string>(), ws.windows());
  if (path.empty()) throw RpcError(error::kInvalidParams, "not a file URI");
  return path;
}

// Gives nullopt rather than throwing when the identifier is no object, has no version, or holds a
// non-integer such as null.
std::optional<int64_t> VersionField(const json& document) {
  if (!document.is_object()) return std::nullopt;
  const auto it = document.find("version");
  if (it == document.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<int64_t>();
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

// A missing or non-object context keeps includeDeclaration at its default of true.
void ReadParams(const Workspace& ws, const json& params, ReferencesRequest& out) {
  ReadParams(ws, params, static_cast<PositionRequest&>(out));
  if (const auto context = params.find("context"); context != params.end() && context->is_object())
    out.includeDeclaration = context->value("includeDeclaration", true);
}

// Reads path, then newName, then position, so a request failing on more than one of them reports
// the first in that order.
void ReadParams(const Workspace& ws, const json& params, RenameRequest& out) {
  out.path = DocumentPath(ws, params);
  out.newName = FromUtf8(TextField(params, "newName"));
  out.position = Position(Field(params, "position"));
}

// The Workspace is not needed: a query names no document.
void ReadParams(const Workspace&, const json& params, SymbolQuery& out) {
  const json& query = Field(params, "query");
  if (!query.is_string()) throw RpcError(error::kInvalidParams, "query must be a string");
  out.query = FromUtf8(query.get<std::string>());
}

// A non-array diagnostics list yields no diagnostics rather than an error. Entries without a text
// message are skipped, yet each kept one records its place in the client's array: for [bad, good]
// the good one gets index 1, which AnswerJson(CodeAction) uses to copy the right object back.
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
    // Related entries without a text message are dropped; the rest keep their order.
    if (const auto related = diagnostic.find("relatedInformation");
        related != diagnostic.end() && related->is_array())
      for (const json& info : *related)
        if (info.is_object() && info.contains("message") && info["message"].is_string())
          ref.related.push_back(FromUtf8(info["message"].get<std::string>()));
    out.diagnostics.push_back(std::move(ref));
  }
}

// The label is required, the data not: without usable data the target stays empty. A builtin name
// wins over a declaration, and a declaration needs a file URI plus integer line and character.
void ReadParams(const Workspace& ws, const json& params, CompletionResolveRequest& out) {
  out.label = FromUtf8(TextField(params, "label"));
  const auto data = params.find("data");
  if (data == params.end() || !data->is_object()) return;
  if (const auto builtin = data->find("builtin"); builtin != data->end() && builtin->is_string()) {
    out.target.builtin = FromUtf8(builtin->get<std::string>());
    return;
  }
  const auto uri = data->find("uri");
  const auto line = data->find("line"), character = data->find("character");
  if (uri == data->end() || !uri->is_string() || line == data->end() ||
      !line->is_number_integer() || character == data->end() || !character->is_number_integer())
    return;
  const Str path = PathFromUri(uri->get<std::string>(), ws.windows());
  if (path.empty()) return;
  const int64_t start = character->get<int64_t>();
  // Start and end are both the stored character, a zero-width range; a character of -1 is kept as
  // it came, the case where the label is looked up on that line.
  out.target.declaration = Location{path, LineRange{line->get<int64_t>(), start, start}};
}

void ReadParams(const Workspace& ws, const json& params, RangeRequest& out) {
  out.path = DocumentPath(ws, params);
  const json& range = Field(params, "range");
  out.range = TextRange{Position(Field(range, "start")), Position(Field(range, "end"))};
}

// One unreadable position fails the whole request, so no partial list is produced.
void ReadParams(const Workspace& ws, const json& params, SelectionRangeRequest& out) {
  out.path = DocumentPath(ws, params);
  const json& positions = Field(params, "positions");
  if (!positions.is_array()) throw RpcError(error::kInvalidParams, "positions must be an array");
  for (const json& position : positions) out.positions.push_back(Position(position));
}

// A non-string command leaves the command empty; non-string arguments become empty strings so the
// rest keep their places: ["a", 3, "b"] reads as "a", "", "b".
void ReadParams(const Workspace&, const json& params, CommandRequest& out) {
  const json& command = Field(params, "command");
  if (command.is_string()) out.command = command.get<std::string>();
  if (const auto arguments = params.find("arguments");
      arguments != params.end() && arguments->is_array())
    for (const json& argument : *arguments)
      out.arguments.push_back(argument.is_string() ? argument.get<std::string>() : std::string());
}

// The item's uri is wrapped into a textDocument object so that DocumentPath's checks apply to it
// as to any other document.
void ReadParams(const Workspace& ws, const json& params, HierarchyRequest& out) {
  const json& item = Field(params, "item");
  HierarchyTarget& target = out.target;
  target.path = DocumentPath(ws, json{{"textDocument", {{"uri", Field(item, "uri")}}}});
  const json& data = Field(item, "data");
  const std::string kind = TextField(data, "kind");
  const auto known = std::find(std::begin(kTargetKinds), std::end(kTargetKinds), kind);
  if (known == std::end(kTargetKinds))
    throw RpcError(error::kInvalidParams, "the item's data names no kind of this server");
  // The table position is the enum value: "procedure" is found at 2 and becomes Kind::Procedure.
  target.kind = HierarchyTarget::Kind(known - std::begin(kTargetKinds));
  target.name = FromUtf8(TextField(data, "name"));
  // The class is optional, but once present it must be text.
  if (data.contains("class")) target.className = FromUtf8(TextField(data, "class"));
  const json& line = Field(data, "line");
  if (!line.is_number_integer()) throw RpcError(error::kInvalidParams, "line must be an integer");
  target.line = line.get<int64_t>();
}

// The lines a range touches; an end at the start of a line leaves that line out.
void ReadLines(const json& params, int64_t& first, int64_t& last) {
  // Without a range, first and last keep the caller's values, the whole document by the requests'
  // defaults.
  const auto range = params.find("range");
  if (range == params.end()) return;
  const TextPosition start = Position(Field(*range, "start"));
  const TextPosition end = Position(Field(*range, "end"));
  first = start.line;
  last = end.character == 0 && end.line > start.line ? end.line - 1 : end.line;
}

// tabSize and insertSpaces are taken only when they are an integer and a boolean; otherwise 4 and
// true stay.
void ReadParams(const Workspace& ws, const json& params, FormattingRequest& out) {
  out.path = DocumentPath(ws, params);
  const json& options = Field(params, "options");
  if (const auto size = options.find("tabSize"); size != options.end() && size->is_number_integer())
    out.tabSize = size->get<int64_t>();
  if (const auto spaces = options.find("insertSpaces");
      spaces != options.end() && spaces->is_boolean())
    out.insertSpaces = spaces->get<bool>();
  ReadLines(params, out.firstLine, out.lastLine);
}

void ReadParams(const Workspace& ws, const json& params, SemanticTokensRequest& out) {
  out.path = DocumentPath(ws, params);
  ReadLines(params, out.firstLine, out.lastLine);
  // A present but non-string id still engages previousResultId, with empty text, so the request is
  // still treated as a delta.
  if (const auto id = params.find("previousResultId"); id != params.end())
    out.previousResultId = id->is_string() ? id->get<std::string>() : std::string();
}

// No answer is written as JSON null.
json AnswerJson(const Workspace& ws, const std::optional<Location>& answer, const json&) {
  return answer ? LocationJson(ws, *answer) : json(nullptr);
}

// The text's kind follows the markdown flag; the range is always written.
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

// Edits are grouped by their file's URI: operator[] makes a null member for a new URI and
// push_back turns it into an array, so edits keep their order within each file. No edits give
// "changes": {}.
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

// containerName is left out when the container is empty.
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

// With insertLabel, sortText is 100000 plus the index, so index 7 gives "100007" and every index
// from 0 to 899999 has six digits, making text order match numeric order.
json AnswerJson(const Workspace& ws, const CompletionAnswer& answer, const json&) {
  json items = json::array();
  for (const CompletionItem& item : answer.items) {
    const std::string label = ToUtf8(item.label);
    json out{{"label", label}, {"kind", item.kind}, {"detail", ToUtf8(item.detail)}};
    if (item.insertLabel) {
      out["insertText"] = label;
      out["sortText"] = std::to_string(100000 + item.sortIndex);
    }
    // A replacement drops insertText in favour of a textEdit over the typed prefix; filterText
    // keeps filtering on the label, and insertTextFormat 2 marks a snippet, 1 plain text.
    if (item.replace) {
      out.erase("insertText");
      out["textEdit"] =
          json{{"range", RangeJson(*item.replace)}, {"newText", ToUtf8(item.newText)}};
      out["filterText"] = label;
      out["insertTextFormat"] = item.snippet ? 2 : 1;
    }
    // A ranked sortText, when set, overrides the numeric one.
    if (!item.sortText.empty()) out["sortText"] = ToUtf8(item.sortText);
    // What completionItem/resolve needs to find the item's target again.
    if (!item.target.builtin.empty()) {
      out["data"] = json{{"builtin", ToUtf8(item.target.builtin)}};
    } else if (item.target.declaration) {
      const Location& place = *item.target.declaration;
      // These three members are exactly what ReadParams(CompletionResolveRequest) reads to rebuild
      // the declaration.
      out["data"] = json{{"uri", ws.UriOf(place.path)},
                         {"line", place.range.line},
                         {"character", place.range.start}};
    }
    if (!item.documentation.empty())
      out["documentation"] = json{{"kind", item.markdownDocumentation ? "markdown" : "plaintext"},
                                  {"value", ToUtf8(item.documentation)}};
    items.push_back(std::move(out));
  }
  // The list is always complete, so the client filters further typing itself.
  return json{{"isIncomplete", false}, {"items", items}};
}

// Each parameter is written as a [start, end] pair of offsets into the label; only one signature
// is sent, so activeSignature is 0.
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

// The id is left out when empty, as for a range answer.
json AnswerJson(const Workspace&, const SemanticTokensAnswer& answer, const json&) {
  json out{{"data", answer.data}};
  if (!answer.resultId.empty()) out["resultId"] = answer.resultId;
  return out;
}

json AnswerJson(const Workspace& ws, const SemanticTokensDelta& answer, const json& request) {
  // When the named result is no longer known, the full answer is written in its place, in the same
  // shape as a full request's.
  if (!answer.edits) return AnswerJson(ws, answer.full, request);
  json edits = json::array();
  for (const SemanticTokensEdit& edit : *answer.edits)
    edits.push_back(
        json{{"start", edit.start}, {"deleteCount", edit.deleteCount}, {"data", edit.data}});
  return json{{"resultId", answer.resultId}, {"edits", std::move(edits)}};
}

json AnswerJson(const Workspace&, const std::vector<TextEdit>& answer, const json&) {
  json out = json::array();
  for (const TextEdit& edit : answer) out.push_back(EditJson(edit));
  return out;
}

// Each action names the diagnostic object the client sent at the index ReadParams recorded, and
// carries its one edit under that edit's file URI.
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

// Each message is a location object with its text added; output is the translation's URI, or null
// when none was written.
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

json AnswerJson(const Workspace& ws, const std::optional<std::vector<HierarchyItem>>& answer,
                const json&) {
  if (!answer) return nullptr;
  json out = json::array();
  for (const HierarchyItem& item : *answer) out.push_back(HierarchyItemJson(ws, item));
  return out;
}

json AnswerJson(const Workspace& ws, const IncomingCalls& answer, const json&) {
  return CallsJson(ws, answer.calls, "from");
}

json AnswerJson(const Workspace& ws, const OutgoingCalls& answer, const json&) {
  return CallsJson(ws, answer.calls, "to");
}

// The answer is the item as the client sent it, with documentation set to the hover's contents
// object; without a hover it goes back unchanged.
json AnswerJson(const Workspace& ws, const CompletionResolveAnswer& answer, const json& request) {
  json item = request;
  if (answer.hover) item["documentation"] = AnswerJson(ws, answer.hover, request)["contents"];
  return item;
}

json AnswerJson(const Workspace&, const std::vector<InlayHint>& answer, const json&) {
  json out = json::array();
  // Every hint is a parameter hint padded on its right, so the "name:" label stands apart from the
  // argument.
  for (const InlayHint& hint : answer)
    out.push_back(json{{"position",
                        {{"line", hint.position.line}, {"character", hint.position.character}}},
                       {"label", ToUtf8(hint.label)},
                       {"kind", inlay_hint_kind::kParameter},
                       {"paddingRight", true}});
  return out;
}

json AnswerJson(const Workspace& ws, const std::vector<DocumentLink>& answer, const json&) {
  json out = json::array();
  for (const DocumentLink& link : answer)
    out.push_back(json{{"range", RangeJson(link.range)}, {"target", ws.UriOf(link.target)}});
  return out;
}

// Chains are held innermost first; walking them in reverse builds the outermost range first and
// wraps it as the parent of the next, so [word, line, block] becomes word with parent line with
// parent block.
json AnswerJson(const Workspace&, const SelectionRangeAnswer& answer, const json&) {
  auto position = [](const TextPosition& p) {
    return json{{"line", p.line}, {"character", p.character}};
  };
  json out = json::array();
  for (const std::vector<TextRange>& chain : answer.chains) {
    // Written from the outermost in, each range the parent of the next.
    json range = nullptr;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      json inner{{"range", {{"start", position(it->start)}, {"end", position(it->end)}}}};
      if (!range.is_null()) inner["parent"] = std::move(range);
      range = std::move(inner);
    }
    // An empty chain is written as an empty object so the answer still holds one entry per
    // position asked for.
    out.push_back(range.is_null() ? json::object() : std::move(range));
  }
  return out;
}

}  // namespace qblx::lsp
