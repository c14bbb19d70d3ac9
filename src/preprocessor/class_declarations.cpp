#include "preprocessor/class_declarations.h"

#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

#include "foundation/line_words.h"
#include "foundation/run_context.h"
#include "foundation/scanner.h"
#include "preprocessor/class_code.h"
#include "preprocessor/class_words.h"

namespace qblx {

using namespace std::literals;

namespace {

// Index of the n-th non-blank token before (step -1) or after (step +1)
// token `i`, any type; -1 when there is none.
ptrdiff_t Near(const TokenList& tokens, size_t i, int step, int64_t n) {
  return tokens.FindNonBlank(ptrdiff_t(i), step, kPbscTypeAny, n);
}

// The text of token `index`, "" for none (-1).
StrView TextAt(const TokenList& tokens, ptrdiff_t index) {
  return index < 0 ? StrView() : StrView(tokens[size_t(index)].Text);
}

// `first` followed by `second` equals `text`, ignoring case.
bool SameJoinedText(StrView first, StrView second, StrView text) {
  return text.size() == first.size() + second.size() &&
         SameText(text.substr(0, first.size()), first) &&
         SameText(text.substr(first.size()), second);
}

// The class of that name; a missing name (Class without a name) names none.
ClassEntry* LookupClass(RunContext& ctx, StrView name) {
  return name.empty() ? nullptr : FindClass(ctx, name);
}

// The first three non-blank tokens before a token, nearest first (-1: none);
// the third only behind a "." (Method.l Name), the one place it is read.
struct TokensBefore {
  TokensBefore(const TokenList& tokens, size_t i)
      : p1(Near(tokens, i, -1, 1)),
        p2(p1 < 0 ? -1 : Near(tokens, size_t(p1), -1, 1)),
        p3(TextAt(tokens, p2) != u"."sv ? -1 : Near(tokens, size_t(p2), -1, 1)) {}
  ptrdiff_t p1, p2, p3;
};

// Index of the keyword that makes the token a member name: the keyword right
// before it, or the one before "." and a return type (Method.l Name).
ptrdiff_t MemberKeyword(const TokenList& tokens, const TokensBefore& before, StrView keyword) {
  if (before.p1 >= 0 && SameText(tokens[size_t(before.p1)].Text, keyword)) return before.p1;
  if (TextAt(tokens, before.p2) == u"."sv && before.p3 >= 0 &&
      SameText(tokens[size_t(before.p3)].Text, keyword))
    return before.p3;
  return -1;
}

// Blanks the tokens after `i` through the next ":" separator; a comment and
// everything after it stays.
void BlankStatementRest(TokenList& tokens, size_t i) {
  for (size_t k = i + 1; k < tokens.size(); ++k) {
    Token& token = tokens[k];
    if (token.Type == kPbscTypeComment) return;
    const bool separator = IsOther(token, u":");
    Blank(token);
    if (separator) return;
  }
}

// Blanks a member declaration: its name at `i`, the rest of the statement and
// everything back to its keyword at `keyword`.
void BlankDeclaration(TokenList& tokens, size_t i, ptrdiff_t keyword) {
  Blank(tokens[i]);
  BlankStatementRest(tokens, i);
  for (ptrdiff_t k = ptrdiff_t(i) - 1; k >= keyword && k >= 0; --k) Blank(tokens[size_t(k)]);
}

// Index of the first word Method among the tokens; -1 when there is none.
ptrdiff_t FirstMethodWord(const TokenList& tokens) {
  for (size_t i = 0; i < tokens.size(); ++i)
    if (IsWord(tokens[i], u"Method")) return ptrdiff_t(i);
  return -1;
}

bool IsDirectiveOpener(const Token& token) {
  return IsWord(token, u"CompilerIf") || IsWord(token, u"CompilerSelect");
}

// Index of the `n`-th (from 0) CompilerIf or CompilerSelect among the tokens;
// -1 when there are fewer.
ptrdiff_t NthDirectiveOpener(const TokenList& tokens, int n) {
  for (size_t i = 0; i < tokens.size(); ++i)
    if (IsDirectiveOpener(tokens[i]) && n-- == 0) return ptrdiff_t(i);
  return -1;
}

// Generated class code in a line: where it starts and how long it is. The
// second walk reads such a line without scanning the code (see
// CodeReadableAsOnePiece).
struct GeneratedCode {
  size_t line = 0;
  size_t start = 0;
  size_t length = 0;
};

bool IsBlankOfOne(const Token& token) {
  return token.Text.size() == 1 && (token.Text[0] == u' ' || token.Text[0] == u'\t');
}

// Whether the line whose word Method at `method` is to become `code` can be
// read by the second walk as the tokens of the text before the code, the
// code up to its last word as one piece, that last word Method, and the
// tokens of the text after it, each text scanned on its own:
// - before the code stand only blanks and words, the last a blank, so no
//   token reaches into the code, and none of the words looks past itself
//   for the next one (Class, Singleton, Method);
// - after the code comes a blank, after which the scanner decides nothing
//   by what came before that blank;
// - the code up to its last word holds no word the second walk rewrites,
//   and no literal or comment that could run over its last word (`plain`,
//   as ClassCode found).
bool CodeReadableAsOnePiece(const TokenList& tokens, size_t method, bool plain) {
  if (!plain) return false;
  if (method + 1 >= tokens.size() || !IsBlankOfOne(tokens[method + 1])) return false;
  if (method > 0 && !IsBlankOfOne(tokens[method - 1])) return false;
  for (size_t k = 0; k < method; ++k) {
    const Token& token = tokens[k];
    if (IsBlankOfOne(token)) continue;
    if (token.Type != kPbscTypeIdentifier) return false;
    const ClassWord kind = ClassifyWord(token.Text);
    if (kind == ClassWord::kSingleton || kind == ClassWord::kClass || kind == ClassWord::kMethod)
      return false;
  }
  return true;
}

class FirstWalk {
 public:
  FirstWalk(RunContext& ctx, std::vector<GeneratedCode>& generated)
      : ctx_(ctx), generated_(generated) {}

