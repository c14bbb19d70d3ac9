/*
 * Answers workspace/symbol by gathering candidates from two sources into one list. The first is
 * the class model's classes and their members other than attributes, for each seen file. The
 * second is the named entries of the declaration index. A candidate is kept only when MatchName
 * accepts it against the query, and its match kind is kept with it. The list is then stable-sorted
 * with RanksBefore and cut to kMaxWorkspaceSymbols, and the symbols alone are returned.
 */
#include "lsp/symbols.h"

#include <algorithm>

#include "lsp/outline.h"
#include "lsp/protocol_kinds.h"
#include "lsp/resolve.h"
#include "lsp/symbol_match.h"

namespace qblx::lsp {
std::vector<SymbolInformation> WorkspaceSymbols(Workspace& ws, const SymbolQuery& request) {
  const Str& query = request.query;
  // The class model gives only a line, so the column is found by looking for the name as a word in
  // that line's text. A line outside the file, or a name not found there, starts the range at
  // column 0. For example, "Area" found at column 9 gives 9..13.
  auto location = [&](const FileView& file, StrView name, int64_t line) {
    int64_t start = 0;
    if (line >= 0 && size_t(line) < file.lines->size())
      if (const size_t at = WordColumn((*file.lines)[size_t(line)].Text, name); at != Str::npos)
        start = int64_t(at);
    return Location{file.path, LineRange{line, start, start + int64_t(name.size())}};
  };
  // The match kind rides beside the symbol only so the sort can rank by it; it is dropped once the
  // list is sorted.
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
      // A class's container is its module; a member's container is its class's qualified name.
      add(file, entry->Name, symbol_kind::kClass, entry->Module, entry->DeclarationLine);
      for (const MemberEntry& member : entry->Members)
        if (member.Kind != MemberKind::Attribute)
          add(file, member.Name, MemberSymbolKind(member), QualifiedClassName(*entry), member.DeclarationLine);
    }
  }
  // The rest from the declaration index: one entry per module (its
  // DeclareModule when it has one), no fields.
  for (const FileDeclarations* declared : ws.Declarations().Files()) {
    auto declaresModule = [&](StrView name) {
      return std::any_of(declared->names.begin(), declared->names.end(), [&](const DeclaredName& e) {
        return e.kind == DeclKind::Module && e.publicPart && SameText(e.name, name);
      });
    };
    for (const DeclaredName& entry : declared->names) {
      const std::optional<int> kind = DeclarationSymbolKind(entry);
      if (!kind || entry.kind == DeclKind::Field) continue;
      // A module with a public DeclareModule part is listed once: its private part is skipped when
      // the same file also holds a public module of that name, compared without regard to case.
      if (entry.kind == DeclKind::Module && !entry.publicPart && declaresModule(entry.name)) continue;
      const std::optional<MatchKind> match = MatchName(entry.name, query);
      if (!match) continue;
      // The container is "module::owner" when both are set, else whichever one is set, else empty.
      // For example, module "Geo" and owner "Vec2" give "Geo::Vec2".
      Str container = entry.owner.empty() ? entry.module
                      : entry.module.empty() ? entry.owner
                                             : entry.module + u"::" + entry.owner;
      found.push_back(Found{*match, SymbolInformation{entry.name, *kind, std::move(container),
                                                      Location{declared->path,
                                                               LineRange{entry.line, int64_t(entry.start),
                                                                         int64_t(entry.end)}}}});
    }
  }
  // The best fits first; the rest of a long list is left out.
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return RanksBefore(a.match, a.symbol.name, b.match, b.symbol.name);
  });
  // The cut comes after the sort, so the entries left out are the worst ranked.
  if (found.size() > kMaxWorkspaceSymbols) found.resize(kMaxWorkspaceSymbols);
  std::vector<SymbolInformation> out;
  for (Found& entry : found) out.push_back(std::move(entry.symbol));
  return out;
}

}  // namespace qblx::lsp
