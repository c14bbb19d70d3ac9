#include "foundation/class_model.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

#include "foundation/contracts.h"
#include "foundation/line_words.h"
#include "foundation/module_scopes.h"
#include "foundation/run_context.h"
#include "foundation/scanner.h"

namespace qblx {

using namespace std::literals;

namespace {

constexpr StrView kMethod = u"Method";
constexpr StrView kPrototype = u"Prototype";
constexpr StrView kAbstract = u"Abstract";
constexpr StrView kAttribute = u"Attribute";

bool IsOneOf(StrView text, std::initializer_list<StrView> words) {
  for (StrView word : words)
    if (SameText(text, word)) return true;
  return false;
}

bool IsMethodLikeKeyword(StrView text) { return IsOneOf(text, {kMethod, kPrototype, kAbstract}); }
bool IsCollectionKeyword(StrView text) { return IsOneOf(text, {u"List"sv, u"Array"sv, u"Map"sv}); }

// The n-th non-blank token (any type) before token `at`, or nullptr.
const Token* TokenBefore(const TokenList& tokens, ptrdiff_t at, int64_t n) {
  const ptrdiff_t i = tokens.FindNonBlank(at, -1, kPbscTypeAny, n);
  return i < 0 ? nullptr : &tokens[size_t(i)];
}

bool IsPointerWord(const Token* token) {
  return token && token->Type == kPbscTypeIdentifier && !token->Text.empty() &&
         token->Text.front() == u'*';
}

// Restores the current token of the list when a record builder is done.
class KeepCurrent {
 public:
  explicit KeepCurrent(TokenList& tokens) : tokens_(tokens), saved_(tokens.current) {}
  ~KeepCurrent() { tokens_.current = saved_; }
  KeepCurrent(const KeepCurrent&) = delete;
  KeepCurrent& operator=(const KeepCurrent&) = delete;