  void Run() {
    for (size_t line = 0; line < ctx_.SourceLines.size(); ++line) {
      const SourceLine& source = ctx_.SourceLines[line];
      if (source.Kind == LineKind::Plain) continue;
      if (ctx_.skipIrrelevantLines && !MayConcern(source)) continue;
      if (!TokenizeSourceLine(ctx_, line)) continue;
      bool changed = false;
      for (size_t i = 0; i < ctx_.LineTokens.size(); ++i) {
        ctx_.LineTokens.current = ptrdiff_t(i);
        if (Visit(line, i)) changed = true;
      }
      if (changed) JoinTokens(ctx_, line);
    }
  }

 private:
  // False for a line on which no rule can fire in the walk's present state:
  // outside a class only the word Class does anything; in a method body only
  // Class, EndClass, Method, EndMethod and a name after Method, Prototype or
  // Abstract (Extends needs Class before it). Elsewhere in a class every line
  // may declare members.
  bool MayConcern(const SourceLine& line) const {
    if (className_.empty()) return HasLineWords(line, line_word::kClass);
    if (insideMethod_)
      return HasLineWords(line, line_word::kClass | line_word::kMethod | line_word::kPrototype |
                                    line_word::kAbstract);
    return true;
  }

  // Applies the first rule that fits token `i`; true when the line changed.
  bool Visit(size_t line, size_t i) {
    TokenList& tokens = ctx_.LineTokens;
    if (tokens[i].Type != kPbscTypeIdentifier) return false;
    const Token& token = tokens[i];
    if (IsWord(token, u"Class")) {
      className_ = tokens.NextTokenText(kPbscTypeIdentifier, 1);
      firstMethodLine_ = -1;
      directiveDepth_ = 0;
      return false;
    }
    if (className_.empty()) return false;
    if (IsWord(token, u"Extends") &&
        SameText(tokens.PrevTokenText(kPbscTypeIdentifier, 2), u"Class")) {
      // A parent that is a class is merged into the flat structure; any other
      // name stays as the structure's own Extends.
      const ptrdiff_t parent = tokens.FindNonBlank(ptrdiff_t(i), +1, kPbscTypeIdentifier, 1);
      if (parent < 0 || !LookupClass(ctx_, tokens[size_t(parent)].Text)) return false;
      Blank(tokens[i]);
      Blank(tokens[size_t(parent)]);
      return true;
    }
    if (IsWord(token, u"EndClass")) {
      const bool changed = GenerateClassCode(line);
      className_.clear();
      return changed;
    }
    if (!insideMethod_ && FollowDirective(line, i)) return false;
    if (IsWord(token, u"Method")) {
      insideMethod_ = true;
      return false;
    }
    const TokensBefore before(tokens, i);
    if (MemberKeyword(tokens, before, u"Method") >= 0) {
      MethodHeader(line, i);
      return true;
    }
    for (const StrView keyword : {u"Prototype"sv, u"Abstract"sv}) {
      const ptrdiff_t at = MemberKeyword(tokens, before, keyword);
      if (at >= 0) {
        BlankDeclaration(tokens, i, at);
        return true;
      }
    }
    if (!insideMethod_) {
      const ptrdiff_t p1 = before.p1;
      for (const StrView keyword : {u"List"sv, u"Map"sv, u"Array"sv}) {
        if (p1 >= 0 && SameText(tokens[size_t(p1)].Text, keyword)) {
          BlankDeclaration(tokens, i, p1);
          return true;
        }
      }
      const StrView word = token.Text;
      if (TextAt(tokens, Near(tokens, i, +1, 1)) == u"."sv || word.starts_with(u'*') ||
          word.ends_with(u'$'))
        return BlankAttribute(i);
    }
    if (IsWord(token, u"EndMethod")) insideMethod_ = false;
    return false;
  }

