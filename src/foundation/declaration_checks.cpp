#include "foundation/declaration_checks.h"

#include <algorithm>

#include "foundation/block_tracker.h"
#include "foundation/class_model.h"
#include "foundation/line_filter.h"
#include "foundation/line_words.h"
#include "foundation/member_uses.h"
#include "foundation/run_context.h"
#include "foundation/scanner.h"

namespace qblx {
namespace {

// Every line that declares a type holds one of these.
constexpr NeedleSet kTypeNeedles = {"structure", "interface", "prototype"};
// Every line the word checks react to, or that changes their walk state.
constexpr NeedleSet kWalkNeedles = {"class", "method", "procedure", "macro", "this", "freeobject",
                                    "with"};

bool IsBasicType(StrView type) {
  static constexpr StrView kBasic[] = {u"b", u"a", u"c", u"w", u"u", u"l",
                                       u"i", u"q", u"f", u"d", u"s"};
  return std::any_of(std::begin(kBasic), std::end(kBasic),
                     [&](StrView basic) { return SameText(basic, type); });
}

bool IsCode(const TokenView& token) {
  return token.Type != kPbscTypeComment && !TrimBlanksView(token.Text).empty();
}

Str Quoted(StrView text) { return u"\"" + Str(text) + u"\""; }

class DeclarationChecker {
 public:
  DeclarationChecker(RunContext& ctx, StrView file, DeclaredTypes& types)
      : ctx_(ctx), file_(file), types_(types) {}