 private:
  TokenList& tokens_;
  ptrdiff_t saved_;
};

// One compiler directive block open inside a class block: the directives
// that lead into its branch at hand, and the word that closes it.
struct DirectiveBlock {
  Str lead;        // "CompilerIf #A", "CompilerIf #A : CompilerElse", ...
  StrView close;   // "CompilerEndIf" or "CompilerEndSelect"
};

struct ParseState {
  Str className;  // empty outside a class
  std::vector<DirectiveBlock> directives;  // open inside the class, outermost first
  bool inDirective = false;  // the rest of a directive's statement is read past
  // Inside DeclareModule: methods are declared with Declare, without body.
  bool declaring = false;
  // The Class block inside a Module that holds the method bodies of a class
  // its DeclareModule exports: it adds no member.
  bool implementation = false;
  size_t classLine = 0;    // the line of the open class's Class word
  bool bodyReported = false;  // a method body in a declaring class was reported
  int section = 0;  // 0 private, 1 protect, 2 public
  bool inMethod = false;
  int64_t prototypeDepth = 0;
  int64_t abstractDepth = 0;
  int64_t listDepth = 0;
  int64_t lineRef = -1;  // LineRef given to the records of the current line
  size_t line = 0;       // index of the line being read
};

// The prefix for a member: from a visibility word in front of it, else from
// the section it stands in.
HiddenPrefix VisibilityPrefix(StrView word, const ParseState& state) {
  if (SameText(word, u"Private")) return HiddenPrefix::Private;
  if (SameText(word, u"Protect")) return HiddenPrefix::Protect;
  if (SameText(word, u"Public")) return HiddenPrefix::None;
  switch (state.section) {
    case 1: return HiddenPrefix::Protect;
    case 2: return HiddenPrefix::None;
    default: return HiddenPrefix::Private;
  }
}

MemberEntry NewRecord(const ParseState& state, MemberKind kind, StrView name) {
  MemberEntry record;
  record.Kind = kind;
  record.Name = Str(name);
  record.Owner = state.className;
  record.LineRef = state.lineRef;
  record.DeclarationLine = int64_t(state.line);
  for (size_t i = 0; i < state.directives.size(); ++i) {
    const DirectiveBlock& block = state.directives[i];
    const DirectiveBlock& inner = state.directives[state.directives.size() - 1 - i];
    if (i) {
      record.BranchOpen += u" : ";
      record.BranchClose += u" : ";
    }
    record.BranchOpen += block.lead;
    record.BranchClose += inner.close;
  }
  return record;
}

// The directive's statement as written after its word, without the blanks
// around it: up to the first ":" separator or comment.
Str DirectiveStatement(const TokenList& tokens, size_t word) {
  Str text;
  for (size_t k = word + 1; k < tokens.size(); ++k) {
    const Token& token = tokens[k];
    if (token.Type == kPbscTypeComment || IsOther(token, u":")) break;
    text += token.Text;
  }
  return TrimBlanks(text);
}

// Follows the compiler directives of a class block outside its method
// bodies; true when the token is one.
bool FollowDirective(const TokenList& tokens, size_t at, ParseState& state) {
  const StrView word = tokens[at].Text;
  // Every directive word starts with "Compiler" and has ten letters at least.
  if (word.size() < 10 || LowerChar(word[0]) != u'c') return false;
  const auto lead = [&] {
    const Str statement = DirectiveStatement(tokens, at);
    return statement.empty() ? Str(word) : Str(word) + u" " + statement;
  };
  if (SameText(word, u"CompilerIf") || SameText(word, u"CompilerSelect")) {
    const bool select = SameText(word, u"CompilerSelect");
    state.directives.push_back(
        DirectiveBlock{lead(), select ? u"CompilerEndSelect"sv : u"CompilerEndIf"sv});
  } else if (SameText(word, u"CompilerElseIf") || SameText(word, u"CompilerElse") ||
             SameText(word, u"CompilerCase") || SameText(word, u"CompilerDefault")) {
    if (state.directives.empty()) return true;
    DirectiveBlock& block = state.directives.back();
    // A case follows the cases before it, which stay empty; so does a
    // branch of an If the branches before it.
    block.lead += u" : ";
    block.lead += lead();
  } else if (SameText(word, u"CompilerEndIf") || SameText(word, u"CompilerEndSelect")) {
    if (!state.directives.empty()) state.directives.pop_back();
  } else {
    return false;
  }
  return true;
}

// Whether token `at`, inside a parameter list, belongs to the spelling the
// generated declarations repeat: a pointer's structure type ("." and the
// type's name after "*p") does not, unless an array, list or map is passed.
bool KeptInSpelling(const TokenList& tokens, ptrdiff_t at) {
  const Token& token = tokens[size_t(at)];
  if (IsOther(token, u".") && IsPointerWord(TokenBefore(tokens, at, 1))) {
    const Token* before = TokenBefore(tokens, at, 2);
    return before && IsCollectionKeyword(before->Text);
  }
  if (token.Type == kPbscTypeIdentifier) {
    const Token* dot = TokenBefore(tokens, at, 1);
    if (dot && IsOther(*dot, u".") && IsPointerWord(TokenBefore(tokens, at, 2))) {
      const Token* before = TokenBefore(tokens, at, 3);
      return before && IsCollectionKeyword(before->Text);
    }
  }
  return true;
}

// The typed fields of one parameter from its tokens (blanks included):
// [Array|List|Map] name [.type] [(dimensions)] [= default].
MemberParameter ReadParameter(const TokenList& tokens, const std::vector<size_t>& at,
                              StrView spelling) {
  ParameterForm form = ParameterForm::Plain;
  Str name, type, dimensions, defaultValue;
  size_t k = 0;
  auto skipBlanks = [&] {
    while (k < at.size() && IsBlankToken(tokens[at[k]])) ++k;
  };
  auto here = [&]() -> const Token* { return k < at.size() ? &tokens[at[k]] : nullptr; };
  skipBlanks();
  if (const Token* word = here(); word && word->Type == kPbscTypeIdentifier) {
    const ParameterForm named = SameText(word->Text, u"Array") ? ParameterForm::Array
                                : SameText(word->Text, u"List") ? ParameterForm::List
                                : SameText(word->Text, u"Map")  ? ParameterForm::Map
                                                                : ParameterForm::Plain;
    if (named != ParameterForm::Plain) {
      const size_t keyword = k++;
      skipBlanks();
      if (here() && here()->Type == kPbscTypeIdentifier) form = named;
      else k = keyword;  // a parameter named like the keyword
    }
  }
  skipBlanks();
  if (const Token* word = here();
      word && !IsOther(*word, u"=") && word->Type != kPbscTypeComment) {
    name = word->Text;
    ++k;
  }
  skipBlanks();
  if (const Token* dot = here(); dot && IsOther(*dot, u".") && k + 1 < at.size() &&
                                 tokens[at[k + 1]].Type == kPbscTypeIdentifier) {
    type = u"." + Str(tokens[at[k + 1]].Text);
    k += 2;
  }
  skipBlanks();
  if (const Token* open = here(); open && IsOther(*open, u"(") && form != ParameterForm::Plain) {
    int64_t depth = 0;
    for (; k < at.size(); ++k) {
      const Token& token = tokens[at[k]];
      dimensions += token.Text;
      if (IsOther(token, u"(")) ++depth;
      if (IsOther(token, u")") && --depth == 0) {
        ++k;
        break;
      }
    }
  }
  skipBlanks();
  if (const Token* equals = here(); equals && IsOther(*equals, u"=")) {
    Str value;
    for (++k; k < at.size(); ++k)
      if (tokens[at[k]].Type != kPbscTypeComment) value += tokens[at[k]].Text;
    defaultValue = TrimBlanks(value);
  }
  return MemberParameter(form, name, type, dimensions, defaultValue, spelling);
}

// Gathers the parameters of one list while the parser walks its tokens.
class ParameterCollector {
 public:
  // The list's "(" was met.
  void Open() { open_ = true; }
  // Token `index` of the list; `spelled` when the spelling repeats it.
  void Add(size_t index, bool spelled) {
    tokens_.push_back(index);
    if (spelled) spellingTokens_.push_back(index);
  }
  // A comma of the list itself ends the parameter at hand.
  void Cut(const TokenList& tokens) {
    Close(tokens);
    cut_ = true;
  }
  // The parameters; a list of blanks alone has none.
  std::vector<MemberParameter> Finish(const TokenList& tokens) {
    if (open_) {
      bool blank = true;
      for (size_t index : tokens_) blank = blank && IsBlankToken(tokens[index]);
      if (cut_ || !blank) Close(tokens);
    }
    return std::move(parameters_);
  }