  // Follows the compiler blocks of the class outside its methods, keeping
  // where the outermost open one starts; true for a word that opens or
  // closes one.
  bool FollowDirective(size_t line, size_t i) {
    const TokenList& tokens = ctx_.LineTokens;
    const StrView word = tokens[i].Text;
    if (word.size() < 10 || LowerChar(word[0]) != u'c') return false;  // no "Compiler..." word
    if (IsDirectiveOpener(tokens[i])) {
      if (directiveDepth_++ == 0) {
        openerLine_ = ptrdiff_t(line);
        openerOrdinal_ = 0;
        for (size_t k = 0; k < i; ++k)
          if (IsDirectiveOpener(tokens[k])) ++openerOrdinal_;
      }
      return true;
    }
    if (IsWord(tokens[i], u"CompilerEndIf") || IsWord(tokens[i], u"CompilerEndSelect")) {
      if (directiveDepth_ > 0) --directiveDepth_;
      return true;
    }
    return false;
  }

  // An attribute declared in the class block goes into the structure, so its
  // declaration is removed here.
  bool BlankAttribute(size_t i) {
    TokenList& tokens = ctx_.LineTokens;
    const ClassEntry* entry = LookupClass(ctx_, className_);
    if (!entry) return false;
    for (const MemberEntry& member : entry->Members) {
      if (member.Kind != MemberKind::Attribute ||
          !SameJoinedText(member.Extra, member.Name, tokens[i].Text))
        continue;
      BlankStatementRest(tokens, i);
      Blank(tokens[i]);
      return true;
    }
    return false;
  }

  // Method Name(params) becomes Method Class_Name(*This.Class, params).
  void MethodHeader(size_t line, size_t i) {
    TokenList& tokens = ctx_.LineTokens;
    const Str name = tokens[i].Text.str();
    // A first method inside a compiler branch takes the class's code to the
    // line that opens the outermost block around it, which every compile reads.
    if (firstMethodLine_ < 0) {
      firstAtDirective_ = directiveDepth_ > 0;
      firstMethodLine_ = firstAtDirective_ ? openerLine_ : ptrdiff_t(line);
    }
    tokens[i].Text = className_ + u"_" + name;
    size_t k = i + 1;
    while (k < tokens.size() && !IsOther(tokens[k], u"(")) ++k;
    if (k >= tokens.size()) return;
    const bool noParameters = TextAt(tokens, Near(tokens, k, +1, 1)) == u")"sv;
    tokens[k].Text = u"(*This." + className_ + (noParameters ? u"" : u", ");
    int depth = 1;
    for (++k; k < tokens.size(); ++k) {
      if (IsOther(tokens[k], u"(")) {
        ++depth;
      } else if (IsOther(tokens[k], u")") && --depth == 0) {
        if (name == u"QBLX_FreeObject"sv) {
          const Str call = ReleaseCall();
          if (!call.empty()) tokens[k].Text = u")" + call;
        }
        return;
      }
    }
  }

