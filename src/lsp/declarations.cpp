/*
 * Reads each source file into declared names, word-per-line entries and procedure body ranges, and
 * keeps a workspace-wide map from each word to the files containing it. FileReader tokenizes line
 * by line, joins lines continued with "_", splits statements at colons and hands each to
 * Statement, whose flags and current module, procedure and owner decide what it declares.
 * DeclarationIndex gives each path a fixed slot and id: Entry returns null when the bytes' hash
 * and size are unchanged, otherwise clears the slot for Index to refill, and Index relinks the
 * file's words into sorted per-word file lists. Index needs the path already registered by Entry.
 */
#include "lsp/declarations.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

#include "foundation/line_store.h"
#include "foundation/run_context.h"
#include "language/keyword_tables.h"
#include "lsp/line_tokens.h"
#include "platform/platform.h"

namespace qblx::lsp {
namespace {

// A token of a statement, which may run over continued lines.
struct Tok {
  StrView text;
  int64_t type = 0;
  // The source line the token sits on; a continued statement holds tokens of several lines, and
  // column is the offset within that token's own line.
  int64_t line = 0;
  size_t column = 0;
  size_t End() const { return column + text.size(); }
};

bool IsWordTok(const Tok& t, StrView word) {
  return t.type == kPbscTypeIdentifier && SameText(t.text, word);
}
bool IsOp(const Tok& t, StrView text) { return t.type == kPbscTypeOther && t.text == text; }
bool IsName(const Tok& t) {
  // A lone "_" is the continuation mark, never a name.
  return t.type == kPbscTypeIdentifier && !t.text.empty() && t.text != u"_";
}

StrView Bare(StrView word) {
  // Only one leading "#" or "*" is removed; e.g. "*p" becomes "p".
  if (!word.empty() && (word[0] == u'#' || word[0] == u'*')) word.remove_prefix(1);
  return word;
}

// The closing bracket of the bracket at `open`, or the statement's end.
size_t Matching(const std::vector<Tok>& toks, size_t open) {
  // Round and square brackets share one depth count, so from the "(" of "(a[1])" the ")" is
  // returned, not the "]".
  int depth = 0;
  for (size_t i = open; i < toks.size(); ++i) {
    if (IsOp(toks[i], u"(") || IsOp(toks[i], u"[")) ++depth;
    if (IsOp(toks[i], u")") || IsOp(toks[i], u"]")) {
      if (--depth == 0) return i;
    }
  }
  return toks.size();
}

// The parts of toks[from, to) between the commas outside brackets.
std::vector<std::pair<size_t, size_t>> SplitAtCommas(const std::vector<Tok>& toks, size_t from,
                                                     size_t to) {
  // Commas inside brackets do not split, empty parts are dropped and depth never goes below zero;
  // e.g. "a, b(1,2),, c" gives the three parts a, b(1,2) and c.
  std::vector<std::pair<size_t, size_t>> parts;
  int depth = 0;
  size_t start = from;
  for (size_t i = from; i < to; ++i) {
    if (IsOp(toks[i], u"(") || IsOp(toks[i], u"[")) ++depth;
    if ((IsOp(toks[i], u")") || IsOp(toks[i], u"]")) && depth > 0) --depth;
    if (depth == 0 && IsOp(toks[i], u",")) {
      if (i > start) parts.emplace_back(start, i);
      start = i + 1;
    }
  }
  if (to > start) parts.emplace_back(start, to);
  return parts;
}

class FileReader {
 public:
  FileReader(LineTokenizer& tokenizer, FileDeclarations& file,
             const std::function<uint32_t(StrView)>& wordId)
      : tokenizer_(tokenizer), file_(file), wordId_(wordId) {}

