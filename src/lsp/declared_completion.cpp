/*
 * Builds completion items from the declaration index. SpotBefore reads the characters just before
 * the word's start and reports a field, constant or module-item spot, and DeclaredItems gathers
 * the candidates for that spot through a NameResolver. Items keeps only names starting with the
 * typed prefix, letter case ignored, and the first item of each lower-cased written name, so the
 * order of the Add calls decides which declaration wins. Procedures and declares get their
 * required parameters as call placeholders from RequiredPlaceholders.
 */
#include "lsp/declared_completion.h"

#include <unordered_set>

#include "language/keyword_tables.h"
#include "lsp/declaration_text.h"
#include "lsp/declared_names.h"
#include "lsp/protocol_kinds.h"

namespace qblx::lsp {
namespace {

// CompletionItemKind values of the kinds this unit gives.
constexpr int kVariableKind = 6;
constexpr int kModuleKind = 9;
constexpr int kStructKind = 22;
constexpr int kKeywordKind = 14;
constexpr int kEnumKind = 13;

// Variables and labels both end up as the variable kind; procedures, declares and macros all show
// as functions, and prototypes share the interface kind.
int ItemKind(const DeclaredName& entry) {
  switch (entry.kind) {
    case DeclKind::Procedure:
    case DeclKind::Declare:
    case DeclKind::Macro: return completion_kind::kFunction;
    case DeclKind::Structure: return kStructKind;
    case DeclKind::Field: return completion_kind::kField;
    case DeclKind::Constant: return completion_kind::kConstant;
    case DeclKind::Enumeration: return kEnumKind;
    case DeclKind::Prototype:
    case DeclKind::Interface: return completion_kind::kInterface;
    case DeclKind::Method: return completion_kind::kMethod;
    case DeclKind::Module: return kModuleKind;
    case DeclKind::Variable:
    case DeclKind::Label: break;
  }
  return kVariableKind;
}

// Letter case is ignored, and an empty prefix matches every text.
bool StartsWith(StrView text, StrView prefix) {
  return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

// The placeholders of a call to a procedure declared with `parameters`
// ("(a$, b.l = 2)"): each parameter as written up to its "=", the optional
// ones left out.
std::vector<Str> RequiredPlaceholders(StrView parameters) {
  // "(a$, b.l = 2)" gives just "a$": the comma ends "a$", then the "=" marks b.l as defaulted and
  // finish drops it. Commas inside "Array a.l(1)" stay in their part because depth is above zero.
  std::vector<Str> out;
  // Text not wrapped in parentheses gives no placeholders; "()" passes this test but leaves an
  // empty part, which finish drops.
  if (parameters.size() < 2 || parameters.front() != u'(' || parameters.back() != u')')
    return out;
  parameters = parameters.substr(1, parameters.size() - 2);
  int depth = 0;
  char16_t quote = 0;
  bool defaulted = false;
  Str part;
  // Each part is trimmed, and an empty or defaulted one is dropped; the defaulted flag is then
  // reset for the next parameter.
  auto finish = [&] {
    Str written = TrimBlanks(part);
    if (!defaulted && !written.empty()) out.push_back(std::move(written));
    part.clear();
    defaulted = false;
  };
  for (const char16_t c : parameters) {
    // Inside a quoted string only the matching closing quote matters; brackets, commas and "="
    // there are kept as text, and a single quote opens a string too.
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'(' || c == u'[') {
      ++depth;
    } else if (c == u')' || c == u']') {
      --depth;
    } else if (depth == 0 && c == u',') {
      finish();
      continue;
    } else if (depth == 0 && c == u'=') {
      defaulted = true;
    }
    if (!defaulted) part += c;
  }
  // The last parameter has no comma behind it, so it is finished here.
  finish();
  return out;
}

// Collects the answer; prefix_ is a view, so the text it views must outlive the Items object.
class Items {
 public:
  Items(Workspace& ws, StrView prefix) : ws_(ws), prefix_(prefix) {}

  void Add(const FileDeclarations& file, const DeclaredName& entry) {
    if (!StartsWith(entry.name, prefix_)) return;
    const Str written = (entry.pointer ? u"*" : u"") + entry.name;
    // Duplicates are judged by the lower-cased written name, "*" included, so "*p" and "p" both
    // appear, and the first added of a name stays.
    if (!seen_.insert(Lower(written)).second) return;
    CompletionItem item{written, ItemKind(entry), entry.text};
    if (entry.kind == DeclKind::Procedure || entry.kind == DeclKind::Declare) {
      // A call, with its parameters as placeholders; resolve finds it again.
      item.call = RequiredPlaceholders(entry.parameters);
      // The item records the file and line of its declaration.
      item.target.declaration = Location{file.path, LineRange{entry.line, -1, -1}};
    }
    // The item's documentation is the comment block above the declaring line.
    item.documentation = DocComment(file, entry.line);
    item.markdownDocumentation = ws_.formats.completionMarkdown;
    answer.items.push_back(std::move(item));
  }
  // Keywords share the same seen-set, so a keyword already added as a declared name is not added
  // twice.
  void AddWord(StrView word, int kind, StrView detail) {
    if (!StartsWith(word, prefix_) || !seen_.insert(Lower(word)).second) return;
    answer.items.push_back(CompletionItem{Str(word), kind, Str(detail)});
  }