 private:
  void Close(const TokenList& tokens) {
    Str spelling;
    for (size_t index : spellingTokens_) spelling += tokens[index].Text;
    parameters_.push_back(ReadParameter(tokens, tokens_, spelling));
    tokens_.clear();
    spellingTokens_.clear();
  }

  bool open_ = false;
  bool cut_ = false;
  std::vector<size_t> tokens_, spellingTokens_;
  std::vector<MemberParameter> parameters_;
};

// Method, Prototype or Abstract declared by the current (name) token.
MemberEntry MethodLikeRecord(TokenList& tokens, const ParseState& state) {
  KeepCurrent keep(tokens);
  const ptrdiff_t at = tokens.current;
  const StrView prev1 = tokens.PrevTokenView(kPbscTypeAny, 1);
  const StrView prev2 = tokens.PrevTokenView(kPbscTypeAny, 2);
  const StrView prev3 = tokens.PrevTokenView(kPbscTypeAny, 3);
  const bool suffixed = prev2 == u"."sv;

  MemberKind kind = MemberKind::Method;
  if (SameText(prev1, kPrototype) || SameText(prev3, kPrototype))
    kind = MemberKind::Prototype;
  else if (SameText(prev1, kAbstract) || SameText(prev3, kAbstract))
    kind = MemberKind::Abstract;
  MemberEntry record = NewRecord(state, kind, tokens[size_t(at)].Text);
  record.Prefix =
      VisibilityPrefix(tokens.PrevTokenText(kPbscTypeIdentifier, suffixed ? 3 : 2), state);
  if (suffixed) record.TypeText = u"." + Str(prev1);

  // The parameter list between the outer parentheses, cut at its own
  // commas (a comma inside a string or an inner call is no cut). A pointer
  // parameter's spelling loses its structure type ('*p.Point' gives '*p')
  // unless it is an array, list or map; methods receive the object as first
  // parameter.
  const bool takesThis = kind != MemberKind::Prototype;
  ParameterCollector collector;
  int64_t depth = 0;
  for (size_t j = size_t(at) + 1; j < tokens.size(); ++j) {
    const Token& token = tokens[j];
    const ptrdiff_t here = ptrdiff_t(j);
    if (IsOther(token, u")")) {
      if (depth == 0) break;  // stray ")": there is no parameter list
      --depth;
    }
    if (depth == 1 && IsOther(token, u",")) {
      collector.Cut(tokens);
    } else if (depth != 0) {
      collector.Add(j, KeptInSpelling(tokens, here));
    }
    if (IsOther(token, u"(")) {
      ++depth;
      if (depth == 1) {
        collector.Open();
        record.TakesObject = takesThis;
      }
    } else if (depth == 0 && IsOther(token, u")")) {
      break;
    }
  }
  record.Parameters = collector.Finish(tokens);
  return record;
}

// A List, Array or Map attribute named by the current token.
MemberEntry CollectionRecord(TokenList& tokens, const ParseState& state) {
  KeepCurrent keep(tokens);
  const ptrdiff_t at = tokens.current;
  TokenText& name = tokens[size_t(at)].Text;
  const Str keyword = tokens.PrevTokenText(kPbscTypeAny, 1);
  Str extra = keyword + u" ";
  if (!name.empty() && name.front() == u'*') {
    name = name.substr(1);
    extra = keyword + u" *";
  }
  MemberEntry record = NewRecord(state, MemberKind::Attribute, name);
  record.Extra = extra;
  record.Prefix = VisibilityPrefix(tokens.PrevTokenText(kPbscTypeIdentifier, 2), state);

  // The type with the dimensions: everything up to the ")" closing the first "(".
  int64_t depth = 0;
  for (size_t j = size_t(at) + 1; j < tokens.size(); ++j) {
    const Token& token = tokens[j];
    const bool closing = IsOther(token, u")");
    if (closing && depth > 0) --depth;
    record.TypeText += token.Text;
    if (IsOther(token, u"("))
      ++depth;
    else if (closing && depth == 0)
      break;
  }
  return record;
}

// An attribute with a type suffix, a pointer or a "$" name, optionally with
// "=" and an initial value, ending at ":" or a comment.
MemberEntry PlainAttributeRecord(TokenList& tokens, const ParseState& state) {
  KeepCurrent keep(tokens);
  const ptrdiff_t at = tokens.current;
  const HiddenPrefix prefix = VisibilityPrefix(tokens.PrevTokenText(kPbscTypeIdentifier, 1), state);
  Str typeText, value;
  bool afterEquals = false;
  for (size_t j = size_t(at) + 1; j < tokens.size(); ++j) {
    const Token& token = tokens[j];
    if (IsOther(token, u":") || token.Type == kPbscTypeComment) break;
    if (!afterEquals && IsOther(token, u"=")) {
      afterEquals = true;
      continue;
    }
    (afterEquals ? value : typeText) += token.Text;
  }
  TokenText& name = tokens[size_t(at)].Text;
  Str extra;
  if (!name.empty() && name.front() == u'*') {
    name = name.substr(1);
    extra = u"*";
  }
  MemberEntry record = NewRecord(state, MemberKind::Attribute, name);
  record.Prefix = prefix;
  record.TypeText = TrimBlanks(typeText);
  record.Extra = extra;
  record.Default = EncodeText(TrimBlanks(value));
  return record;
}

// Counts a parenthesis into the first open declaration; a declaration whose
// outer parentheses close is left (its counter goes back to 0).
void CountDepth(const Token& token, ParseState& state) {
  const bool opening = IsOther(token, u"(");
  const bool closing = IsOther(token, u")");
  if (!opening && !closing) return;
  for (int64_t* depth : {&state.prototypeDepth, &state.abstractDepth, &state.listDepth}) {
    if (*depth == 0) continue;
    if (opening) {
      ++*depth;
    } else {
      --*depth;
      if (*depth == 1) *depth = 0;
    }
    return;
  }
}

// Applies the first rule that fits the current token.
void ParseToken(RunContext& ctx, ParseState& state, const ClassParseOptions& options) {
  TokenList& tokens = ctx.LineTokens;
  const Token& token = tokens[size_t(tokens.current)];
  // A token other than a word can only open or close a parenthesis in a class.
  if (state.inDirective) {
    if (token.Type != kPbscTypeComment && !IsOther(token, u":")) return;
    state.inDirective = false;
  }
  if (token.Type != kPbscTypeIdentifier) {
    if (!state.className.empty()) CountDepth(token, state);
    return;
  }
  auto isWord = [&](const auto& text) { return SameText(token.Text, text); };

  if (isWord(u"Class")) {
    const ModuleScope& scope = CurrentScope(ctx);
    const Str name = tokens.NextTokenText(kPbscTypeIdentifier, 1);
    state.className = name;
    state.section = 0;
    state.directives.clear();
    state.classLine = state.line;
    state.declaring = scope.declaring;
    state.bodyReported = false;
    state.implementation = false;
    if (!scope.module.empty() && !scope.declaring && !name.empty()) {
      const ClassEntry* exported = FindClass(ctx, scope.module + u"::" + name);
      state.implementation = exported && exported->Exported;
      if (state.implementation) return;
    }
    ClassEntry entry;
    entry.Name = name;
    entry.Module = scope.module;
    entry.Exported = scope.declaring;
    if (SameText(tokens.PrevTokenText(kPbscTypeIdentifier, 1), u"Singleton")) entry.Singleton = true;
    if (SameText(tokens.NextTokenText(kPbscTypeIdentifier, 2), u"Extends")) {
      const ptrdiff_t at = tokens.FindNonBlank(tokens.current, +1, kPbscTypeIdentifier, 3);
      if (at >= 0) entry.Parent = QualifiedNameAt(tokens, size_t(at));
      // A parent in a module is kept with its module, so that it is found
      // from anywhere.
      if (const ClassEntry* parent = entry.Parent.empty() ? nullptr : FindClass(ctx, entry.Parent))
        if (!parent->Module.empty()) entry.Parent = QualifiedClassName(*parent);
    }
    entry.DeclarationFile = ctx.sourceFile;
    entry.DeclarationLine = int64_t(state.line);
    ctx.ClassEntries.push_back(std::move(entry));
    return;
  }
  if (isWord(u"EndClass")) {
    // Only a class that is open is completed: a stray EndClass would merge
    // the last class a second time and double its inherited members.
    if (!state.className.empty() && !state.implementation && !ctx.ClassEntries.empty()) {
      const Str name = QualifiedClassName(ctx.ClassEntries.back());
      const Str parent = ctx.ClassEntries.back().Parent;
      MergeClassMembers(ctx, name, parent, !options.viewer, state.line);
    }
    state.className.clear();
    state.implementation = false;
    state.declaring = false;
    return;
  }
  if (state.className.empty()) return;
  if (state.implementation) {
    if (isWord(kMethod)) state.inMethod = true;
    else if (isWord(u"EndMethod")) state.inMethod = false;
    return;
  }
  if (state.declaring && isWord(kMethod) && !state.bodyReported) {
    // The compiler takes no procedure inside DeclareModule. The class is
    // then translated whole where it stands, as a class of the module.
    state.bodyReported = true;
    ctx.ClassEntries.back().Exported = false;
    if (!options.viewer) {
      const Str module = CurrentScope(ctx).module;
      ReportTranslationErrorAt(
          ctx,
          u"A class inside DeclareModule declares its methods without body (Declare Name()); "
          u"write the bodies in Class " + state.className + u" ... EndClass inside Module " +
              module + u" ... EndModule",
          state.classLine, 1);
    }
  }
  if (state.declaring && isWord(u"Declare")) {
    state.abstractDepth = 1;
    return;
  }
  if (state.className.empty()) return;
  if (!state.inMethod && FollowDirective(tokens, size_t(tokens.current), state)) {
    state.inDirective = true;
    return;
  }
  if (!state.inMethod &&
      IsOneOf(token.Text, {u"EndPrivate"sv, u"EndProtect"sv, u"EndPublic"sv})) {
    state.section = 0;
    return;
  }
  if (isWord(kMethod)) {
    state.inMethod = true;
    return;
  }
  if (isWord(kPrototype)) {
    state.prototypeDepth = 1;
    return;
  }
  if (isWord(kAbstract)) {
    state.abstractDepth = 1;
    return;
  }
  // A List, Array or Map parameter of a Prototype or Abstract declaration is
  // no attribute (and must not leave the list counter open).
  const bool declarationOpen = state.prototypeDepth != 0 || state.abstractDepth != 0;
  if (!state.inMethod && !declarationOpen && IsCollectionKeyword(token.Text)) {
    state.listDepth = 1;
    return;
  }
  ClassEntry& entry = ctx.ClassEntries.back();
  auto declares = [&](StrView word) {
    return IsMethodLikeKeyword(word) || (state.declaring && SameText(word, u"Declare"sv));
  };
  // The word before (Method Name), or the one before a type (Method.s Name).
  const ptrdiff_t before = tokens.FindNonBlank(tokens.current, -1, kPbscTypeAny, 1);
  const ptrdiff_t twoBefore = before < 0 ? -1 : tokens.FindNonBlank(before, -1, kPbscTypeAny, 1);
  const ptrdiff_t threeBefore =
      twoBefore < 0 || tokens[size_t(twoBefore)].Text != u"."sv
          ? -1
          : tokens.FindNonBlank(twoBefore, -1, kPbscTypeAny, 1);
  if ((before >= 0 && declares(tokens[size_t(before)].Text)) ||
      (threeBefore >= 0 && declares(tokens[size_t(threeBefore)].Text))) {
    entry.Members.push_back(MethodLikeRecord(tokens, state));
    return;
  }
  // Nor is it one when an earlier collection word without parentheses
  // left the list counter open.
  if (state.listDepth == 1 && !declarationOpen &&
      IsCollectionKeyword(tokens.PrevTokenView(kPbscTypeAny, 1))) {
    entry.Members.push_back(CollectionRecord(tokens, state));
    return;
  }
  if (!state.inMethod && !declarationOpen && state.listDepth == 0 &&
      (tokens.NextTokenView(kPbscTypeAny, 1) == u"."sv ||
       (!token.Text.empty() && (token.Text.front() == u'*' || token.Text.back() == u'$')))) {
    entry.Members.push_back(PlainAttributeRecord(tokens, state));
    return;
  }
  if (!state.inMethod) {
    const int section = isWord(u"BeginPrivate")   ? 0
                        : isWord(u"BeginProtect") ? 1
                        : isWord(u"BeginPublic")  ? 2
                                                  : -1;
    if (section >= 0) {
      state.section = section;
      return;
    }
  }
  if (isWord(u"EndMethod")) {
    state.inMethod = false;
    return;
  }
}

// The words that can make a rule fire on a line in a method body with no
// declaration open: Class, EndClass, Method, EndMethod, Prototype, Abstract
// and a name after one of the last three.
constexpr uint32_t kParserWords =
    line_word::kClass | line_word::kMethod | line_word::kPrototype | line_word::kAbstract;

// False for a line on which no rule can fire in the parser's present state:
// outside a class only the word Class does anything (a stray EndClass changes
// nothing), and in a method body only the words above. Elsewhere inside a
// class every line may declare members.
bool MayConcernParser(const ParseState& state, const SourceLine& line) {
  if (state.className.empty()) return HasLineWords(line, line_word::kClass);
  if (state.inMethod && state.prototypeDepth == 0 && state.abstractDepth == 0 &&
      state.listDepth == 0)
    return HasLineWords(line, kParserWords);
  return true;
}

// Prefix followed by name of one member, as the four parts it is made of.
struct PrefixedName {
  explicit PrefixedName(const MemberEntry& member) {
    const PrefixParts prefix = PrefixOf(member);
    parts = {prefix.head, prefix.owner, prefix.tail, member.Name};
    for (StrView part : parts) size += part.size();
  }
  char16_t at(size_t k) const {
    for (StrView part : parts) {
      if (k < part.size()) return part[k];
      k -= part.size();
    }
    return 0;
  }
  std::array<StrView, 4> parts;
  size_t size = 0;
};

// Prefix followed by name of one member equals that of the other, ignoring
// case, compared without joining them.
bool SamePrefixedName(const MemberEntry& a, const MemberEntry& b) {
  if (a.Prefix == b.Prefix && (a.Prefix != HiddenPrefix::Private || a.Owner == b.Owner))
    return SameText(a.Name, b.Name);
  const PrefixedName x(a), y(b);
  if (x.size != y.size) return false;
  for (size_t k = 0; k < x.size; ++k) {
    const char16_t p = x.at(k), q = y.at(k);
    if (p != q && LowerChar(p) != LowerChar(q)) return false;
  }
  return true;
}

// The indices of a member list's records by a hash of a key of theirs that
// ignores letter case, so that the records of a key are found without
// comparing it with every record. Those of one hash come in list order.
class MemberHashes {
 public:
  template <class KeyHash>
  MemberHashes(const MemberList& list, KeyHash hashOf) {
    entries_.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) entries_.emplace_back(hashOf(list[i]), i);
    std::sort(entries_.begin(), entries_.end());
  }