  void Run() {
    file_.names.clear();
    file_.wordLines.clear();
    file_.bodies.clear();
    std::vector<Tok> statement;
    for (size_t line = 0; line < file_.lines.size(); ++line) {
      const Str& text = file_.lines[line];
      const std::vector<PlacedToken>& tokens = tokenizer_.Tokens(text);
      bool continued = false;
      const char16_t* begin = text.data();
      const char16_t* end = begin + text.size();
      // Entries before this index belong to earlier lines, so the duplicate check below searches
      // only this line's words.
      const size_t lineStart = file_.wordLines.size();
      for (size_t k = 0; k < tokens.size(); ++k) {
        const PlacedToken& token = tokens[k];
        // Tokens after a comment are neither indexed nor read as code.
        if (token.type == kPbscTypeComment) break;
        // The views stand in the line's text; anything else is skipped.
        if (token.text.data() < begin || token.text.data() + token.text.size() > end) continue;
        if (token.type == kPbscTypeIdentifier) {
          const StrView bare = Bare(token.text);
          if (!bare.empty()) {
            const uint64_t entry = uint64_t(wordId_(bare)) << 32 | uint64_t(line);
            // A word met again on its line is noted once.
            if (std::find(file_.wordLines.begin() + ptrdiff_t(lineStart), file_.wordLines.end(),
                          entry) == file_.wordLines.end())
              file_.wordLines.push_back(entry);
          }
        }
        statement.push_back(Tok{token.text, token.type, int64_t(line), token.column});
      }
      // Only a "_" that is this line's last token continues the statement; an empty line after a
      // continued one ends it.
      if (!statement.empty() && statement.back().line == int64_t(line) &&
          IsWordTok(statement.back(), u"_")) {
        statement.pop_back();
        continued = true;
      }
      if (!continued) {
        SplitStatements(statement);
        statement.clear();
      }
    }
    // A file ending in a continued line still has its last statement read, and a body left open
    // runs to the line count.
    SplitStatements(statement);
    CloseBody(int64_t(file_.lines.size()));
    // Sorting gives the order by word, then line, that the binary search in LinesWithWord needs.
    std::sort(file_.wordLines.begin(), file_.wordLines.end());
    file_.wordLines.erase(std::unique(file_.wordLines.begin(), file_.wordLines.end()),
                          file_.wordLines.end());
  }

 private:
  // Splits a line's tokens at the ":" that separate statements ("::" and a
  // label's ":" excepted) and reads each statement.
  void SplitStatements(const std::vector<Tok>& toks) {
    std::vector<Tok> part;
    for (size_t i = 0; i < toks.size(); ++i) {
      const Tok& t = toks[i];
      if (IsOp(t, u":")) {
        // Two adjacent colons on one line form "::", a module path, and stay inside the statement.
        const bool prevColon = i > 0 && IsOp(toks[i - 1], u":") && toks[i - 1].End() == t.column &&
                               toks[i - 1].line == t.line;
        const bool nextColon = i + 1 < toks.size() && IsOp(toks[i + 1], u":") &&
                               toks[i + 1].column == t.End() && toks[i + 1].line == t.line;
        if (prevColon || nextColon) {
          part.push_back(t);
          continue;
        }
        // A label: a single name directly followed by ":".
        if (part.size() == 1 && IsName(part[0]) && part[0].End() == t.column &&
            part[0].line == t.line && !IsPureBasicKeyword(part[0].text)) {
          // "Start:" records a label; "Start :" with a blank, or a keyword before the colon, is
          // read as a statement instead.
          Add(DeclKind::Label, part[0], part, 0, 1);
          part.clear();
          continue;
        }
        Statement(part);
        part.clear();
        continue;
      }
      part.push_back(t);
    }
    Statement(part);
  }

  // The text from the start of toks[from] to the end of toks[to - 1].
  Str TextOf(const std::vector<Tok>& toks, size_t from, size_t to) const {
    // Each line's slice is trimmed and joined to the previous one with one blank, so a continued
    // declaration reads as one line; bad bounds give "".
    Str out;
    if (from >= to || to > toks.size()) return out;
    const Tok& first = toks[from];
    const Tok& last = toks[to - 1];
    for (int64_t line = first.line; line <= last.line; ++line) {
      const Str& text = file_.lines[size_t(line)];
      size_t a = line == first.line ? first.column : 0;
      size_t b = line == last.line ? last.End() : text.size();
      if (line != last.line) {
        // Leave the "_" that continues the line out.
        const size_t underscore = text.rfind(u'_', b);
        if (underscore != Str::npos && underscore >= a) b = underscore;
      }
      // Columns past the line's length are clamped, so substr never starts beyond the text.
      if (a > text.size()) a = text.size();
      if (b > text.size()) b = text.size();
      if (!out.empty()) out += u' ';
      out += TrimBlanksView(StrView(text).substr(a, b > a ? b - a : 0));
    }
    return out;
  }

