#include "lsp/symbols.h"

#include "lsp/protocol_kinds.h"
#include "lsp/resolve.h"

namespace qblx::lsp {
namespace {

int MemberKind(const MemberEntry& member) {
  if (member.Kind == MemberKind::Attribute) return symbol_kind::kField;
  if (member.Kind == MemberKind::Prototype) return symbol_kind::kInterface;
  return symbol_kind::kMethod;
}

// The whole declaring line and the name within it.
json Symbol(const FileIndex& index, StrView name, int64_t line, int kind, StrView detail) {
  int64_t length = 0, start = 0;
  if (line >= 0 && size_t(line) < index.lines.size()) {
    const Str& text = index.lines[size_t(line)].Text;
    length = int64_t(text.size());
    if (const size_t at = WordColumn(text, name); at != Str::npos) start = int64_t(at);
  }
  const int64_t end = std::min(length, start + int64_t(name.size()));
  json symbol{{"name", ToUtf8(name)},
              {"kind", kind},
              {"range", RangeJson(line, 0, length)},
              {"selectionRange", RangeJson(line, start, std::max(start, end))}};
  if (!detail.empty()) symbol["detail"] = ToUtf8(detail);
  return symbol;
}

}  // namespace

json DocumentSymbols(Workspace& ws, const json& params) {
  const Str path = ws.DocumentPath(params);
  const auto index = ws.Index(path);
  json out = json::array();
  for (const IndexedClass& entry : index->classes) {
    json symbol = Symbol(*index, entry.name, entry.line, symbol_kind::kClass,
                         entry.parent.empty() ? Str() : u"Extends " + entry.parent);
    json children = json::array();
    for (const MemberEntry& member : entry.members)
      children.push_back(
          Symbol(*index, member.Name, member.LineRef, MemberKind(member), MemberRowText(member)));
    symbol["children"] = children;
    out.push_back(symbol);
  }
  for (const ProcedureEntry& procedure : index->procedures)
    out.push_back(Symbol(*index, procedure.Name, procedure.LineRef, symbol_kind::kFunction,
                         u"(" + procedure.Parameters + u")" + procedure.ReturnType));
  return out;
}

json WorkspaceSymbols(Workspace& ws, const json& params) {
  const json& queryField = Field(params, "query");
  if (!queryField.is_string()) throw RpcError(error::kInvalidParams, "query must be a string");
  const Str query = FromUtf8(queryField.get<std::string>());
  auto matches = [&](StrView name) { return query.empty() || FindNoCase(name, query) != Str::npos; };
  auto location = [&](const FileIndex& index, StrView name, int64_t line) {
    int64_t start = 0;
    if (line >= 0 && size_t(line) < index.lines.size())
      if (const size_t at = WordColumn(index.lines[size_t(line)].Text, name); at != Str::npos)
        start = int64_t(at);
    return json{{"uri", ws.UriOf(index.path)},
                {"range", RangeJson(line, start, start + int64_t(name.size()))}};
  };
  json out = json::array();
  for (const Str& file : ws.SeenFiles()) {
    const auto index = ws.Index(file);
    for (const IndexedClass& entry : index->classes) {
      if (matches(entry.name))
        out.push_back(json{{"name", ToUtf8(entry.name)},
                           {"kind", symbol_kind::kClass},
                           {"location", location(*index, entry.name, entry.line)}});
      for (const MemberEntry& member : entry.members) {
        if (member.Kind == MemberKind::Attribute || !matches(member.Name)) continue;
        out.push_back(json{{"name", ToUtf8(member.Name)},
                           {"kind", MemberKind(member)},
                           {"containerName", ToUtf8(entry.name)},
                           {"location", location(*index, member.Name, member.LineRef)}});
      }
    }
  }
  return out;
}

}  // namespace qblx::lsp