  CompletionAnswer answer;

 private:
  Workspace& ws_;
  StrView prefix_;
  std::unordered_set<Str> seen_;
};

}  // namespace

// Examples: "p\na" at column 2 is a field spot, and "Geo::" at column 5 is a module item because
// "::" follows the word character "o". A bare "::" at the start is no spot, and Expression is
// never returned here.
std::optional<NameSpot> SpotBefore(StrView before, size_t column) {
  if (column > before.size()) return std::nullopt;
  if (column > 0 && before[column - 1] == u'\\') return NameSpot::Field;
  if (column > 0 && before[column - 1] == u'#') return NameSpot::Constant;
  if (column >= 3 && before[column - 1] == u':' && before[column - 2] == u':' &&
      IsWordChar(before[column - 3]))
    return NameSpot::ModuleItem;
  return std::nullopt;
}

CompletionAnswer DeclaredItems(Workspace& ws, StrView path, int64_t line, StrView before,
                               size_t column, NameSpot spot) {
  if (column > before.size()) return {};
  NameResolver resolver(ws);
  // File indexes the path through the platform when the index does not yet hold it.
  const FileDeclarations* file = resolver.File(path);
  if (!file) return {};
  // The prefix is the part of the word typed so far, from its start to the cursor.
  const StrView prefix = before.substr(column);
  Items items(ws, prefix);
  const DeclarationIndex& index = resolver.index();

  switch (spot) {
    case NameSpot::Field: {
      // Tokenizing the line only up to column leaves the backslash as the last token, which
      // TypeBefore walks back from.
      const Str head(before.substr(0, column));
      const std::vector<PlacedToken> toks = resolver.tokenizer().Tokens(head);
      if (toks.empty()) return {};
      const std::optional<DeclaredTarget> type = resolver.TypeBefore(*file, line, toks, toks.size() - 1);
      if (!type) return {};
      // Members lists the base structure's members before the structure's own.
      for (const DeclaredTarget& member : resolver.Members(*type)) items.Add(*member.file, *member.entry);
      break;
    }
    case NameSpot::Constant:
      // Every constant of every indexed file is offered, whatever module declares it.
      for (const FileDeclarations* each : index.Files())
        for (const DeclaredName& entry : each->names)
          if (entry.kind == DeclKind::Constant) items.Add(*each, entry);
      break;
    case NameSpot::ModuleItem: {
      // column - 2 is the first ":". For "x = Geo::Le" at column 9 the walk back stops at index 4,
      // so module is "Geo".
      size_t start = column - 2;
      while (start > 0 && IsWordChar(before[start - 1])) --start;
      const StrView module = before.substr(start, column - 2 - start);
      // Only files holding the module's name are read, and only names from a DeclareModule part
      // are offered, the module's own entry left out.
      for (const FileDeclarations* each : index.FilesWithWord(module))
        for (const DeclaredName& entry : each->names)
          if (entry.publicPart && entry.kind != DeclKind::Module && SameText(entry.module, module))
            items.Add(*each, entry);
      break;
    }
    case NameSpot::Expression: {
      // An empty prefix in an expression offers nothing.
      if (prefix.empty()) return {};
      const StrView procedure = NameResolver::ProcedureAt(*file, line);
      const StrView module = NameResolver::ModuleAt(*file, line);
      // The procedure's own variables first, then the main code's it sees.
      bool shares = false;
      if (!procedure.empty())
        for (const DeclaredName& entry : file->names)
          if (entry.kind == DeclKind::Variable && entry.procedure == procedure) {
            // Shared entries are not added themselves, since the main-code variables they name are
            // added below.
            if (entry.storage == Storage::Shared) shares = true;
            else items.Add(*file, entry);
          }
      for (const FileDeclarations* each : index.Files())
        for (const DeclaredName& entry : each->names) {
          if (entry.kind != DeclKind::Variable || !entry.procedure.empty() ||
              !SameText(entry.module, module))
            continue;
          // Outside a procedure, every main-code variable of the module is offered; inside one,
          // only Global and Threaded ones unless the procedure shares.
          if (procedure.empty() || shares || entry.storage == Storage::Global ||
              entry.storage == Storage::Threaded)
            items.Add(*each, entry);
        }
      // Procedures come before Declares, so with the seen-set a procedure's item, with its own
      // text and parameters, wins over its Declare of the same name.
      for (const DeclKind kind : {DeclKind::Procedure, DeclKind::Declare, DeclKind::Macro})
        for (const FileDeclarations* each : index.Files())
          for (const DeclaredName& entry : each->names)
            if (entry.kind == kind && (entry.module.empty() || SameText(entry.module, module) ||
                                       entry.publicPart))
              items.Add(*each, entry);
      // Keywords come last, so a declared name spelled like a keyword keeps its declared item.
      for (const ReservedWord& word : PureBasicWords()) items.AddWord(word.word, kKeywordKind, u"keyword");
      break;
    }
  }
  return std::move(items.answer);
}

}  // namespace qblx::lsp