  DeclaredName& Add(DeclKind kind, const Tok& name, const std::vector<Tok>& toks, size_t from,
                    size_t to) {
    // Scope fields come from the reader's current module, public part and procedure, so callers
    // set those before or after Add as the entry's scope requires. The returned reference lasts
    // only until the next name is added.
    DeclaredName entry;
    entry.kind = kind;
    const StrView bare = Bare(name.text);
    entry.pointer = name.text.starts_with(u'*');
    entry.name = Str(bare);
    entry.line = name.line;
    // The start skips a leading "#" or "*": "*p" at column 4 gives start 5 and end 6.
    entry.start = name.column + (name.text.size() - bare.size());
    entry.end = name.End();
    entry.module = module_;
    entry.publicPart = declaringModule_;
    entry.procedure = procedure_;
    entry.text = TextOf(toks, from, to);
    file_.names.push_back(std::move(entry));
    return file_.names.back();
  }

  // Reads ".type" (with a module part) at `at`; returns the index after it.
  size_t TypeAt(const std::vector<Tok>& toks, size_t at, Str& type) const {
    // With no "." and name at at, both at and type are left unchanged, so a default type survives.
    // E.g. the tokens . Geo : : Point set type to Geo::Point and return at + 5.
    if (at + 1 < toks.size() && IsOp(toks[at], u".") && IsName(toks[at + 1])) {
      type = Str(toks[at + 1].text);
      at += 2;
      if (at + 2 < toks.size() && IsOp(toks[at], u":") && IsOp(toks[at + 1], u":") &&
          IsName(toks[at + 2])) {
        type += u"::";
        type += toks[at + 2].text;
        at += 3;
      }
    }
    return at;
  }

  // A name with its type and brackets: a variable, parameter or field.
  // Returns the entry added, or null.
  DeclaredName* Item(DeclKind kind, Storage storage, const std::vector<Tok>& toks, size_t from,
                     size_t to, const Str& defaultType, const Str& keyword) {
    // A leading List, NewList, Map, NewMap, Array or Dim sets the container and is skipped; a "["
    // after the name marks an array too. The text spans the whole part with the keyword text in
    // front: keyword "Global.s" and part "NewList l()" give "Global.s NewList l()" of type s.
    Container container = Container::None;
    size_t i = from;
    if (i < to && toks[i].type == kPbscTypeIdentifier) {
      if (SameText(toks[i].text, u"List") || SameText(toks[i].text, u"NewList")) container = Container::List;
      else if (SameText(toks[i].text, u"Map") || SameText(toks[i].text, u"NewMap")) container = Container::Map;
      else if (SameText(toks[i].text, u"Array") || SameText(toks[i].text, u"Dim")) container = Container::Array;
      if (container != Container::None) ++i;
    }
    // Returns null, adding nothing, when no name follows or the name is a language keyword.
    if (i >= to || !IsName(toks[i]) || IsPureBasicKeyword(toks[i].text)) return nullptr;
    const Tok& name = toks[i];
    Str type = defaultType;
    size_t next = TypeAt(toks, i + 1, type);
    // next is clamped so a type read past the part's end cannot move the index beyond it.
    if (next > to) next = to;
    if (next < to && IsOp(toks[next], u"[")) container = Container::Array;
    DeclaredName& entry = Add(kind, name, toks, from, to);
    if (!keyword.empty()) entry.text = keyword + u" " + entry.text;
    entry.storage = storage;
    entry.container = container;
    entry.type = std::move(type);
    return &entry;
  }

  void Parameters(const std::vector<Tok>& toks, size_t open, DeclaredName& owner, bool variables) {
    // Needs "(" at open; parameters becomes the bracketed text, e.g. "(a$, b.i = 0)", set before
    // any Item call, since owner is an element of the names vector and a push may move it.
    if (open >= toks.size() || !IsOp(toks[open], u"(")) return;
    const size_t close = Matching(toks, open);
    owner.parameters = TextOf(toks, open, std::min(close + 1, toks.size()));
    if (!variables) return;
    for (const auto& [a, b] : SplitAtCommas(toks, open + 1, std::min(close, toks.size()))) {
      // "= default" is no part of the parameter's declaration.
      size_t end = a;
      while (end < b && !IsOp(toks[end], u"=")) ++end;
      // headed notes these parameters as known variables afterwards.
      Item(DeclKind::Variable, Storage::Parameter, toks, a, end, Str(), Str());
    }
  }