  // The generated release method first calls a public Release method of the
  // class (in the branch of each that stands in a compiler branch); a
  // Singleton is never released.
  Str ReleaseCall() {
    const ClassEntry* entry = LookupClass(ctx_, className_);
    if (!entry || entry->Singleton) return Str();
    Str call;
    for (const MemberEntry& member : entry->AllMembers) {
      if (member.Kind != MemberKind::Method || !SameText(member.Name, u"Release"sv) ||
          member.Prefix != HiddenPrefix::None)
        continue;
      if (!IsBranched(member)) return u" : *This\\Release(*This)";
      call += u" : " + member.BranchOpen + u" : *This\\Release(*This) : " + member.BranchClose;
    }
    return call;
  }

  // Puts the fields and the constructor in front of the class's first method.
  // True when that changed the line being walked.
  bool GenerateClassCode(size_t line) {
    const ClassEntry* entry = LookupClass(ctx_, className_);
    if (!entry || firstMethodLine_ < 0) return false;
    bool plain = false;
    Str code = ClassCode(*entry, className_, memberCodes_, plain);
    if (firstAtDirective_) {
      // The code goes in front of the directive's word, without its last
      // word Method.
      code.resize(code.size() - u"Method"sv.size());
      return PutInFrontOfDirective(line, std::move(code));
    }
    if (size_t(firstMethodLine_) == line) {
      const ptrdiff_t method = FirstMethodWord(ctx_.LineTokens);
      if (method < 0) return false;
      ctx_.LineTokens[size_t(method)].Text = std::move(code);
      return true;
    }
    // A line walked already, which this walk does not change again.
    TokenList saved = std::move(ctx_.LineTokens);
    const size_t target = size_t(firstMethodLine_);
    TokenList& tokens = ctx_.LineTokens;
    const ptrdiff_t method = TokenizeSourceLine(ctx_, target) ? FirstMethodWord(tokens) : -1;
    if (method >= 0) {
      GeneratedCode at{target, 0, code.size()};
      for (ptrdiff_t k = 0; k < method; ++k) at.start += tokens[size_t(k)].Text.size();
      const bool onePiece =
          ctx_.skipIrrelevantLines && CodeReadableAsOnePiece(tokens, size_t(method), plain);
      tokens[size_t(method)].Text = std::move(code);
      JoinTokens(ctx_, target);
      if (onePiece) generated_.push_back(at);
    }
    ctx_.LineTokens = std::move(saved);
    return false;
  }

  // Puts `code` in front of the directive that opens the block around the
  // class's first method; true when that changed the line being walked.
  bool PutInFrontOfDirective(size_t line, Str code) {
    const size_t target = size_t(firstMethodLine_);
    const bool here = target == line;
    TokenList saved;
    if (!here) {
      saved = std::move(ctx_.LineTokens);
      if (!TokenizeSourceLine(ctx_, target)) {
        ctx_.LineTokens = std::move(saved);
        return false;
      }
    }
    const ptrdiff_t opener = NthDirectiveOpener(ctx_.LineTokens, openerOrdinal_);
    if (opener >= 0) {
      Token& token = ctx_.LineTokens[size_t(opener)];
      code += token.Text;
      token.Text = std::move(code);
      if (!here) JoinTokens(ctx_, target);
    }
    if (!here) ctx_.LineTokens = std::move(saved);
    return here && opener >= 0;
  }

  RunContext& ctx_;
  std::vector<GeneratedCode>& generated_;  // in the order of their lines
  MemberCodes memberCodes_;
  Str className_;
  ptrdiff_t firstMethodLine_ = -1;
  bool firstAtDirective_ = false;  // the class's code goes before a directive
  int directiveDepth_ = 0;         // compiler blocks open in the class
  ptrdiff_t openerLine_ = -1;      // the line that opens the outermost of them
  int openerOrdinal_ = 0;          // which opener of that line it is
  bool insideMethod_ = false;
};

// The name is exactly the class name followed by "_QBLX_FreeObject".
bool IsReleaseMethodName(StrView name, StrView className) {
  constexpr StrView kSuffix = u"_QBLX_FreeObject";
  return name.size() == className.size() + kSuffix.size() && name.starts_with(className) &&
         name.ends_with(kSuffix);
}

// A blank token: no text, or only spaces, tabs and no-break spaces.
bool IsBlankText(StrView text) {
  for (char16_t c : text)
    if (c != u' ' && c != u'\t' && c != 0xA0) return false;
  return true;
}

// The first non-blank token after token `i`, of `type` unless that is
// kPbscTypeAny; "" when there is none.
StrView NextText(const std::vector<TokenView>& views, size_t i, int64_t type) {
  for (size_t k = i + 1; k < views.size(); ++k) {
    if (IsBlankText(views[k].Text)) continue;
    if (type == kPbscTypeAny || views[k].Type == type) return views[k].Text;
  }
  return StrView();
}

// Rewrites the class words of one line's tokens; only tokens after the one
// being rewritten are looked at, so the tokens are read as they came. Returns
// the new line, or false when nothing changed.
class SecondWalkLine {
 public:
  SecondWalkLine(RunContext& ctx, Str& className) : ctx_(ctx), className_(className) {}

