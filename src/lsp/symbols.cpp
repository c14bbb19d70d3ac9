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
json Symbol(const FileView& file, StrView name, int64_t line, int kind, StrView detail) {
  int64_t length = 0, start = 0;
  if (line >= 0 && size_t(line) < file.lines->size()) {
    const Str& text = (*file.lines)[size_t(line)].Text;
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
  const FileView file = FileOf(ws, path);
  json out = json::array();
  for (const ClassEntry* entry : file.classes) {
    json symbol = Symbol(file, entry->Name, entry->DeclarationLine, symbol_kind::kClass,
                         entry->Parent.empty() ? Str() : u"Extends " + entry->Parent);
    json children = json::array();
    for (const MemberEntry& member : entry->Members)
      children.push_back(Symbol(file, member.Name, member.DeclarationLine, MemberKind(member),
                                MemberRowText(member)));
    symbol["children"] = children;
    out.push_back(symbol);
  }
  for (const ProcedureEntry* procedure : file.procedures)
    out.push_back(Symbol(file, procedure->Name, procedure->DeclarationLine, symbol_kind::kFunction,
                         u"(" + procedure->Parameters + u")" + procedure->ReturnType));
  return out;
}

json WorkspaceSymbols(Workspace& ws, const json& params) {
  const json& queryField = Field(params, "query");
  if (!queryField.is_string()) throw RpcError(error::kInvalidParams, "query must be a string");
  const Str query = FromUtf8(queryField.get<std::string>());
  auto matches = [&](StrView name) { return query.empty() || FindNoCase(name, query) != Str::npos; };
  auto location = [&](const FileView& file, StrView name, int64_t line) {
    int64_t start = 0;
    if (line >= 0 && size_t(line) < file.lines->size())
      if (const size_t at = WordColumn((*file.lines)[size_t(line)].Text, name); at != Str::npos)
        start = int64_t(at);
    return json{{"uri", ws.UriOf(file.path)},
                {"range", RangeJson(line, start, start + int64_t(name.size()))}};
  };
  json out = json::array();
  for (const Str& path : ws.SeenFiles()) {
    const FileView file = FileOf(ws, path);
    for (const ClassEntry* entry : file.classes) {
      if (matches(entry->Name))
        out.push_back(json{{"name", ToUtf8(entry->Name)},
                           {"kind", symbol_kind::kClass},
                           {"location", location(file, entry->Name, entry->DeclarationLine)}});
      for (const MemberEntry& member : entry->Members) {
        if (member.Kind == MemberKind::Attribute || !matches(member.Name)) continue;
        out.push_back(json{{"name", ToUtf8(member.Name)},
                           {"kind", MemberKind(member)},
                           {"containerName", ToUtf8(entry->Name)},
                           {"location", location(file, member.Name, member.DeclarationLine)}});
      }
    }
  }
  return out;
}

}  // namespace qblx::lsp
