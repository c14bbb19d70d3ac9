/*
 * Builds hierarchy items and finds the classes, methods and procedures their targets point back
 * to. ClassAt and MethodBodyAt turn a cursor position into a class or a method body. ClassItem,
 * MethodItem, ProcedureItem and FileItem turn model entries into items whose targets record kind,
 * name, class and path, and MethodOf, ProcedureOf and SameTarget look those targets up again.
 * Items take their ranges from the file's lines as written, through ItemOn.
 */
#include "lsp/hierarchy_items.h"

#include <algorithm>

#include "foundation/class_model.h"
#include "lsp/call_sites.h"
#include "lsp/protocol_kinds.h"
#include "lsp/resolve.h"
#include "lsp/symbol_target.h"

namespace qblx::lsp {
namespace {

// An item on `line` of `path`: the whole line, and `name` within it (from
// `from` on).
HierarchyItem ItemOn(const Project& project, bool caseBlind, StrView path, int64_t line,
                     StrView name, size_t from = 0) {
  HierarchyItem item;
  item.name = Str(name);
  item.target.path = Str(path);
  item.target.line = line;
  const SourceLineList& lines = WrittenLines(project, path, caseBlind);
  int64_t length = 0, start = 0;
  // A line outside the file gives an empty range at column 0, and a name not found on its line is
  // selected from column 0.
  if (line >= 0 && size_t(line) < lines.size()) {
    const Str& text = lines[size_t(line)].Text;
    length = int64_t(text.size());
    if (const size_t at = WordColumn(text, name, from); at != Str::npos) start = int64_t(at);
  }
  // The selection is cut at the line's end and never ends before it starts: "Area" found at 9 on a
  // 14-character line selects 9 to 13.
  const int64_t end = std::min(length, start + int64_t(name.size()));
  item.range = LineRange{line, 0, length};
  item.selection = LineRange{line, start, std::max(start, end)};
  return item;
}

}  // namespace

std::vector<Project*> WorkspaceProjects(Workspace& ws, StrView path) {
  const std::vector<Str> tops = ws.Tops();
  // The project holding `path` comes first. Each top's project is then added once, compared by
  // address, so a shared project does not repeat.
  std::vector<Project*> projects{&ProjectContaining(ws, path)};
  for (const Str& top : tops) {
    Project* project = &ws.ProjectOf(top);
    if (std::find(projects.begin(), projects.end(), project) == projects.end())
      projects.push_back(project);
  }
  return projects;
}

const ClassEntry* ClassNamed(const Workspace& ws, const RunContext& model, StrView qualified,
                             StrView path) {
  // A class declared in `path` wins over one of the same qualified name elsewhere; otherwise the
  // first match in the model's order is returned, or null if there is none.
  const ClassEntry* first = nullptr;
  for (const ClassEntry& entry : model.ClassEntries) {
    if (!SameText(QualifiedClassName(entry), qualified)) continue;
    if (ws.SamePath(entry.DeclarationFile, path)) return &entry;
    if (!first) first = &entry;
  }
  return first;
}

bool SameClass(const Workspace& ws, const ClassEntry& a, const ClassEntry& b) {
  // Two entries are the same class when they are one object, or when they share a qualified name
  // (ignoring letter case) and a declaration file.
  return &a == &b || (SameText(QualifiedClassName(a), QualifiedClassName(b)) &&
                      ws.SamePath(a.DeclarationFile, b.DeclarationFile));
}

bool DescendsFrom(const Workspace& ws, const RunContext& model, const ClassEntry& entry,
                  const ClassEntry& ancestor) {
  // The line's first element is left out of the search, and an empty line gives false.
  const std::vector<const ClassEntry*> line = AncestorLine(model, entry);
  return std::any_of(line.begin() + (line.empty() ? 0 : 1), line.end(),
                     [&](const ClassEntry* above) { return SameClass(ws, *above, ancestor); });
}

std::optional<ClassFound> ClassAt(Workspace& ws, StrView path, const TextPosition& position) {
  // Only a Class target counts. The class found by its bare name may then be replaced by a
  // module-qualified one.
  const std::optional<SymbolTarget> target = TargetAt(ws, path, position, false);
  if (!target || target->kind != SymbolTarget::Kind::Class) return std::nullopt;
  Project& project = ProjectContaining(ws, path);
  if (!project.model) return std::nullopt;
  const RunContext& model = project.model->ctx;
  const ClassEntry* entry = FindClass(model, target->name);
  // "Geo::Vec2": the word alone is the class's bare name.
  const SourceLineList& lines = WrittenLines(project, path, ws.windows());
  const size_t start = target->span.start;
  // For a word right after "::", the word before the colons is taken as the module. At Geo::Vec2
  // with Vec2 at 5, the characters at 4 and 3 are ':' and the word around 2 is Geo, so Geo::Vec2
  // is looked up.
  if (size_t(position.line) < lines.size() && start >= 3) {
    const Str& text = lines[size_t(position.line)].Text;
    if (text[start - 1] == u':' && text[start - 2] == u':')
      if (const std::optional<WordSpan> module = WordAround(text, start - 3))
        if (const ClassEntry* qualified =
                FindClass(model, module->word + u"::" + target->span.word))
          entry = qualified;
  }
  if (!entry) return std::nullopt;
  return ClassFound{&project, entry};
}

MethodBody MethodBodyAt(Workspace& ws, StrView path, const TextPosition& position) {
  Project& project = ProjectContaining(ws, path);
  const SourceLineList& lines = WrittenLines(project, path, ws.windows());
  // A missing model, a line outside the file or a negative character gives an empty result.
  if (!project.model || position.line < 0 || size_t(position.line) >= lines.size() ||
      position.character < 0)
    return {};
  LineTokenizer tokenizer(ws.platform());
  for (const Body& body : BodiesOf(tokenizer, lines)) {
    // Only a body that starts on the cursor's line and belongs to a class counts.
    if (body.first != position.line || body.className.empty()) continue;
    const Str& text = lines[size_t(body.first)].Text;
    const size_t keyword = WordColumn(text, u"Method");
    // The name is searched from the end of the word Method (6 characters) when that word is on the
    // line. The cursor may stand anywhere from the name's first character to just past its last.
    const size_t at = WordColumn(text, body.name, keyword == Str::npos ? 0 : keyword + 6);
    if (at == Str::npos || size_t(position.character) < at ||
        size_t(position.character) > at + body.name.size())
      continue;
    return MethodBody{&project, BodyMethod(project.model->ctx, body)};
  }
  return {};
}

HierarchyItem ClassItem(Workspace& ws, const Project& project, const ClassEntry& entry) {
  const SourceLineList& lines = WrittenLines(project, entry.DeclarationFile, ws.windows());
  size_t from = 0;
  // The search starts past the keyword Class (5 characters), so the name found is the one after it
  // and not an equal word earlier on the line.
  if (entry.DeclarationLine >= 0 && size_t(entry.DeclarationLine) < lines.size())
    if (const size_t keyword = WordColumn(lines[size_t(entry.DeclarationLine)].Text, u"Class");
        keyword != Str::npos)
      from = keyword + 5;
  HierarchyItem item =
      ItemOn(project, ws.windows(), entry.DeclarationFile, entry.DeclarationLine, entry.Name, from);
  item.kind = symbol_kind::kClass;
  if (!entry.Module.empty()) item.detail = u"Module " + entry.Module;
  // The detail reads "Module Geo, Extends Shape", or either part alone, or stays empty.
  if (!entry.Parent.empty())
    item.detail += (item.detail.empty() ? u"Extends " : u", Extends ") + entry.Parent;
  item.target.kind = HierarchyTarget::Kind::Class;
  item.target.name = QualifiedClassName(entry);
  return item;
}

std::optional<HierarchyItem> MethodItem(Workspace& ws, const Project& project,
                                        const MemberEntry& record) {
  // Without a model, or without an owner class found by record.Owner, there is no item. The
  // method's line is read from the owner's declaration file.
  const ClassEntry* owner = project.model ? FindClass(project.model->ctx, record.Owner) : nullptr;
  if (!owner) return std::nullopt;
  HierarchyItem item =
      ItemOn(project, ws.windows(), owner->DeclarationFile, record.DeclarationLine, record.Name);
  item.kind = symbol_kind::kMethod;
  item.detail = QualifiedClassName(*owner);
  item.target.kind = HierarchyTarget::Kind::Method;
  item.target.name = record.Name;
  item.target.className = QualifiedClassName(*owner);
  return item;
}

HierarchyItem ProcedureItem(Workspace& ws, const Project& project, const ProcedureEntry& procedure) {
  HierarchyItem item = ItemOn(project, ws.windows(), procedure.DeclarationFile,
                              procedure.DeclarationLine, procedure.Name);
  item.kind = symbol_kind::kFunction;
  // The detail is the parameter list in parentheses, followed directly by ReturnType.
  item.detail = u"(" + procedure.Parameters + u")" + procedure.ReturnType;
  item.target.kind = HierarchyTarget::Kind::Procedure;
  item.target.name = procedure.Name;
  return item;
}

HierarchyItem FileItem(StrView path) {
  HierarchyItem item;
  // The name is the part after the last slash or backslash, so lib/Shapes.pbi gives Shapes.pbi; a
  // path without either is kept whole.
  const size_t cut = path.find_last_of(u"/\\");
  item.name = Str(cut == StrView::npos ? path : path.substr(cut + 1));
  item.kind = symbol_kind::kFile;
  item.target.kind = HierarchyTarget::Kind::File;
  item.target.name = Str(path);
  item.target.path = Str(path);
  return item;
}

const MemberEntry* MethodOf(const Workspace& ws, const RunContext& model,
                            const HierarchyTarget& target) {
  const ClassEntry* owner = ClassNamed(ws, model, target.className, target.path);
  if (!owner) return nullptr;
  // Only a method-like member whose Owner is the owner class itself matches; members that
  // AllMembers lists for other owners are passed over.
  for (const MemberEntry& member : owner->AllMembers)
    if (SameText(member.Name, target.name) && SameText(member.Owner, owner->Name) &&
        IsMethodLike(member.Kind))
      return &member;
  return nullptr;
}

const ProcedureEntry* ProcedureOf(const Workspace& ws, const std::vector<ProcedureEntry>& procedures,
                                  const HierarchyTarget& target) {
  // The name is compared ignoring letter case, and the path by the workspace's path rule.
  for (const ProcedureEntry& procedure : procedures)
    if (SameText(procedure.Name, target.name) && ws.SamePath(procedure.DeclarationFile, target.path))
      return &procedure;
  return nullptr;
}

bool SameTarget(const Workspace& ws, const HierarchyTarget& a, const HierarchyTarget& b) {
  // All five fields must agree: names and class names compare ignoring letter case, and paths
  // compare through ws.SamePath.
  return a.kind == b.kind && SameText(a.name, b.name) && SameText(a.className, b.className) &&
         ws.SamePath(a.path, b.path) && a.line == b.line;
}

}  // namespace qblx::lsp