  bool Run(const std::vector<TokenView>& views, Str& line) {
    edits_.clear();
    declarations_.clear();
    for (size_t i = 0; i < views.size(); ++i) {
      if (views[i].Type != kPbscTypeIdentifier) continue;
      const ClassWord kind = ClassifyWord(views[i].Text);
      if (kind == ClassWord::kNone) continue;
      StrView replacement;
      if (kind == ClassWord::kSingleton &&
          SameText(NextText(views, i, kPbscTypeIdentifier), u"Class")) {
        replacement = StrView();
      } else if (kind == ClassWord::kClass) {
        className_ = Str(NextText(views, i, kPbscTypeIdentifier));
        Str& declarations = declarations_.emplace_back();
        BuildMethodDeclarations(ctx_, className_, declarations);
        declarations += u"Structure";
        replacement = declarations;
      } else if (className_.empty()) {
        continue;
      } else if (kind == ClassWord::kEndClass) {
        className_.clear();
        replacement = StrView();
      } else if (kind == ClassWord::kMethod) {
        replacement = IsReleaseMethodName(NextText(views, i, kPbscTypeAny), className_)
                          ? u"DisableDebugger : Procedure"
                          : u"Procedure";
      } else if (kind == ClassWord::kMethodReturn) {
        replacement = u"ProcedureReturn";
      } else if (kind == ClassWord::kEndMethod) {
        replacement = u"EndProcedure";
      } else if (kind != ClassWord::kVisibility) {
        continue;
      }
      edits_.emplace_back(i, replacement);
    }
    if (edits_.empty()) return false;
    size_t length = 0;
    for (const TokenView& view : views) length += view.Text.size();
    for (const auto& edit : edits_) length += edit.second.size();
    Str text;  // a buffer just large enough
    text.reserve(length);
    size_t next = 0;
    for (size_t i = 0; i < views.size(); ++i) {
      if (next < edits_.size() && edits_[next].first == i)
        text += edits_[next++].second;
      else
        text += views[i].Text;
    }
    line.swap(text);
    return true;
  }

