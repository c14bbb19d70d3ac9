#include "lsp/symbols.h"

#include <algorithm>

#include "lsp/protocol_kinds.h"
#include "lsp/resolve.h"
#include "lsp/symbol_match.h"

namespace qblx::lsp {
namespace {

int MemberKind(const MemberEntry& member) {
  if (member.Kind == MemberKind::Attribute) return symbol_kind::kField;
  if (member.Kind == MemberKind::Prototype) return symbol_kind::kInterface;
  return symbol_kind::kMethod;
}

// The whole declaring line and the name within it.
DocumentSymbol Symbol(const FileView& file, StrView name, int64_t line, int kind, StrView detail) {
  int64_t length = 0, start = 0;
  if (line >= 0 && size_t(line) < file.lines->size()) {
    const Str& text = (*file.lines)[size_t(line)].Text;
    length = int64_t(text.size());
    if (const size_t at = WordColumn(text, name); at != Str::npos) start = int64_t(at);
  }
  const int64_t end = std::min(length, start + int64_t(name.size()));
  DocumentSymbol symbol;
  symbol.name = Str(name);
  symbol.kind = kind;
  symbol.detail = Str(detail);
  symbol.range = LineRange{line, 0, length};
  symbol.selection = LineRange{line, start, std::max(start, end)};
  return symbol;
}

}  // namespace

std::vector<DocumentSymbol> DocumentSymbols(Workspace& ws, const DocumentRequest& request) {
  const FileView file = FileOf(ws, request.path);
  std::vector<DocumentSymbol> out;
  for (const ClassEntry* entry : file.classes) {
    DocumentSymbol symbol = Symbol(file, entry->Name, entry->DeclarationLine, symbol_kind::kClass,
                                   entry->Parent.empty() ? Str() : u"Extends " + entry->Parent);
    symbol.hasChildren = true;
    for (const MemberEntry& member : entry->Members)
      symbol.children.push_back(Symbol(file, member.Name, member.DeclarationLine,
                                       MemberKind(member), MemberRowText(member)));
    out.push_back(std::move(symbol));
  }
  for (const ProcedureEntry* procedure : file.procedures)
    out.push_back(Symbol(file, procedure->Name, procedure->DeclarationLine, symbol_kind::kFunction,
                         u"(" + procedure->Parameters + u")" + procedure->ReturnType));
  return out;
}

std::vector<SymbolInformation> WorkspaceSymbols(Workspace& ws, const SymbolQuery& request) {
  const Str& query = request.query;
  auto location = [&](const FileView& file, StrView name, int64_t line) {
    int64_t start = 0;
    if (line >= 0 && size_t(line) < file.lines->size())
      if (const size_t at = WordColumn((*file.lines)[size_t(line)].Text, name); at != Str::npos)
        start = int64_t(at);
    return Location{file.path, LineRange{line, start, start + int64_t(name.size())}};
  };
  struct Found {
    MatchKind match;
    SymbolInformation symbol;
  };
  std::vector<Found> found;
  auto add = [&](const FileView& file, StrView name, int kind, Str container, int64_t line) {
    if (const std::optional<MatchKind> match = MatchName(name, query))
      found.push_back(Found{*match, SymbolInformation{Str(name), kind, std::move(container),
                                                      location(file, name, line)}});
  };
  for (const Str& path : ws.SeenFiles()) {
    const FileView file = FileOf(ws, path);
    for (const ClassEntry* entry : file.classes) {
      add(file, entry->Name, symbol_kind::kClass, entry->Module, entry->DeclarationLine);
      for (const MemberEntry& member : entry->Members)
        if (member.Kind != MemberKind::Attribute)
          add(file, member.Name, MemberKind(member), QualifiedClassName(*entry), member.DeclarationLine);
    }
    for (const ProcedureEntry* procedure : file.procedures)
      add(file, procedure->Name, symbol_kind::kFunction, Str(), procedure->DeclarationLine);
  }
  // The best fits first; the rest of a long list is left out.
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return RanksBefore(a.match, a.symbol.name, b.match, b.symbol.name);
  });
  if (found.size() > kMaxWorkspaceSymbols) found.resize(kMaxWorkspaceSymbols);
  std::vector<SymbolInformation> out;
  for (Found& entry : found) out.push_back(std::move(entry.symbol));
  return out;
}

}  // namespace qblx::lsp
