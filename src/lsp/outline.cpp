/*
 * Builds the outline of one file from two sources: classes and their members from the project's
 * file view, and every other declaration from the workspace's declaration index, read again for
 * the file's current text. Each becomes a flat Node with its line, its name's column and, for a
 * block, its last line. The nodes are then sorted by place and nested with a stack of open blocks.
 * Assemble finally turns that tree of indices into nested DocumentSymbols.
 */
#include "lsp/outline.h"

#include <algorithm>
#include <optional>

#include "lsp/protocol_kinds.h"
#include "lsp/resolve.h"

namespace qblx::lsp {
namespace {

// The whole declaring line and the name within it.
DocumentSymbol Symbol(const FileView& file, StrView name, int64_t line, int kind, StrView detail) {
  // When the line lies outside the file's lines, length and start stay 0, so range and selection
  // are both empty at column 0 of that line.
  int64_t length = 0, start = 0;
  if (line >= 0 && size_t(line) < file.lines->size()) {
    const Str& text = (*file.lines)[size_t(line)].Text;
    length = int64_t(text.size());
    // A name not found as a word of its own leaves the selection at column 0.
    if (const size_t at = WordColumn(text, name); at != Str::npos) start = int64_t(at);
  }
  // For "  Class Shape" the name is found at column 8 and the line is 13 long, so end is 13; a
  // name running past the text is cut at the line's end.
  const int64_t end = std::min(length, start + int64_t(name.size()));
  DocumentSymbol symbol;
  symbol.name = Str(name);
  symbol.kind = kind;
  symbol.detail = Str(detail);
  // The range covers only the declaring line, so a class is not a block for nesting: nothing from
  // the index is placed inside it by place.
  symbol.range = LineRange{line, 0, length};
  symbol.selection = LineRange{line, start, std::max(start, end)};
  return symbol;
}

}  // namespace

std::optional<int> DeclarationSymbolKind(const DeclaredName& entry) {
  switch (entry.kind) {
    case DeclKind::Module: return symbol_kind::kModule;
    case DeclKind::Procedure: return symbol_kind::kFunction;
    case DeclKind::Structure: return symbol_kind::kStruct;
    case DeclKind::Field: return symbol_kind::kField;
    case DeclKind::Interface: return symbol_kind::kInterface;
    case DeclKind::Prototype: return symbol_kind::kInterface;
    case DeclKind::Method: return symbol_kind::kMethod;
    case DeclKind::Enumeration: return symbol_kind::kEnum;
    case DeclKind::Constant:
      // A constant with an owner belongs to an enumeration and is shown as its member; one without
      // an owner stands on its own.
      return entry.owner.empty() ? symbol_kind::kConstant : symbol_kind::kEnumMember;
    case DeclKind::Macro: return symbol_kind::kMacro;
    case DeclKind::Variable:
      if (entry.storage == Storage::Global || entry.storage == Storage::Threaded)
        return symbol_kind::kVariable;
      // Local variables and parameters are left out of the outline.
      return std::nullopt;
    case DeclKind::Declare:
    case DeclKind::Label: return std::nullopt;
  }
  return std::nullopt;
}

namespace {

// The kinds with a closing line: their range runs to that line, and later entries on the lines
// they cover nest under them.
bool IsBlock(DeclKind kind) {
  return kind == DeclKind::Module || kind == DeclKind::Procedure || kind == DeclKind::Structure ||
         kind == DeclKind::Interface || kind == DeclKind::Enumeration || kind == DeclKind::Macro;
}

// One entry of the outline before it is nested: where it starts, and for a
// block the last line it holds.
struct Node {
  DocumentSymbol symbol;
  int64_t line = 0;
  int64_t start = 0;
  int64_t lastLine = -1;  // -1: holds nothing
  // Indices into the same nodes vector, filled by the nesting pass.
  std::vector<size_t> children;
};

// Moves each symbol out of its node, so each node may be assembled only once; the nesting pass
// puts every index in exactly one roots or children list.
DocumentSymbol Assemble(std::vector<Node>& nodes, size_t k) {
  DocumentSymbol symbol = std::move(nodes[k].symbol);
  for (const size_t child : nodes[k].children) symbol.children.push_back(Assemble(nodes, child));
  // A flag set by the caller, as for a class with no members, is kept even when nothing nested.
  symbol.hasChildren = symbol.hasChildren || !symbol.children.empty();
  return symbol;
}

}  // namespace

std::vector<DocumentSymbol> DocumentSymbols(Workspace& ws, const DocumentRequest& request) {
  const FileView file = FileOf(ws, request.path);
  std::vector<Node> nodes;
  for (const ClassEntry* entry : file.classes) {
    DocumentSymbol symbol = Symbol(file, entry->Name, entry->DeclarationLine, symbol_kind::kClass,
                                   entry->Parent.empty() ? Str() : u"Extends " + entry->Parent);
    // Set even for a class with no members.
    symbol.hasChildren = true;
    for (const MemberEntry& member : entry->Members)
      symbol.children.push_back(Symbol(file, member.Name, member.DeclarationLine,
                                       MemberSymbolKind(member), MemberRowText(member)));
    const int64_t start = symbol.selection.start;
    // lastLine -1 keeps index entries from nesting under a class; its members are already attached
    // as children.
    nodes.push_back(Node{std::move(symbol), entry->DeclarationLine, start, -1, {}});
  }
  // The file as the editor or the disk holds it now (read again, indexed
  // again only when its bytes changed).
  const FileDeclarations* declared = ws.Declarations().Update(ws.platform(), ws.EditorPath(request.path));
  // When the file cannot be read, the outline holds only the classes.
  if (declared) {
    const int64_t lastLine = int64_t(declared->lines.size()) - 1;
    auto lineLength = [&](int64_t line) {
      return line >= 0 && line <= lastLine ? int64_t(declared->lines[size_t(line)].size()) : 0;
    };
    for (const DeclaredName& entry : declared->names) {
      const std::optional<int> kind = DeclarationSymbolKind(entry);
      // Kinds the outline leaves out and lines outside the file are skipped, so the line index
      // below stays in range.
      if (!kind || entry.line < 0 || entry.line > lastLine) continue;
      // Constants and pointers are shown, and selected, with their mark.
      int64_t start = int64_t(entry.start);
      const Str& text = declared->lines[size_t(entry.line)];
      Str name = entry.name;
      // For "#Top = 1" the index gives Top at columns 1 to 4; the '#' before it moves start to 0
      // and the name becomes "#Top", while end stays 4.
      if (start > 0 && size_t(start) <= text.size() &&
          ((entry.kind == DeclKind::Constant && text[size_t(start) - 1] == u'#') ||
           (entry.pointer && text[size_t(start) - 1] == u'*'))) {
        --start;
        name = text[size_t(start)] + name;
      }
      DocumentSymbol symbol;
      symbol.name = std::move(name);
      symbol.kind = *kind;
      // The detail is shown only when the declaring text says more than the bare name.
      symbol.detail = entry.text == entry.name ? Str() : entry.text;
      symbol.selection = LineRange{entry.line, start, int64_t(entry.end)};
      int64_t last = -1;
      if (IsBlock(entry.kind)) {
        // A block left open runs to the end of the file.
        last = entry.endLine >= entry.line ? entry.endLine : lastLine;
        // Procedures and macros still nest what lies inside them (Late under Main), but they are
        // flagged only through Assemble, once something has actually nested.
        symbol.hasChildren = entry.kind != DeclKind::Procedure && entry.kind != DeclKind::Macro;
        symbol.range = LineRange{entry.line, 0, lineLength(entry.line)};
        symbol.rangeEnd = TextPosition{last, lineLength(last)};
      } else {
        // Non-blocks keep last at -1, so nothing nests under them.
        symbol.range = LineRange{entry.line, 0, lineLength(entry.line)};
      }
      nodes.push_back(Node{std::move(symbol), entry.line, start, last, {}});
    }
  }
  // Nested by place: each entry goes into the innermost block holding it.
  std::vector<size_t> order(nodes.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = k;
  // The sort is by line, then by column; stable_sort keeps insertion order on ties, so a class
  // comes before an index entry at the same place.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return nodes[a].line != nodes[b].line ? nodes[a].line < nodes[b].line : nodes[a].start < nodes[b].start;
  });
  // open is a stack of the blocks still covering the current line, innermost last.
  std::vector<size_t> roots, open;
  for (const size_t k : order) {
    while (!open.empty() && nodes[open.back()].lastLine < nodes[k].line) open.pop_back();
    (open.empty() ? roots : nodes[open.back()].children).push_back(k);
    // A block whose last line equals its own line still holds later entries on that same line.
    if (nodes[k].lastLine >= nodes[k].line) open.push_back(k);
  }
  std::vector<DocumentSymbol> out;
  for (const size_t k : roots) out.push_back(Assemble(nodes, k));
  return out;
}

// Attributes become fields, prototypes interfaces, and every other member a method.
int MemberSymbolKind(const MemberEntry& member) {
  if (member.Kind == MemberKind::Attribute) return symbol_kind::kField;
  if (member.Kind == MemberKind::Prototype) return symbol_kind::kInterface;
  return symbol_kind::kMethod;
}

}  // namespace qblx::lsp