 private:
  RunContext& ctx_;
  Str& className_;
  std::vector<std::pair<size_t, StrView>> edits_;  // token index, its new text
  std::deque<Str> declarations_;  // the texts Class words become, which edits_ view
};

// The tokens of a line that holds generated class code readable as one
// piece (see CodeReadableAsOnePiece); false when the line is not as the first
// walk left it.
bool GeneratedLineTokens(RunContext& ctx, StrView text, const GeneratedCode& code,
                         std::vector<TokenView>& views, std::vector<TokenView>& rest) {
  constexpr StrView kLastWord = u"Method";
  const size_t end = code.start + code.length;
  if (end > text.size() || code.length <= kLastWord.size() ||
      text.substr(end - kLastWord.size(), kLastWord.size()) != kLastWord)
    return false;
  if (!ScanLineTokens(ctx, text.substr(0, code.start), views) ||
      !ScanLineTokens(ctx, text.substr(end), rest))
    return false;
  views.push_back(
      TokenView{text.substr(code.start, code.length - kLastWord.size()), kPbscTypeOther});
  views.push_back(TokenView{text.substr(end - kLastWord.size(), kLastWord.size()),
                            kPbscTypeIdentifier});
  views.insert(views.end(), rest.begin(), rest.end());
  return true;
}

void SecondWalk(RunContext& ctx, const std::vector<GeneratedCode>& generated) {
  // Outside a class only Class (also after Singleton) does anything; inside,
  // the class words, Method, MethodReturn, EndMethod and the visibility words.
  constexpr uint32_t kClassBodyTexts = line_word::kClass | line_word::kMethod |
                                       line_word::kPrivate | line_word::kProtect |
                                       line_word::kPublic;
  Str className;
  SecondWalkLine walk(ctx, className);
  std::vector<TokenView> views, rest;
  Str rewritten;
  size_t nextCode = 0;
  for (size_t line = 0; line < ctx.SourceLines.size(); ++line) {
    const SourceLine& source = ctx.SourceLines[line];
    const GeneratedCode* code = nullptr;
    if (nextCode < generated.size() && generated[nextCode].line == line)
      code = &generated[nextCode++];
    if (source.Kind == LineKind::Plain) continue;
    // Inside a class a line with generated code passes the filter: it holds
    // the word Method.
    if (ctx.skipIrrelevantLines && (!code || className.empty()) &&
        !HasLineWords(source, className.empty() ? line_word::kClass : kClassBodyTexts))
      continue;
    // The lines are read without copying their tokens.
    if (!(code && GeneratedLineTokens(ctx, source.Text, *code, views, rest)) &&
        !ViewSourceLineTokens(ctx, line, views))
      continue;
    if (walk.Run(views, rewritten)) {
      ctx.SourceLines[line].Text.swap(rewritten);
      ctx.SourceLines[line].ForgetWords();
    }
  }
}

}  // namespace

void InjectReleaseMethods(RunContext& ctx) {
  Str className;
  bool singleton = false;
  for (size_t line = 0; line < ctx.SourceLines.size(); ++line) {
    const SourceLine& source = ctx.SourceLines[line];
    if (source.Kind == LineKind::Plain || !HasLineWords(source, line_word::kClass)) continue;
    if (!TokenizeSourceLine(ctx, line)) continue;
    TokenList& tokens = ctx.LineTokens;
    bool changed = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
      tokens.current = ptrdiff_t(i);
      Token& token = tokens[i];
      if (IsWord(token, u"Class")) {
        className = tokens.NextTokenText(kPbscTypeIdentifier, 1);
        singleton = SameText(tokens.PrevTokenText(kPbscTypeIdentifier, 1), u"Singleton");
      } else if (IsWord(token, u"EndClass") && !className.empty()) {
        if (singleton)
          token.Text =
              u"x64_Bug_QBLX_Workaround$[0] : Public Method QBLX_FreeObject() : MethodReturn This "
              u": EndMethod : EnableDebugger : EndClass";
        else
          token.Text =
              u"x64_Bug_QBLX_Workaround$[0] : Public Method QBLX_FreeObject() : "
              u"ClearStructure(This, " +
              className +
              u") : FreeMemory(This) : MethodReturn 0 : EndMethod : EnableDebugger : EndClass";
        className.clear();
        changed = true;
      }
    }
    if (changed) JoinTokens(ctx, line);
  }
}

void GenerateClassDeclarations(RunContext& ctx) {
  std::vector<GeneratedCode> generated;
  FirstWalk(ctx, generated).Run();
  SecondWalk(ctx, generated);
}

Str BuildMethodDeclarations(RunContext& ctx, StrView className) {
  Str declarations;
  BuildMethodDeclarations(ctx, className, declarations);
  return declarations;
}

void BuildMethodDeclarations(RunContext& ctx, StrView className, Str& out) {
  const ClassEntry* entry = LookupClass(ctx, className);
  if (!entry) return;
  Str parameters;
  Str branched;
  for (const MemberEntry& member : entry->Members) {
    if (member.Kind == MemberKind::Attribute) continue;
    parameters = ParameterListText(member);
    Str& to = IsBranched(member) ? branched : out;
    for (const StrView keyword : {u"Prototype"sv, u" : Declare"sv}) {
      to += keyword;
      to += member.TypeText;
      to += u' ';
      to += member.Owner;
      to += u'_';
      to += member.Name;
      to += u'(';
      to += parameters;
      to += u')';
    }
    to += u" : ";
    if (IsBranched(member)) {
      out += WrapInBranch(member, branched);
      branched.clear();
    }
  }
}

void AddPrelude(RunContext& ctx) {
  if (ctx.SourceLines.empty()) return;
  ctx.SourceLines.front().Text.insert(
      0,
      u"CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : "
      u"EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False "
      u": "
      u"Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf : ");
  ctx.SourceLines.front().ForgetWords();
}

}  // namespace qblx