  // Calls `visit` with the index of each record whose key hashes to `hash`
  // until it returns true.
  template <class Visit>
  void ForEach(size_t hash, Visit visit) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), std::pair(hash, size_t(0)));
    for (; it != entries_.end() && it->first == hash; ++it)
      if (visit(it->second)) return;
  }

 private:
  std::vector<std::pair<size_t, size_t>> entries_;  // hash, index
};

size_t NameHash(const MemberEntry& record) { return NoCaseHash(record.Name); }
// The hash of the prefix followed by the name, as SamePrefixedName compares.
size_t PrefixedNameHash(const MemberEntry& record) {
  const PrefixParts prefix = PrefixOf(record);
  return NoCaseHash(record.Name,
                    NoCaseHash(prefix.tail, NoCaseHash(prefix.owner, NoCaseHash(prefix.head))));
}

bool IsMethodRecord(const MemberEntry& record) { return record.Kind == MemberKind::Method; }
bool CanBeOverridden(const MemberEntry& record) { return IsMethodLike(record.Kind); }

// The one-based column of the word that declares member `name` in `line`
// (a pointer's "*" before it included); 1 when no word of the line is it.
int64_t NameColumn(RunContext& ctx, StrView line, StrView name) {
  std::vector<TokenView> views;
  if (!ScanLineTokens(ctx, line, views)) return 1;
  for (const TokenView& token : views) {
    if (token.Type == kPbscTypeComment) break;
    StrView word = token.Text;
    if (!word.empty() && word.front() == u'*') word.remove_prefix(1);
    if (token.Type == kPbscTypeIdentifier && SameText(word, name))
      return int64_t(token.Text.data() - line.data()) + 1;
  }
  return 1;
}

