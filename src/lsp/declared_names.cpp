/*
 * Resolves names to declarations from the workspace's declaration index. At finds the identifier
 * under a column and tries, in order, the declaration starting there, a constant, a field behind
 * "\", a module item behind "Module::", a type behind ".", a label behind Goto or Gosub, a
 * variable, then procedures and other named kinds. Variable applies procedure scope: the
 * procedure's own declarations, then main-code ones reached through Shared, Global or Threaded.
 * TypeNamed caches type lookups in types_, and Field, Members and Extends follow Extends bases up
 * to 16 levels deep. Places reads only the lines the index says hold a word, tokenizes them again
 * and keeps the tokens that refer to the target.
 */
#include "lsp/declared_names.h"

#include <algorithm>

#include "language/keyword_tables.h"
#include "lsp/workspace.h"

namespace qblx::lsp {
namespace {

// Only one leading "#" or "*" is removed: "#Max" gives "Max", and "**p" gives "*p".
StrView Bare(StrView word) {
  if (!word.empty() && (word[0] == u'#' || word[0] == u'*')) word.remove_prefix(1);
  return word;
}

// Matches only tokens of the "other" type with exactly this text.
bool IsOp(const PlacedToken& t, StrView text) { return t.type == kPbscTypeOther && t.text == text; }
bool IsName(const PlacedToken& t) { return t.type == kPbscTypeIdentifier && !t.text.empty(); }

// The module written before token `i` as "Module::", or nothing.
std::optional<StrView> ModuleBefore(const std::vector<PlacedToken>& toks, size_t i) {
  // "::" arrives as two ":" tokens, so for the tokens Geo, ":", ":", Len and i = 3 this gives
  // "Geo".
  if (i >= 3 && IsOp(toks[i - 1], u":") && IsOp(toks[i - 2], u":") && IsName(toks[i - 3]))
    return toks[i - 3].text;
  return std::nullopt;
}

// The kinds a name written after "." can stand for as a type.
bool TypeKind(DeclKind kind) {
  return kind == DeclKind::Structure || kind == DeclKind::Interface || kind == DeclKind::Prototype;
}

// Whether `kind` of the target and `other` name the same thing: a
// procedure and its Declare do.
bool SameFamily(DeclKind a, DeclKind b) {
  // Lets a call's place count as a declaration when the target is a Declare and the spot holds its
  // Procedure, or the other way round.
  auto procedureLike = [](DeclKind k) { return k == DeclKind::Procedure || k == DeclKind::Declare; };
  return a == b || (procedureLike(a) && procedureLike(b));
}

}  // namespace

NameResolver::NameResolver(Workspace& ws)
    : ws_(ws), index_(ws.Declarations()), tokenizer_(ws.platform()) {}

// An already indexed file is used as it stands, without rereading its bytes; only a path the index
// does not hold is read through the platform.
const FileDeclarations* NameResolver::File(StrView path) {
  if (const FileDeclarations* file = index_.Find(path)) return file;
  return index_.Update(ws_.platform(), path);
}

StrView NameResolver::ProcedureAt(const FileDeclarations& file, int64_t line) {
  const auto it = std::upper_bound(
      file.bodies.begin(), file.bodies.end(), line,
      [](int64_t l, const FileDeclarations::Body& body) { return l < body.first; });
  if (it == file.bodies.begin()) return {};
  const FileDeclarations::Body& body = *(it - 1);
  return line <= body.last ? StrView(body.procedure) : StrView();
}

// Names are in written order, so the scan stops at the first name after line, and the last module
// whose range covers line wins. An unclosed module, with endLine -1, runs to the end of the file.
StrView NameResolver::ModuleAt(const FileDeclarations& file, int64_t line) {
  StrView module;
  for (const DeclaredName& entry : file.names) {
    if (entry.line > line) break;
    if (entry.kind == DeclKind::Module && (entry.endLine < 0 || line <= entry.endLine))
      module = entry.name;
  }
  return module;
}

namespace {

// The best of the declarations named `name` that `accept` takes: of the
// module `module` before the main code's before another module's, of
// `file` before another file's, the first written.
template <typename Accept>
std::optional<DeclaredTarget> Best(const DeclarationIndex& index, StrView name,
                                   const FileDeclarations* file, StrView module, Accept&& accept) {
  // Lower scores win. Same module and same file scores 0, same module in another file 2, main code
  // 4 or 6, another module 8 or 10. Because the comparison is strict, the first visited of equal
  // scores stays.
  std::optional<DeclaredTarget> best;
  int bestScore = 1 << 30;
  index.ForEachNamed(name, [&](const FileDeclarations& f, const DeclaredName& entry) {
    if (!accept(f, entry)) return;
    const int moduleScore = SameText(entry.module, module) ? 0 : entry.module.empty() ? 1 : 2;
    const int score = moduleScore * 4 + (&f == file ? 0 : 2);
    if (score < bestScore) {
      bestScore = score;
      best = DeclaredTarget{&f, &entry};
    }
  });
  return best;
}

}  // namespace

std::optional<DeclaredTarget> NameResolver::Variable(const FileDeclarations& file, int64_t line,
                                                     StrView name, bool pointer) {
  const StrView procedure = ProcedureAt(file, line);
  const StrView module = ModuleAt(file, line);
  std::optional<DeclaredTarget> implicitLocal;
  bool shared = false;
  // In the procedure's own declarations of the name, an explicit one returns at once, a Shared one
  // sends the search to the main code, and the first implicit assignment is kept in case nothing
  // else is found.
  if (!procedure.empty()) {
    for (const DeclaredName& entry : file.names) {
      if (entry.kind != DeclKind::Variable || entry.pointer != pointer || entry.procedure != procedure ||
          !SameText(entry.name, name))
        continue;
      if (entry.storage == Storage::Shared) {
        shared = true;
      } else if (entry.storage == Storage::Implicit) {
        if (!implicitLocal) implicitLocal = DeclaredTarget{&file, &entry};
      } else {
        return DeclaredTarget{&file, &entry};
      }
    }
  }
  const bool inProcedure = !procedure.empty();
  // Explicit declarations before first assignments.
  for (const bool implicit : {false, true}) {
    std::optional<DeclaredTarget> found =
        Best(index_, name, &file, module, [&](const FileDeclarations&, const DeclaredName& entry) {
          if (entry.kind != DeclKind::Variable || entry.pointer != pointer || !entry.procedure.empty() ||
              !SameText(entry.module, module) || (entry.storage == Storage::Implicit) != implicit)
            return false;
          // Outside procedures, or when the procedure shares this name, any main-code variable
          // matches; otherwise only Global and Threaded ones reach inside.
          if (!inProcedure || shared) return true;
          return entry.storage == Storage::Global || entry.storage == Storage::Threaded;
        });
    if (found) return found;
  }
  // A procedure's own first assignment is used only when no main-code variable is found for the
  // name.
  return implicitLocal;
}

std::optional<DeclaredTarget> NameResolver::TypeNamed(StrView type) {
  if (type.empty()) return std::nullopt;
  // The cache is keyed by the lower-cased full type text, and a type that is not found is cached
  // as well.
  const Str key = Lower(type);
  if (const auto it = types_.find(key); it != types_.end()) return it->second;
  // "Geo::Point" gives module "Geo" and name "Point". Without "::" any module's type qualifies,
  // and Best ranks main-code ones first; a null file gives no file a lead.
  const size_t colons = type.find(u"::");
  const StrView module = colons == StrView::npos ? StrView() : type.substr(0, colons);
  const StrView bare = colons == StrView::npos ? type : type.substr(colons + 2);
  std::optional<DeclaredTarget> found =
      Best(index_, bare, nullptr, module, [&](const FileDeclarations&, const DeclaredName& entry) {
        // Only structures and interfaces are types here, not prototypes.
        return (entry.kind == DeclKind::Structure || entry.kind == DeclKind::Interface) &&
               (module.empty() || SameText(entry.module, module));
      });
  types_.emplace(key, found);
  return found;
}

std::optional<DeclaredTarget> NameResolver::Field(const DeclaredTarget& structure, StrView name,
                                                  int depth) {
  const DeclaredName& s = *structure.entry;
  // An interface's members are its methods, and a structure's are its fields.
  const DeclKind member = s.kind == DeclKind::Interface ? DeclKind::Method : DeclKind::Field;
  for (const DeclaredName& entry : structure.file->names) {
    // Only the names written between the structure's opening and closing lines, in its own file,
    // are looked at.
    if (entry.line < s.line) continue;
    if (s.endLine >= 0 && entry.line > s.endLine) break;
    if (entry.kind == member && entry.owner == s.name && SameText(entry.name, name))
      return DeclaredTarget{structure.file, &entry};
  }
  // The depth cap stops cycles of Extends, and the next test stops a type that names itself as its
  // base.
  if (depth > 16 || s.type.empty()) return std::nullopt;
  const std::optional<DeclaredTarget> base = TypeNamed(s.type);
  if (!base || base->entry == structure.entry) return std::nullopt;
  return Field(*base, name, depth + 1);
}

std::vector<DeclaredTarget> NameResolver::Members(const DeclaredTarget& structure, int depth) {
  std::vector<DeclaredTarget> out;
  const DeclaredName& s = *structure.entry;
  // Inherited members come first, base before derived, and each level is capped at 16 like Field.
  if (depth <= 16 && !s.type.empty())
    if (const std::optional<DeclaredTarget> base = TypeNamed(s.type); base && base->entry != &s)
      out = Members(*base, depth + 1);
  const DeclKind member = s.kind == DeclKind::Interface ? DeclKind::Method : DeclKind::Field;
  for (const DeclaredName& entry : structure.file->names) {
    if (entry.line < s.line) continue;
    if (s.endLine >= 0 && entry.line > s.endLine) break;
    if (entry.kind == member && entry.owner == s.name) out.push_back({structure.file, &entry});
  }
  return out;
}

// True when type is base itself or reaches it through Extends within 16 steps.
bool NameResolver::Extends(const DeclaredTarget& type, const DeclaredTarget& base, int depth) {
  if (type.entry == base.entry) return true;
  if (depth > 16 || type.entry->type.empty()) return false;
  const std::optional<DeclaredTarget> parent = TypeNamed(type.entry->type);
  return parent && parent->entry != type.entry && Extends(*parent, base, depth + 1);
}

std::optional<DeclaredTarget> NameResolver::TypeBefore(const FileDeclarations& file, int64_t line,
                                                       const std::vector<PlacedToken>& toks,
                                                       size_t backslash, int depth) {
  // backslash is the index of a "\" token, and the value whose type is wanted ends just before it.
  if (depth > 16 || backslash == 0 || backslash > toks.size()) return std::nullopt;
  size_t j = backslash - 1;
  // For "a\b(1)\" the token before the last "\" is ")"; the walk back counts closers and openers
  // until the "(" that balances it, leaving j on "b".
  if (IsOp(toks[j], u")") || IsOp(toks[j], u"]")) {
    int open = 0;
    size_t k = j + 1;
    while (k-- > 0) {
      if (IsOp(toks[k], u")") || IsOp(toks[k], u"]")) ++open;
      if ((IsOp(toks[k], u"(") || IsOp(toks[k], u"[")) && --open == 0) break;
    }
    // k wraps to size_t(-1) when no opener balances the closer, and k == 0 leaves no name before
    // the opener.
    if (k == size_t(-1) || k == 0) return std::nullopt;
    j = k - 1;
  }
  // Constants have no fields, so a "#" name gives no type.
  if (!IsName(toks[j]) || toks[j].text.starts_with(u'#')) return std::nullopt;
  const StrView name = Bare(toks[j].text);
  std::optional<DeclaredTarget> holder;
  // A name that is itself behind "\" is a field of the value before that, typed by recursion; the
  // first name in the chain is a variable.
  if (j > 0 && IsOp(toks[j - 1], u"\\")) {
    const std::optional<DeclaredTarget> parent = TypeBefore(file, line, toks, j - 1, depth + 1);
    if (parent) holder = Field(*parent, name);
  } else {
    holder = Variable(file, line, name, toks[j].text.starts_with(u'*'));
  }
  if (!holder) return std::nullopt;
  // The holder's declared type: "Point" for "*p.Point".
  return TypeNamed(holder->entry->type);
}

std::optional<DeclaredTarget> NameResolver::At(const FileDeclarations& file, int64_t line,
                                               size_t character) {
  if (line < 0 || size_t(line) >= file.lines.size()) return std::nullopt;
  const std::vector<PlacedToken> toks = tokenizer_.Tokens(file.lines[size_t(line)]);
  size_t i = 0;
  // The end is inclusive, so a cursor just after the last character of a word still finds it.
  while (i < toks.size() && !(toks[i].column <= character &&
                              character <= toks[i].column + toks[i].text.size() &&
                              toks[i].type == kPbscTypeIdentifier))
    ++i;
  if (i == toks.size()) return std::nullopt;
  const PlacedToken& token = toks[i];
  const StrView name = Bare(token.text);
  // Keywords name nothing declared.
  if (name.empty() || IsPureBasicKeyword(name) || IsToolsetKeyword(name)) return std::nullopt;
  const StrView module = ModuleAt(file, line);
  const bool constant = token.text.starts_with(u'#');
  const bool pointer = token.text.starts_with(u'*');
  const PlacedToken* prev = i > 0 ? &toks[i - 1] : nullptr;

  // A name on its own declaration (a field in its structure, a parameter).
  const size_t start = token.column + (token.text.size() - name.size());
  for (const DeclaredName& entry : file.names)
    if (entry.line == line && entry.start == start && entry.kind != DeclKind::Module &&
        (entry.kind != DeclKind::Variable || entry.storage != Storage::Implicit))
      return DeclaredTarget{&file, &entry};

  // A "#" name is only ever a constant, from any file, with the current module ranked first.
  if (constant) {
    return Best(index_, name, &file, module, [](const FileDeclarations&, const DeclaredName& e) {
      return e.kind == DeclKind::Constant;
    });
  }
  // Behind "\" the name is a field or method of the value's type, or nothing.
  if (prev && IsOp(*prev, u"\\")) {
    const std::optional<DeclaredTarget> type = TypeBefore(file, line, toks, i - 1);
    if (!type) return std::nullopt;
    return Field(*type, name);
  }
  // Within the named module a procedure's definition is preferred over its Declare; failing that,
  // any other item of the module except the module itself and names inside its procedures.
  if (const std::optional<StrView> owner = ModuleBefore(toks, i)) {
    // A procedure's body before its Declare.
    std::optional<DeclaredTarget> body =
        Best(index_, name, &file, *owner, [&](const FileDeclarations&, const DeclaredName& e) {
          return SameText(e.module, *owner) && e.kind == DeclKind::Procedure;
        });
    if (body) return body;
    return Best(index_, name, &file, *owner, [&](const FileDeclarations&, const DeclaredName& e) {
      return SameText(e.module, *owner) && e.kind != DeclKind::Module &&
             (e.procedure.empty() || e.kind == DeclKind::Procedure);
    });
  }
  // After "." the name is a type, as in "x.Point".
  if (prev && IsOp(*prev, u".")) {
    return Best(index_, name, &file, module, [](const FileDeclarations&, const DeclaredName& e) {
      return TypeKind(e.kind);
    });
  }
  // Labels named by Goto or Gosub are looked for only in this file.
  if (prev && prev->type == kPbscTypeIdentifier &&
      (SameText(prev->text, u"Goto") || SameText(prev->text, u"Gosub"))) {
    for (const DeclaredName& entry : file.names)
      if (entry.kind == DeclKind::Label && SameText(entry.name, name)) return DeclaredTarget{&file, &entry};
    return std::nullopt;
  }
  const bool called = i + 1 < toks.size() && IsOp(toks[i + 1], u"(");
  const std::optional<DeclaredTarget> variable = Variable(file, line, name, pointer);
  // A variable followed by "(" is taken only when it is a list, map or array, such as "grid(1)";
  // otherwise the call goes to a procedure first.
  if (variable && (!called || variable->entry->container != Container::None)) return variable;
  // A "*" name is never a procedure, structure or other named kind.
  if (pointer) return variable;
  // A name of its own: procedures (their definition before a Declare),
  // macros, prototypes, structures, interfaces, modules, enumerations,
  // labels of this file.
  for (const DeclKind kind : {DeclKind::Procedure, DeclKind::Declare, DeclKind::Macro,
                              DeclKind::Prototype, DeclKind::Structure, DeclKind::Interface,
                              DeclKind::Module, DeclKind::Enumeration}) {
    // The first kind, in the order listed, with any match wins, whatever a later kind's score
    // would be.
    std::optional<DeclaredTarget> found =
        Best(index_, name, &file, module,
             [&](const FileDeclarations&, const DeclaredName& e) { return e.kind == kind; });
    if (found) {
      // A module's DeclareModule before its Module.
      if (kind == DeclKind::Module) {
        std::optional<DeclaredTarget> declared = Best(
            index_, name, &file, module,
            [](const FileDeclarations&, const DeclaredName& e) { return e.kind == DeclKind::Module && e.publicPart; });
        if (declared) return declared;
      }
      return found;
    }
  }
  for (const DeclaredName& entry : file.names)
    if (entry.kind == DeclKind::Label && SameText(entry.name, name)) return DeclaredTarget{&file, &entry};
  // The last fallback: a variable written like a call when no procedure or other name of that
  // spelling exists.
  return variable;
}

std::vector<DeclaredPlace> NameResolver::Places(const DeclaredTarget& target) {
  std::vector<DeclaredPlace> places;
  const DeclaredName& entry = *target.entry;
  const StrView name = entry.name;
  // local is a procedure's own variable that does not merely share; every other variable, Shared
  // ones included, counts as global here.
  const bool local = entry.kind == DeclKind::Variable && !entry.procedure.empty() &&
                     entry.storage != Storage::Shared;
  const bool global = entry.kind == DeclKind::Variable && !local;
  std::optional<DeclaredTarget> globalTarget;
  // Resolved from the Shared line inside the procedure, where the Shared makes any main-code
  // variable of the name qualify.
  if (entry.kind == DeclKind::Variable && entry.storage == Storage::Shared)
    globalTarget = Variable(*target.file, entry.line, name, entry.pointer);

  std::vector<const FileDeclarations*> files;
  // Locals and labels are searched only in their own file; everything else in each file holding
  // the word.
  if (local || entry.kind == DeclKind::Label) files.push_back(target.file);
  else files = index_.FilesWithWord(name);

  for (const FileDeclarations* file : files) {
    const size_t first = places.size();
    int64_t from = 0, to = INT64_MAX;
    // A local's uses are limited to the lines of the body holding its declaration.
    if (local) {
      for (const FileDeclarations::Body& body : file->bodies)
        if (body.procedure == entry.procedure && body.first <= entry.line && entry.line <= body.last) {
          from = body.first;
          to = body.last;
        }
    }
    // The index gives the candidate lines; each line's tokens are read again to decide what each
    // occurrence refers to.
    for (const int64_t line : index_.LinesWithWord(*file, name)) {
      if (line < from || line > to) continue;
      const std::vector<PlacedToken>& toks = tokenizer_.Tokens(file->lines[size_t(line)]);
      for (size_t i = 0; i < toks.size(); ++i) {
        const PlacedToken& token = toks[i];
        if (token.type != kPbscTypeIdentifier || !SameText(Bare(token.text), name)) continue;
        const bool constant = token.text.starts_with(u'#');
        const bool pointer = token.text.starts_with(u'*');
        const PlacedToken* prev = i > 0 ? &toks[i - 1] : nullptr;
        const bool afterBackslash = prev && IsOp(*prev, u"\\");
        const bool afterDot = prev && IsOp(*prev, u".");
        const std::optional<StrView> qualifier = ModuleBefore(toks, i);
        bool take = false;
        switch (entry.kind) {
          case DeclKind::Constant:
            // Only "#" tokens count, and a "Module::" qualifier must match the constant's module.
            take = constant && (!qualifier || SameText(*qualifier, entry.module));
            break;
          case DeclKind::Field:
          case DeclKind::Method:
            if (!afterBackslash) {
              // The declarations: the target's own and the same field of
              // the structures extending its structure.
              const size_t start = token.column + (token.text.size() - Bare(token.text).size());
              for (const DeclaredName& other : file->names)
                if (other.line == line && other.start == start && other.kind == entry.kind &&
                    SameText(other.owner, entry.owner))
                  take = true;
            } else if (!constant) {
              // Behind "\" the token counts when the value's type is the owner or extends it:
              // "q\z" with q.Point3 matches field z of Point3.
              const std::optional<DeclaredTarget> type = TypeBefore(*file, line, toks, i - 1);
              const std::optional<DeclaredTarget> owner = TypeNamed(entry.owner);
              take = type && owner && Extends(*type, *owner);
            }
            break;
          case DeclKind::Variable: {
            // A variable's uses are plain names: no "#", the same "*" form as the target, and
            // nothing behind "\", "." or "Module::".
            if (constant || pointer != entry.pointer || afterBackslash || afterDot || qualifier) break;
            // Inside its body every plain occurrence of a local counts.
            if (local) {
              take = true;
              break;
            }
            if (!SameText(ModuleAt(*file, line), entry.module)) break;
            const StrView procedure = ProcedureAt(*file, line);
            // Here the target is a main-code variable, so outside any procedure every plain
            // occurrence in its module counts.
            if (procedure.empty()) {
              take = global;
              break;
            }
            // Inside a procedure: a local of the name hides it; Shared or
            // a Global reaches it.
            bool hidden = false, sharedHere = false;
            for (const DeclaredName& other : file->names)
              if (other.kind == DeclKind::Variable && other.procedure == procedure &&
                  other.pointer == entry.pointer && SameText(other.name, name)) {
                if (other.storage == Storage::Shared) sharedHere = true;
                else if (other.storage != Storage::Implicit) hidden = true;
              }
            const bool reaches = entry.storage == Storage::Global || entry.storage == Storage::Threaded;
            take = !hidden && (sharedHere || reaches);
            break;
          }
          case DeclKind::Label:
            // Labels count anywhere in their file except as constants, pointers, fields or types.
            take = !constant && !pointer && !afterBackslash && !afterDot;
            break;
          default:
            // The remaining kinds count behind "." only when they are types, and a qualifier must
            // match their module.
            take = !constant && !pointer && !afterBackslash &&
                   (!afterDot || TypeKind(entry.kind)) &&
                   (!qualifier || SameText(*qualifier, entry.module));
            break;
        }
        if (!take) continue;
        // The place spans the bare name, from after "#" or "*" to the token's end.
        const size_t start = token.column + (token.text.size() - Bare(token.text).size());
        bool declaration = false;
        // An occurrence is marked as a declaration when a declaration of the same family,
        // Procedure and Declare together, starts at it.
        for (const DeclaredName& other : file->names)
          if (other.line == line && other.start == start && SameFamily(other.kind, entry.kind))
            declaration = true;
        places.push_back(DeclaredPlace{file, line, start, token.column + token.text.size(), declaration});
      }
    }
    // Each file's places are sorted by line and column, and one place is kept for each spot.
    std::sort(places.begin() + ptrdiff_t(first), places.end(),
              [](const DeclaredPlace& a, const DeclaredPlace& b) {
                return a.line != b.line ? a.line < b.line : a.start < b.start;
              });
    places.erase(std::unique(places.begin() + ptrdiff_t(first), places.end(),
                             [](const DeclaredPlace& a, const DeclaredPlace& b) {
                               return a.line == b.line && a.start == b.start;
                             }),
                 places.end());
  }
  // A Shared statement's variable is the main code's: its places are those.
  if (globalTarget && globalTarget->entry != target.entry) return Places(*globalTarget);
  return places;
}

}  // namespace qblx::lsp