  void OpenBody(int64_t line) {
    // A body still open when the next begins ends on the line before; bodies are pushed in line
    // order and only the last can be open.
    CloseBody(line - 1);
    file_.bodies.push_back({procedure_, line, INT64_MAX});
  }
  void CloseBody(int64_t line) {
    if (!file_.bodies.empty() && file_.bodies.back().last == INT64_MAX)
      file_.bodies.back().last = std::max(line, file_.bodies.back().first);
  }

  void OpenBlock(DeclKind kind) {
    // Must directly follow the Add of the block's declaration, as the block keeps the index of the
    // last name added.
    blocks_.push_back({kind, file_.names.size() - 1});
  }
  void CloseBlock(DeclKind kind, int64_t line) {
    // The innermost open block of that kind gets the end line; blocks opened inside it and never
    // closed are dropped with it, and an end with no open block of its kind changes nothing.
    for (size_t k = blocks_.size(); k-- > 0;) {
      if (blocks_[k].first != kind) continue;
      if (blocks_[k].second < file_.names.size()) file_.names[blocks_[k].second].endLine = line;
      blocks_.erase(blocks_.begin() + ptrdiff_t(k), blocks_.end());
      return;
    }
  }

  // A variable's scope and name as one hash (letter case ignored), so that
  // the question asked at every assignment allocates nothing.
  size_t ScopeKey(StrView procedure, StrView name) const {
    // The \x01 separators keep the parts apart, so module "ab" with procedure "c" hashes a
    // different text than "a" with "bc".
    size_t key = NoCaseHash(module_);
    key = NoCaseHash(u"\x01", key);
    key = NoCaseHash(procedure, key);
    key = NoCaseHash(u"\x01", key);
    return NoCaseHash(name, key);
  }
  void NoteVariable(const DeclaredName& entry) {
    // Globals, threaded variables and a Define outside any procedure are also noted under the \x02
    // scope, which Known checks from every procedure of the module; every variable is noted under
    // its own procedure too.
    if (entry.storage == Storage::Global || entry.storage == Storage::Threaded ||
        (entry.storage == Storage::Define && entry.procedure.empty()))
      known_.insert(ScopeKey(u"\x02", entry.name));
    known_.insert(ScopeKey(entry.procedure, entry.name));
  }
  bool Known(StrView name) const {
    // True when the name was noted in the current procedure or module-wide in the current module.
    return known_.count(ScopeKey(procedure_, name)) || known_.count(ScopeKey(u"\x02", name));
  }