// The inherited member `base` for the case that no branch declaring its
// override `branched` is compiled: the compiler finds that override's
// prototype then undefined.
MemberEntry BranchFallback(const MemberEntry& base, const MemberEntry& branched) {
  MemberEntry record = base;
  Str open = base.BranchOpen;
  if (!open.empty()) open += u" : ";
  open += u"CompilerIf Defined(" + branched.Owner + u"_" + branched.Name +
          u", #PB_Prototype) = #False";
  Str close = u"CompilerEndIf";
  if (!base.BranchClose.empty()) close += u" : " + base.BranchClose;
  record.BranchOpen = std::move(open);
  record.BranchClose = std::move(close);
  return record;
}

// `member` inside the branch of `outer` (its own branch within).
MemberEntry InBranchOf(const MemberEntry& outer, const MemberEntry& member) {
  MemberEntry record = member;
  record.BranchOpen = outer.BranchOpen;
  record.BranchClose.clear();
  if (IsBranched(member)) {
    record.BranchOpen += u" : " + member.BranchOpen;
    record.BranchClose = member.BranchClose + u" : ";
  }
  record.BranchClose += outer.BranchClose;
  return record;
}

}  // namespace

void ParseClasses(RunContext& ctx, const ClassParseOptions& options) {
  ParseState state;
  for (size_t line = 0; line < ctx.SourceLines.size(); ++line) {
    const SourceLine& source = ctx.SourceLines[line];
    if (source.Kind == LineKind::Plain) continue;
    if (ctx.skipIrrelevantLines && !MayConcernParser(state, source)) continue;
    if (!TokenizeSourceLine(ctx, line)) continue;
    if (options.viewer) state.lineRef = options.lineRef != -1 ? options.lineRef : int64_t(line);
    TokenList& tokens = ctx.LineTokens;
    state.line = line;
    state.inDirective = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
      tokens.current = ptrdiff_t(i);
      ParseToken(ctx, state, options);
    }
  }
}

