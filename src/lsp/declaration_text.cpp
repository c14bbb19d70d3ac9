/*
 * Builds the text shown for a declared name: its code, with a structure's fields or an interface's
 * methods listed again, the comment block above it, and a short word for its kind.
 * DeclarationHover joins the first two; DeclarationKindText reads only the entry's kind, owner and
 * storage.
 */
#include "lsp/declaration_text.h"

namespace qblx::lsp {

Str DocComment(const FileDeclarations& file, int64_t line) {
  std::vector<StrView> block;
  // Walks upward from the line above and stops at the first line that is not a comment; a line
  // past the file's end stops the walk at once, giving "".
  for (int64_t k = line - 1; k >= 0 && size_t(k) < file.lines.size(); --k) {
    StrView text = TrimBlanksView(file.lines[size_t(k)]);
    if (!text.starts_with(u';')) break;
    text.remove_prefix(1);
    if (text.starts_with(u' ')) text.remove_prefix(1);
    block.push_back(text);
  }
  Str out;
  // The block was gathered bottom-up, so it is joined in reverse; e.g. "; Adds" over ";  two"
  // gives "Adds", a line break, then " two", since only one blank is dropped.
  for (size_t k = block.size(); k-- > 0;) {
    out += block[k];
    if (k > 0) out += u'\n';
  }
  return out;
}

Str DeclarationCode(const FileDeclarations& file, const DeclaredName& entry) {
  Str code = entry.text;
  if (entry.kind != DeclKind::Structure && entry.kind != DeclKind::Interface) return code;
  const DeclKind member = entry.kind == DeclKind::Structure ? DeclKind::Field : DeclKind::Method;
  for (const DeclaredName& other : file.names) {
    // Members are later names of the member kind whose owner equals this name, up to the block's
    // end line; the break relies on names being stored in reading order, and a negative end line
    // leaves the scan open to the list's end.
    if (other.line <= entry.line) continue;
    if (entry.endLine >= 0 && other.line > entry.endLine) break;
    if (other.kind == member && other.owner == entry.name) code += u"\n  " + other.text;
  }
  code += entry.kind == DeclKind::Structure ? u"\nEndStructure" : u"\nEndInterface";
  return code;
}

Str DeclarationHover(const FileDeclarations& file, const DeclaredName& entry, bool markdown) {
  const Str code = DeclarationCode(file, entry);
  const Str doc = DocComment(file, entry.line);
  Str out = markdown ? u"```purebasic\n" + code + u"\n```" : code;
  if (!doc.empty()) out += u"\n\n" + doc;
  return out;
}

Str DeclarationKindText(const DeclaredName& entry) {
  switch (entry.kind) {
    case DeclKind::Procedure: return u"procedure";
    case DeclKind::Declare: return u"procedure declaration";
    case DeclKind::Structure: return u"structure";
    case DeclKind::Field: return u"field of " + entry.owner;
    case DeclKind::Constant: return u"constant";
    case DeclKind::Enumeration: return u"enumeration";
    case DeclKind::Macro: return u"macro";
    case DeclKind::Prototype: return u"prototype";
    case DeclKind::Interface: return u"interface";
    case DeclKind::Method: return u"method of " + entry.owner;
    case DeclKind::Module: return u"module";
    case DeclKind::Label: return u"label";
    // Variables take their word from their storage instead; any storage not listed reads
    // "variable".
    case DeclKind::Variable: break;
  }
  switch (entry.storage) {
    case Storage::Global: return u"global variable";
    case Storage::Protected: return u"protected variable";
    case Storage::Shared: return u"shared variable";
    case Storage::Static: return u"static variable";
    case Storage::Threaded: return u"threaded variable";
    case Storage::Parameter: return u"parameter";
    default: return u"variable";
  }
}

}  // namespace qblx::lsp