  void Statement(const std::vector<Tok>& toks) {
    // Checks run in a fixed order: macro bodies first, then constants, structure and interface
    // bodies, classes, block keywords, variable keywords and last first assignments.
    if (toks.empty()) return;
    const Tok& first = toks[0];
    if (inMacro_) {
      if (IsWordTok(first, u"EndMacro")) {
        inMacro_ = false;
        CloseBlock(DeclKind::Macro, first.line);
      }
      return;
    }
    if (first.type != kPbscTypeIdentifier) return;
    const StrView word = first.text;
    const size_t n = toks.size();

    // A constant: "#Name = value", or "#Name" in an enumeration.
    if (word.starts_with(u'#') && word.size() > 1) {
      // "#Max = 10" is a constant anywhere, a bare "#Red" only inside an enumeration; owner is the
      // enumeration's name, empty outside one.
      if (n >= 2 && IsOp(toks[1], u"=")) {
        Add(DeclKind::Constant, first, toks, 0, n).owner = enumeration_;
      } else if (inEnumeration_) {
        Add(DeclKind::Constant, first, toks, 0, n).owner = enumeration_;
      }
      return;
    }
    if (inStructure_) {
      if (IsWordTok(first, u"EndStructure")) {
        inStructure_ = false;
        owner_.clear();
        CloseBlock(DeclKind::Structure, first.line);
      } else if (!IsWordTok(first, u"StructureUnion") && !IsWordTok(first, u"EndStructureUnion")) {
        // Each comma part is a field: "x.i, y.i" gives x and y owned by the structure;
        // StructureUnion lines add nothing.
        for (const auto& [a, b] : SplitAtCommas(toks, 0, n))
          if (DeclaredName* field = Item(DeclKind::Field, Storage::None, toks, a, b, Str(), Str()))
            field->owner = owner_;
      }
      return;
    }
    if (inInterface_) {
      if (IsWordTok(first, u"EndInterface")) {
        inInterface_ = false;
        owner_.clear();
        CloseBlock(DeclKind::Interface, first.line);
      } else if (IsName(first)) {
        // Methods keep their type and parameter text only; their parameters are not indexed as
        // variables.
        Str type;
        const size_t open = TypeAt(toks, 1, type);
        DeclaredName& method = Add(DeclKind::Method, first, toks, 0, n);
        method.owner = owner_;
        method.type = std::move(type);
        Parameters(toks, open, method, false);
      }
      return;
    }
    // A class of the toolset: its attributes and members are the class
    // model's; the variables of its methods' bodies are indexed under
    // "Class.Method".
    if (SameText(word, u"Class") || SameText(word, u"Singleton")) {
      if (n >= 2 && IsName(toks[1])) className_ = Str(toks[1].text);
      inClass_ = true;
      return;
    }
    if (inClass_) {
      if (SameText(word, u"EndClass")) {
        inClass_ = false;
        CloseBody(first.line);
        procedure_.clear();
      } else if (SameText(word, u"EndMethod")) {
        CloseBody(first.line);
        procedure_.clear();
      } else if (procedure_.empty()) {
        // "Method" is looked for anywhere in the line, so tokens before it are allowed.
        size_t at = 0;
        while (at < n && !IsWordTok(toks[at], u"Method")) ++at;
        Str type;
        // The first TypeAt skips a type after Method and leaves at on the name; the second skips a
        // type after the name, leaving open on "(": Method.i Area() puts at on Area and open on
        // "(".
        at = at < n ? TypeAt(toks, at + 1, type) : n;
        const size_t open = at < n ? TypeAt(toks, at + 1, type) : n;
        if (open < n && IsName(toks[at]) && IsOp(toks[open], u"(")) {
          procedure_ = className_ + u"." + Str(toks[at].text);
          // procedure_ is set before the parameters are added, so they are scoped to Class.Method.
          OpenBody(first.line);
          const size_t close = Matching(toks, open);
          for (const auto& [a, b] : SplitAtCommas(toks, open + 1, std::min(close, n))) {
            size_t end = a;
            while (end < b && !IsOp(toks[end], u"=")) ++end;
            if (DeclaredName* p = Item(DeclKind::Variable, Storage::Parameter, toks, a, end, Str(), Str()))
              NoteVariable(*p);
          }
        }
      }
      // Lines between methods stop here; lines in a method body go on to the general checks below.
      if (procedure_.empty()) return;
    }
    if (inEnumeration_ && (SameText(word, u"EndEnumeration"))) {
      inEnumeration_ = false;
      enumeration_.clear();
      CloseBlock(DeclKind::Enumeration, first.line);
      return;
    }

    // Procedures, declarations and prototypes: "Keyword[.type] Name(…)".
    auto headed = [&](DeclKind kind, bool variables) {
      // The entry is added before procedure_ changes, so a procedure's own entry keeps the
      // enclosing scope while its parameters get the procedure's name.
      Str type;
      const size_t at = TypeAt(toks, 1, type);
      if (at >= n || !IsName(toks[at])) return static_cast<DeclaredName*>(nullptr);
      DeclaredName& entry = Add(kind, toks[at], toks, 0, n);
      entry.type = std::move(type);
      if (kind == DeclKind::Procedure) {
        procedure_ = entry.name;
        OpenBlock(kind);
        OpenBody(entry.line);
      }
      // Re-read by index: Parameters may push names and move the vector, so the entry reference is
      // not used after it.
      const size_t index = file_.names.size() - 1;
      Parameters(toks, at + 1, file_.names[index], variables);
      // Every name added after the header is a parameter, and each becomes known in its scope.
      for (size_t k = index + 1; k < file_.names.size(); ++k) NoteVariable(file_.names[k]);
      return &file_.names[index];
    };
    if (SameText(word, u"Procedure") || SameText(word, u"ProcedureC") ||
        SameText(word, u"ProcedureDLL") || SameText(word, u"ProcedureCDLL")) {
      headed(DeclKind::Procedure, true);
      return;
    }
    if (SameText(word, u"EndProcedure")) {
      CloseBlock(DeclKind::Procedure, first.line);
      CloseBody(first.line);
      procedure_.clear();
      return;
    }
    if (SameText(word, u"Declare") || SameText(word, u"DeclareC") || SameText(word, u"DeclareDLL") ||
        SameText(word, u"DeclareCDLL")) {
      headed(DeclKind::Declare, false);
      return;
    }
    if (SameText(word, u"Prototype") || SameText(word, u"PrototypeC")) {
      headed(DeclKind::Prototype, false);
      return;
    }
    if (SameText(word, u"Macro")) {
      // A macro without a name still skips its body but opens no block, so its EndMacro closes
      // nothing.
      if (n >= 2 && IsName(toks[1])) {
        DeclaredName& entry = Add(DeclKind::Macro, toks[1], toks, 0, n);
        Parameters(toks, 2, entry, false);
        OpenBlock(DeclKind::Macro);
      }
      inMacro_ = true;
      return;
    }
    if (SameText(word, u"Structure") || SameText(word, u"Interface")) {
      const bool structure = SameText(word, u"Structure");
      if (n >= 2 && IsName(toks[1])) {
        const DeclKind kind = structure ? DeclKind::Structure : DeclKind::Interface;
        DeclaredName& entry = Add(kind, toks[1], toks, 0, n);
        // "Structure B Extends A" stores A as the entry's type, and Mod::A when the base is
        // written with a module part.
        if (n >= 4 && IsWordTok(toks[2], u"Extends") && IsName(toks[3])) {
          entry.type = Str(toks[3].text);
          if (n >= 7 && IsOp(toks[4], u":") && IsOp(toks[5], u":") && IsName(toks[6]))
            entry.type += u"::" + Str(toks[6].text);
        }
        owner_ = entry.name;
        OpenBlock(kind);
      }
      (structure ? inStructure_ : inInterface_) = true;
      return;
    }
    if (SameText(word, u"Enumeration") || SameText(word, u"EnumerationBinary")) {
      inEnumeration_ = true;
      enumeration_.clear();
      // A second token starting with "#", or the word Step, is no name, so the enumeration stays
      // unnamed and its constants get an empty owner.
      if (n >= 2 && IsName(toks[1]) && !toks[1].text.starts_with(u'#') &&
          !IsWordTok(toks[1], u"Step")) {
        DeclaredName& entry = Add(DeclKind::Enumeration, toks[1], toks, 0, n);
        enumeration_ = entry.name;
        OpenBlock(DeclKind::Enumeration);
      }
      return;
    }
    if (SameText(word, u"DeclareModule") || SameText(word, u"Module")) {
      if (n >= 2 && IsName(toks[1])) {
        const bool declaring = SameText(word, u"DeclareModule");
        // module_ is cleared first so the module's own entry is recorded outside any module; its
        // publicPart tells DeclareModule from Module.
        module_.clear();
        declaringModule_ = false;
        DeclaredName& entry = Add(DeclKind::Module, toks[1], toks, 0, n);
        entry.publicPart = declaring;
        module_ = entry.name;
        declaringModule_ = declaring;
        OpenBlock(DeclKind::Module);
      }
      return;
    }
    if (SameText(word, u"EndDeclareModule") || SameText(word, u"EndModule")) {
      CloseBlock(DeclKind::Module, first.line);
      module_.clear();
      declaringModule_ = false;
      return;
    }

    // Variables.
    struct {
      const char16_t* word;
      Storage storage;
    } const keywords[] = {{u"Global", Storage::Global},       {u"Protected", Storage::Protected},
                          {u"Shared", Storage::Shared},       {u"Static", Storage::Static},
                          {u"Threaded", Storage::Threaded},   {u"Define", Storage::Define}};
    // "Global.s a, b" gives a and b, both of type s, with texts "Global.s a" and "Global.s b"; a
    // type written on a name replaces the keyword's.
    for (const auto& keyword : keywords) {
      if (!SameText(word, keyword.word)) continue;
      Str type;
      const size_t at = TypeAt(toks, 1, type);
      for (const auto& [a, b] : SplitAtCommas(toks, at, n)) {
        if (DeclaredName* entry =
                Item(DeclKind::Variable, keyword.storage, toks, a, b, type, TextOf(toks, 0, at)))
          NoteVariable(*entry);
      }
      return;
    }
    // NewList, NewMap and Dim without a keyword, and first assignments.
    if (SameText(word, u"NewList") || SameText(word, u"NewMap") || SameText(word, u"Dim")) {
      // Without a keyword these declare only when the name is not yet known in scope; a second Dim
      // of the same array in one procedure adds nothing.
      if (n >= 2 && IsName(toks[1]) && !Known(Bare(toks[1].text)))
        if (DeclaredName* entry = Item(DeclKind::Variable, Storage::Implicit, toks, 0, n, Str(), Str()))
          NoteVariable(*entry);
      return;
    }
    size_t at = 0;
    // "For i = 1 To 10" declares i as an assignment would.
    if (SameText(word, u"For")) at = 1;
    if (at >= n || !IsName(toks[at]) || IsPureBasicKeyword(toks[at].text) ||
        IsToolsetKeyword(toks[at].text))
      return;
    Str type;
    const size_t after = TypeAt(toks, at + 1, type);
    // assigned covers "x = 1" and "x.i = 1", typedAlone a statement holding only "x.i"; a name
    // already known in scope is not declared again, so only its first assignment counts.
    const bool assigned = after < n && IsOp(toks[after], u"=");
    const bool typedAlone = after == n && after > at + 1;
    if ((assigned || typedAlone) && !Known(Bare(toks[at].text))) {
      DeclaredName& entry = Add(DeclKind::Variable, toks[at], toks, 0, n);
      entry.storage = Storage::Implicit;
      entry.type = std::move(type);
      NoteVariable(entry);
    }
  }