void MergeClassMembers(RunContext& ctx, StrView className, StrView parentName,
                       bool reportDuplicates, size_t endClassLine) {
  // The message names `member`; it stands where `second`, the later of the
  // two declarations, names its member (at the EndClass when that line is
  // not known).
  auto report = [&](const MemberEntry& member, const MemberEntry& second) {
    if (!reportDuplicates) return;
    const Str text =
        u"Object \"" + member.Name + member.TypeText + u"\" exsists twice in class \"" +
        Str(className) + u"\"!";
    const int64_t line = second.DeclarationLine;
    if (line < 0 || size_t(line) >= ctx.SourceLines.size() || size_t(line) > endClassLine) {
      ReportTranslationError(ctx, text, endClassLine, ctx.LineTokens.current);
      return;
    }
    ReportTranslationErrorAt(ctx, text, size_t(line),
                             NameColumn(ctx, ctx.SourceLines[size_t(line)].Text, second.Name));
  };

  const ClassEntry* parent = parentName.empty() ? nullptr : FindClass(ctx, parentName);
  ClassEntry* entry = FindClass(ctx, className);
  if (!entry) return;
  // The parent's list, taken first when a class names itself as its parent
  // (its list grows while it is read); sharing the records makes that cheap.
  const MemberList none;
  MemberList ownCopy;
  if (parent == entry) ownCopy = parent->AllMembers;
  const MemberList& inherited = !parent ? none : parent == entry ? ownCopy : parent->AllMembers;

  // Own members declared twice: each pair is reported once, and the earlier
  // member takes the later one's prefix.
  // Reads go through `own`; only a changed prefix writes (copy on write keeps
  // a record shared with an earlier merge unchanged there).
  const MemberList& own = entry->Members;
  for (size_t a = 0; a < own.size(); ++a) {
    for (size_t b = a + 1; b < own.size(); ++b) {
      if (!SameText(own[b].Name, own[a].Name) || InOtherBranches(own[a], own[b])) continue;
      if (own[a].Prefix != own[b].Prefix) entry->Members[a].Prefix = own[b].Prefix;
      report(own[a], own[b]);
    }
  }

  if (parentName.empty()) {
    entry->AllMembers = MemberList();
    entry->AllMembers.append_shared(own);
    return;
  }

  // Inherited members in the parent's order, each overridden one replaced by
  // the overriding method. An override declared only in compiler branches
  // stands beside the inherited member, which keeps its place for the case
  // that none of those branches is compiled (see BranchFallback); one that
  // replaces an inherited member of a branch takes that branch too, so that
  // every compile finds the fields in the parent's order.
  MemberList& all = entry->AllMembers;
  all.reserve(all.size() + inherited.size() + own.size());
  const MemberHashes ownByPrefixedName(own, PrefixedNameHash);
  std::vector<size_t> overriding;
  for (size_t i = 0; i < inherited.size(); ++i) {
    const MemberEntry& base = inherited[i];
    overriding.clear();
    bool plain = false;
    if (CanBeOverridden(base)) {
      ownByPrefixedName.ForEach(PrefixedNameHash(base), [&](size_t k) {
        if (!IsMethodRecord(own[k]) || !SamePrefixedName(own[k], base)) return false;
        plain = !IsBranched(own[k]);
        if (plain) overriding.clear();
        overriding.push_back(k);
        return plain;
      });
    }
    if (overriding.empty()) {
      all.push_back_shared(inherited, i);
      continue;
    }
    std::sort(overriding.begin(), overriding.end());
    if (!plain) all.push_back(BranchFallback(base, own[overriding.front()]));
    for (const size_t k : overriding) {
      if (IsBranched(base)) all.push_back(InBranchOf(base, own[k]));
      else all.push_back_shared(own, k);
    }
  }

  // Then the own members that override nothing. A clash with an inherited,
  // not private member is reported; the own member takes its prefix.
  const MemberHashes inheritedByName(inherited, NameHash);
  for (size_t k = 0; k < own.size(); ++k) {
    const MemberEntry& member = own[k];
    const HiddenPrefix* prefix = &member.Prefix;  // the record's prefix as it stands
    bool overrides = false;
    // The inherited members of the same name, in the parent's order.
    inheritedByName.ForEach(NameHash(member), [&](size_t i) {
      const MemberEntry& base = inherited[i];
      if (!SameText(base.Name, member.Name) || *prefix == HiddenPrefix::Private ||
          base.Prefix == HiddenPrefix::Private)
        return false;
      if (*prefix == base.Prefix) {
        if (IsMethodRecord(member) && CanBeOverridden(base)) {
          overrides = true;
          return true;
        }
      } else {
        prefix = &base.Prefix;
      }
      report(member, member);  // the message names the member, not its prefix
      return false;
    });
    if (overrides) continue;
    if (prefix == &member.Prefix) {
      all.push_back_shared(own, k);
    } else {
      MemberEntry record = member;
      record.Prefix = *prefix;
      all.push_back(std::move(record));
    }
  }
}