  std::vector<ClassCheckMessage> Run() {
    CollectTypes();
    for (const ClassEntry& entry : ctx_.ClassEntries) {
      if (!SameText(entry.DeclarationFile, file_) || entry.DeclarationLine < 0) continue;
      Parent(entry);
      Visibility(entry);
    }
    ObjectPointers();
    Words();
    std::stable_sort(messages_.begin(), messages_.end(),
                     [](const ClassCheckMessage& a, const ClassCheckMessage& b) {
                       return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    return std::move(messages_);
  }

 private:
  // The code tokens of line `line` as views into its text; none for a line
  // that is gone or cannot be scanned.
  const std::vector<TokenView>& Code(int64_t line) {
    code_.clear();
    if (line < 0 || size_t(line) >= ctx_.SourceLines.size()) return code_;
    if (!ScanLineTokens(ctx_, ctx_.SourceLines[size_t(line)].Text, views_)) return code_;
    for (const TokenView& token : views_) {
      if (token.Type == kPbscTypeComment) break;
      if (IsCode(token)) code_.push_back(token);
    }
    return code_;
  }

  int64_t ColumnOf(int64_t line, const TokenView& token) const {
    return int64_t(token.Text.data() - ctx_.SourceLines[size_t(line)].Text.data()) + 1;
  }

  void Add(int64_t line, int64_t column, int64_t length, Str text) {
    messages_.push_back(ClassCheckMessage{Str(file_), line, column, length, std::move(text)});
  }

  // The structures, interfaces and prototypes the file declares.
  void CollectTypes() {
    for (size_t line = 0; line < ctx_.SourceLines.size(); ++line) {
      if (!kTypeNeedles.Any(ctx_.SourceLines[line].Text)) continue;
      const std::vector<TokenView>& code = Code(int64_t(line));
      for (size_t i = 0; i < code.size(); ++i) {
        const StrView word = code[i].Text;
        if (code[i].Type != kPbscTypeIdentifier ||
            !(SameText(word, u"Structure") || SameText(word, u"Interface") ||
              StartsWithNoCase(word, u"Prototype")))
          continue;
        size_t name = i + 1;
        // `Prototype.l Name`: the return type comes first.
        if (name + 1 < code.size() && code[name].Text == u".") name += 2;
        if (name < code.size() && code[name].Type == kPbscTypeIdentifier)
          types_.names.insert(Lower(code[name].Text));
      }
    }
  }

  // `Class Goblin Extends Actr`: the parent is neither a class nor a type
  // of the program.
  void Parent(const ClassEntry& entry) {
    if (entry.Parent.empty() || FindClass(ctx_, entry.Parent) ||
        types_.names.count(Lower(entry.Parent)))
      return;
    const std::vector<TokenView>& code = Code(entry.DeclarationLine);
    for (size_t i = 0; i + 1 < code.size(); ++i) {
      if (!SameText(code[i].Text, u"Extends")) continue;
      const TokenView& parent = code[i + 1];
      Add(entry.DeclarationLine, ColumnOf(entry.DeclarationLine, parent),
          int64_t(parent.Text.size()), u"Class not found: " + entry.Parent);
      return;
    }
  }

  // A method declared again below with another visibility, where one of
  // the two is private: the two do not override each other, and a call
  // reaches the one the caller did not mean.
  void Visibility(const ClassEntry& entry) {
    const ClassEntry* parent = entry.Parent.empty() ? nullptr : FindClass(ctx_, entry.Parent);
    if (!parent || parent == &entry) return;
    for (const MemberEntry& member : entry.Members) {
      if (!IsMethodLike(member.Kind) || member.DeclarationLine < 0) continue;
      for (const MemberEntry& base : parent->AllMembers) {
        if (!IsMethodLike(base.Kind) || !SameText(base.Name, member.Name)) continue;
        if ((base.Prefix == HiddenPrefix::Private) != (member.Prefix == HiddenPrefix::Private))
          AddAtName(member.DeclarationLine, member.Name,
                    u"Object " + Quoted(member.Name + member.TypeText) +
                        u" exsists twice in class " + Quoted(entry.Name) + u"!");
        break;
      }
    }
  }

  void AddAtName(int64_t line, StrView name, Str text) {
    for (const TokenView& token : Code(line)) {
      if (token.Type == kPbscTypeIdentifier && SameText(token.Text, name)) {
        Add(line, ColumnOf(line, token), int64_t(token.Text.size()), std::move(text));
        return;
      }
    }
    Add(line, 1, 0, std::move(text));
  }

  // `Define *u.Vectr`: a pointer typed with a name that no class,
  // structure, interface or prototype has, but that is close to a class's
  // name. Without a close class the name may be a structure of a library
  // the program does not show, and the compiler knows better.
  void ObjectPointers() {
    std::vector<Str> classes;
    for (const ClassEntry& entry : ctx_.ClassEntries) classes.push_back(entry.Name);
    if (classes.empty()) return;
    for (size_t line = 0; line < ctx_.SourceLines.size(); ++line) {
      const SourceLine& source = ctx_.SourceLines[line];
      constexpr uint32_t kTyped = line_word::kStar | line_word::kDot;  // `*name.Type`
      if (FindLineWords(source, kTyped) != kTyped) continue;
      const std::vector<TokenView>& code = Code(int64_t(line));
      for (size_t i = 0; i + 2 < code.size(); ++i) {
        const TokenView& name = code[i];
        if (name.Type != kPbscTypeIdentifier || !name.Text.starts_with(u'*') ||
            code[i + 1].Text != u"." || code[i + 2].Type != kPbscTypeIdentifier)
          continue;
        const StrView type = code[i + 2].Text;
        const bool inModule = i + 3 < code.size() && code[i + 3].Text.starts_with(u':');
        if (inModule || IsBasicType(type) || FindClass(ctx_, type) ||
            types_.names.count(Lower(type)) || NearestName(type, classes).empty())
          continue;
        Add(int64_t(line), ColumnOf(int64_t(line), code[i + 2]), int64_t(type.size()),
            u"Class not found: " + Str(type));
      }
    }
  }

  // The toolset's words where the translation cannot make them work.
  void Words() {
    BlockTracker state;
    TokenList& tokens = ctx_.LineTokens;
    for (size_t line = 0; line < ctx_.SourceLines.size(); ++line) {
      if (!kWalkNeedles.Any(ctx_.SourceLines[line].Text)) continue;
      if (!TokenizeSourceLine(ctx_, line)) continue;
      state.StartLine();
      for (size_t i = 0; i < tokens.size(); ++i) {
        tokens.current = ptrdiff_t(i);
        state.Update(tokens, i, line);
        const Token& token = tokens[i];
        if (token.Type != kPbscTypeIdentifier || state.inMacro || state.inMethod) continue;
        const int64_t column = LineColumn(tokens, i);
        if (SameText(token.Text, u"MethodReturn")) {
          Add(int64_t(line), column, int64_t(token.Text.size()),
              u"\"MethodReturn\" outside a method (a procedure returns with ProcedureReturn)");
        } else if (SameText(token.Text, u"This") && NextIs(tokens, i, u"\\")) {
          Add(int64_t(line), column, int64_t(token.Text.size()),
              u"\"This\" outside a method: only a method has an object at hand");
        } else if (SameText(token.Text, u"FreeObject")) {
          FreeObjectTarget(tokens, i, int64_t(line));
        }
      }
    }
  }

  // `x = FreeObject` where x is a plain variable: the translation calls the
  // release method through it as if it were an object pointer.
  void FreeObjectTarget(const TokenList& tokens, size_t at, int64_t line) {
    std::vector<size_t> before;  // the code tokens of the statement before the word
    for (size_t k = at; k-- > 0;) {
      if (IsOther(tokens[k], u":")) break;
      if (!IsBlankToken(tokens[k])) before.push_back(k);
    }
    if (before.size() != 2 || !IsOther(tokens[before[0]], u"=")) return;
    const Token& target = tokens[before[1]];
    if (target.Type != kPbscTypeIdentifier || target.Text.starts_with(u'*') ||
        IsThisWord(target.Text))
      return;
    Add(line, LineColumn(tokens, before[1]), int64_t(target.Text.size()),
        u"FreeObject on " + Quoted(target.Text) + u", which is no object pointer (write *" +
            Str(StrView(target.Text)) + u")");
  }

  static bool NextIs(const TokenList& tokens, size_t at, StrView text) {
    for (size_t k = at + 1; k < tokens.size(); ++k) {
      if (IsBlankToken(tokens[k])) continue;
      return IsOther(tokens[k], text);
    }
    return false;
  }

  static int64_t LineColumn(const TokenList& tokens, size_t at) {
    int64_t column = 1;
    for (size_t k = 0; k < at; ++k) column += int64_t(tokens[k].Text.size());
    return column;
  }

  RunContext& ctx_;
  StrView file_;
  DeclaredTypes& types_;
  std::vector<TokenView> views_;
  std::vector<TokenView> code_;
  std::vector<ClassCheckMessage> messages_;
};

}  // namespace

std::vector<ClassCheckMessage> CheckDeclarations(RunContext& ctx, StrView file,
                                                 DeclaredTypes& types) {
  return DeclarationChecker(ctx, file, types).Run();
}

}  // namespace qblx