  LineTokenizer& tokenizer_;
  FileDeclarations& file_;
  // Held by reference, so the function must outlive the reader, as it does in Index.
  const std::function<uint32_t(StrView)>& wordId_;
  // Current module name, empty outside one; declaringModule_ is true inside DeclareModule.
  Str module_;
  bool declaringModule_ = false;
  // Current procedure or Class.Method, empty at file level; Add copies it into each entry.
  Str procedure_;
  // Name of the structure or interface being read, used as its members' owner.
  Str owner_;
  Str enumeration_;
  bool inStructure_ = false;
  bool inInterface_ = false;
  bool inEnumeration_ = false;
  bool inMacro_ = false;
  bool inClass_ = false;
  Str className_;
  // Open blocks as kind and index of their declaration in file_.names, innermost last.
  std::vector<std::pair<DeclKind, size_t>> blocks_;
  // ScopeKey hashes of every variable noted so far in this file.
  std::unordered_set<size_t> known_;
};

// Hashes the raw bytes; with the size, Entry uses it to tell whether a file changed.
size_t ByteHash(std::string_view bytes) { return std::hash<std::string_view>{}(bytes); }

}  // namespace

// Lowercased and without a leading "#" or "*", so "#MAX" and "max" give the same key.
Str WordKey(StrView word) { return Lower(Bare(word)); }

DeclarationIndex::DeclarationIndex(Platform& platform)
    : platform_(platform), tokenizer_(std::make_unique<LineTokenizer>(platform)) {}

DeclarationIndex::~DeclarationIndex() = default;

// A new word gets the next id, equal to the number of per-word file lists, and an empty list of
// its own; its key is stored lowercased.
uint32_t DeclarationIndex::WordId(StrView word) {
  const auto it = wordIds_.find(word);
  if (it != wordIds_.end()) return it->second;
  const uint32_t id = uint32_t(filesOfWord_.size());
  wordIds_.emplace(Lower(word), id);
  filesOfWord_.emplace_back();
  return id;
}

void DeclarationIndex::Unlink(size_t fileId) {
  // Per-word file lists stay sorted by file id, so removal is a binary search; a file absent from
  // a list leaves it unchanged.
  ForEachWordOf(*files_[fileId], [&](std::vector<uint32_t>& files) {
    const auto it = std::lower_bound(files.begin(), files.end(), uint32_t(fileId));
    if (it != files.end() && *it == fileId) files.erase(it);
  });
}

void DeclarationIndex::Link(size_t fileId) {
  // Inserts at the sorted place and never twice, so linking the same file again adds no
  // duplicates.
  ForEachWordOf(*files_[fileId], [&](std::vector<uint32_t>& files) {
    const auto it = std::lower_bound(files.begin(), files.end(), uint32_t(fileId));
    if (it == files.end() || *it != fileId) files.insert(it, uint32_t(fileId));
  });
}

const FileDeclarations* DeclarationIndex::Update(Platform& platform, StrView path) {
  std::string bytes;
  // An unreadable file is dropped from the index and gives null.
  if (!platform.ReadWholeFile(path, bytes)) {
    Forget(path);
    return nullptr;
  }
  return UpdateText(path, bytes);
}

FileDeclarations* DeclarationIndex::Entry(StrView path, size_t hash, size_t size) {
  const Str key(path);
  auto found = fileIds_.find(key);
  size_t id;
  // For a live entry, unchanged hash and size mean nothing to re-read, so null is returned;
  // otherwise its words are unlinked before the slot is reset. A forgotten path reuses its old id,
  // a new path gets the next one.
  if (found != fileIds_.end() && files_[found->second]) {
    id = found->second;
    const FileDeclarations& file = *files_[id];
    if (file.hash == hash && file.size == size) return nullptr;
    Unlink(id);
  } else if (found != fileIds_.end()) {
    id = found->second;
  } else {
    id = files_.size();
    files_.push_back(nullptr);
    fileIds_.emplace(key, id);
  }
  // An entry keeps its place: what points at it stays valid.
  if (files_[id]) *files_[id] = FileDeclarations{};
  else files_[id] = std::make_unique<FileDeclarations>();
  FileDeclarations& file = *files_[id];
  file.path = key;
  file.hash = hash;
  file.size = size;
  return &file;
}

// fileIds_.at needs the path registered, which Entry does; words are linked only after the reader
// has filled wordLines.
void DeclarationIndex::Index(FileDeclarations& file) {
  const std::function<uint32_t(StrView)> wordId = [this](StrView word) { return WordId(word); };
  FileReader(*tokenizer_, file, wordId).Run();
  Link(fileIds_.at(file.path));
  ++indexings_;
}

const FileDeclarations* DeclarationIndex::UpdateText(StrView path, std::string_view bytes) {
  // Store receives the byte hash and size with a callback that fills the file's lines.
  return Store(path, ByteHash(bytes), bytes.size(), [&](std::vector<Str>& lines) {
    // The lines as the line store reads them, encodings and all.
    RunContext ctx(platform_, kViewerTitle);
    AppendSourceLines(ctx, bytes);
    lines.reserve(ctx.SourceLines.size());
    for (SourceLine& line : ctx.SourceLines) lines.push_back(std::move(line.Text));
  });
}

void DeclarationIndex::Forget(StrView path) {
  const auto found = fileIds_.find(Str(path));
  // The id stays in fileIds_ with an empty slot, so a returning path gets the same id; unknown or
  // already forgotten paths are ignored.
  if (found == fileIds_.end() || !files_[found->second]) return;
  Unlink(found->second);
  files_[found->second].reset();
}

const FileDeclarations* DeclarationIndex::Find(StrView path) const {
  const auto found = fileIds_.find(Str(path));
  // Null for an unknown path and for a forgotten one.
  return found == fileIds_.end() ? nullptr : files_[found->second].get();
}

std::vector<const FileDeclarations*> DeclarationIndex::Files() const {
  std::vector<const FileDeclarations*> out;
  // Live files only, in id order; forgotten slots are skipped.
  for (const auto& file : files_)
    if (file) out.push_back(file.get());
  return out;
}

std::vector<const FileDeclarations*> DeclarationIndex::FilesWithWord(StrView word) const {
  std::vector<const FileDeclarations*> out;
  const auto it = wordIds_.find(Bare(word));
  if (it == wordIds_.end()) return out;
  // Empty slots are skipped; an unseen word gives an empty list.
  for (const uint32_t id : filesOfWord_[it->second])
    if (files_[id]) out.push_back(files_[id].get());
  return out;
}

std::vector<int64_t> DeclarationIndex::LinesWithWord(const FileDeclarations& file,
                                                     StrView word) const {
  std::vector<int64_t> out;
  const auto it = wordIds_.find(Bare(word));
  if (it == wordIds_.end()) return out;
  const uint64_t low = uint64_t(it->second) << 32;
  const uint64_t high = low | 0xFFFFFFFFu;
  for (auto at = std::lower_bound(file.wordLines.begin(), file.wordLines.end(), low);
       at != file.wordLines.end() && *at <= high; ++at)
    out.push_back(int64_t(*at & 0xFFFFFFFFu));
  return out;
}

}  // namespace qblx::lsp