Str QualifiedClassName(const ClassEntry& entry) {
  return QualifiedFrom(entry.Module, entry.Name, StrView());
}

namespace {

Str QualifiedKey(StrView module, StrView name) {
  Str key = Lower(module);
  key += u"::";
  key += Lower(name);
  return key;
}

const ClassEntry* ByKey(const RunContext& ctx, const Str& key, bool exportedOnly) {
  const auto& qualified = ctx.classIndex.qualified;
  const auto it = qualified.find(key);
  if (it == qualified.end()) return nullptr;
  const ClassEntry& entry = ctx.ClassEntries[it->second];
  return exportedOnly && !entry.Exported ? nullptr : &entry;
}

}  // namespace

const ClassEntry* FindClass(const RunContext& ctx, StrView name) {
  // Entries are only ever appended and keep their names, so the index of
  // the entries seen so far stays valid.
  RunContext::ClassIndex& index = ctx.classIndex;
  if (index.indexed > ctx.ClassEntries.size()) index = {};  // the list was emptied
  for (; index.indexed < ctx.ClassEntries.size(); ++index.indexed) {
    const ClassEntry& entry = ctx.ClassEntries[index.indexed];
    index.first.emplace(Lower(entry.Name), index.indexed);
    index.qualified.emplace(QualifiedKey(entry.Module, entry.Name), index.indexed);
    index.anyModule = index.anyModule || !entry.Module.empty();
  }
  const StrView module = ModulePart(name);
  if (!module.empty()) {
    return ByKey(ctx, QualifiedKey(module, BarePart(name)), false);
  }
  if (index.anyModule) {
    const ModuleScope& scope = CurrentScope(ctx);
    if (const ClassEntry* own = ByKey(ctx, QualifiedKey(scope.module, name), false)) return own;
    for (auto used = scope.used.rbegin(); used != scope.used.rend(); ++used)
      if (const ClassEntry* entry = ByKey(ctx, QualifiedKey(*used, name), true)) return entry;
  }
  const auto it = index.first.find(Lower(name));
  return it == index.first.end() ? nullptr : &ctx.ClassEntries[it->second];
}

ClassEntry* FindClass(RunContext& ctx, StrView name) {
  return const_cast<ClassEntry*>(FindClass(static_cast<const RunContext&>(ctx), name));
}

std::vector<const ClassEntry*> AncestorLine(const RunContext& ctx, const ClassEntry& entry) {
  std::vector<const ClassEntry*> line{&entry};
  while (line.size() <= ctx.ClassEntries.size() && !line.back()->Parent.empty()) {
    const ClassEntry* parent = FindClass(ctx, line.back()->Parent);
    if (!parent) break;
    line.push_back(parent);
  }
  return line;
}

bool IsOrDescendsFrom(const RunContext& ctx, StrView name, StrView ancestor) {
  if (name.empty() || ancestor.empty()) return false;
  if (SameText(name, ancestor)) return true;
  const ClassEntry* entry = FindClass(ctx, name);
  if (!entry) return false;
  const std::vector<const ClassEntry*> line = AncestorLine(ctx, *entry);
  for (const ClassEntry* known : line)
    if (SameText(known->Name, ancestor)) return true;
  return SameText(line.back()->Parent, ancestor);
}

const MemberEntry* FirstAbstractMember(const ClassEntry& entry) {
  // One in a compiler branch, or kept for the compiles that leave out the
  // branches of its override, is abstract in some compiles only.
  for (const MemberEntry& member : entry.AllMembers)
    if (member.Kind == MemberKind::Abstract && !IsBranched(member)) return &member;
  return nullptr;
}

MemberParameter::MemberParameter(ParameterForm form, StrView name, StrView type,
                                 StrView dimensions, StrView defaultValue, StrView spelling)
    : form_(form) {
  text_.reserve(name.size() + type.size() + dimensions.size() + defaultValue.size() +
                spelling.size());
  size_t part = 0;
  for (StrView text : {name, type, dimensions, defaultValue}) {
    text_ += text;
    ends_[part++] = uint32_t(text_.size());
  }
  text_ += spelling;
}

Str ParameterListText(const std::vector<MemberParameter>& parameters) {
  Str text;
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (i) text += u',';
    text += parameters[i].spelling();
  }
  return text;
}

Str ParameterListText(const MemberEntry& member) {
  if (!member.TakesObject) return ParameterListText(member.Parameters);
  if (member.Parameters.empty()) return Str(u"*This");
  return u"*This, " + ParameterListText(member.Parameters);
}

StrView KindText(MemberKind kind) {
  switch (kind) {
    case MemberKind::Method: return kMethod;
    case MemberKind::Prototype: return kPrototype;
    case MemberKind::Abstract: return kAbstract;
    case MemberKind::Attribute: break;
  }
  return kAttribute;
}

MemberKind KindFromText(StrView text) {
  if (text == kMethod) return MemberKind::Method;
  if (text == kPrototype) return MemberKind::Prototype;
  if (text == kAbstract) return MemberKind::Abstract;
  return MemberKind::Attribute;
}

PrefixParts PrefixOf(const MemberEntry& member) {
  switch (member.Prefix) {
    case HiddenPrefix::Private: return {u"Privat_", member.Owner, u"_"};
    case HiddenPrefix::Protect: return {u"Protect_", {}, {}};
    case HiddenPrefix::None: break;
  }
  return {};
}

Str PrefixText(const MemberEntry& member) {
  const PrefixParts parts = PrefixOf(member);
  Str text;
  text.reserve(parts.size());
  text.append(parts.head).append(parts.owner).append(parts.tail);
  return text;
}

HiddenPrefix PrefixFromText(StrView text) {
  if (StartsWithNoCase(text, u"Privat_")) return HiddenPrefix::Private;
  if (StartsWithNoCase(text, u"Protect_")) return HiddenPrefix::Protect;
  return HiddenPrefix::None;
}

bool IsHiddenPrefixedName(const MemberEntry& member, StrView text) {
  const bool isPrivate = member.Prefix == HiddenPrefix::Private;
  const StrView head = isPrivate ? StrView(u"Privat_") : StrView(u"Protect_");
  const size_t owner = isPrivate ? member.Owner.size() + 1 : 0;  // with its "_"
  if (text.size() != head.size() + owner + member.Name.size() ||
      !SameTextOfEqualLength(text.substr(0, head.size()), head))
    return false;
  text.remove_prefix(head.size());
  if (owner) {
    if (text[owner - 1] != u'_' ||
        !SameTextOfEqualLength(text.substr(0, owner - 1), member.Owner))
      return false;
    text.remove_prefix(owner);
  }
  return SameTextOfEqualLength(text, member.Name);
}

Str PackMember(const MemberEntry& member, int fields) {
  Str text(KindText(member.Kind));
  const Str prefix = PrefixText(member);
  const Str extra =
      member.Kind == MemberKind::Attribute ? member.Extra : EncodeText(ParameterListText(member));
  for (const Str* field : {&member.Name, &member.Owner, &prefix, &member.TypeText, &extra}) {
    text += u'^';
    text += *field;
  }
  if (fields >= 7) {
    text += u'^';
    text += member.Default;
  }
  if (fields >= 8 && member.LineRef != -1) {
    text += u'^';
    text += NumberText(member.LineRef);
  }
  return text + u'|';
}

}  // namespace qblx
