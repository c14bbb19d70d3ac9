#include "foundation/member_uses.h"

#include <unordered_set>

#include "foundation/run_context.h"
#include "foundation/scanner.h"

namespace qblx {
namespace {

bool StartsWithChar(StrView s, char16_t c) { return !s.empty() && s[0] == c; }

bool IsForeignPrivateRecord(const MemberEntry& member, StrView className) {
  return member.Prefix == HiddenPrefix::Private && !SameText(member.Owner, className);
}

// Whether `variable` is the object variable `root` seen from `place`.
bool Passes(const ObjectVariable& variable, const MemberWalkState& state, StrView root,
            const ExpressionPlace& place) {
  if (!SameText(variable.VarName, root)) return false;
  const bool outsideBodies = !state.inBody && !variable.InRoutine;
  if (variable.Depth == place.fileDepth) {
    const bool before = variable.LineIndex < place.line ||
                        (variable.LineIndex == place.line && variable.TokenIndex < place.token);
    const bool sameBody = state.inBody && variable.InRoutine &&
                          (variable.LineIndex > state.bodyLine ||
                           (variable.LineIndex == state.bodyLine &&
                            variable.TokenIndex > state.bodyToken));
    return before && (variable.IsGlobal || outsideBodies || sameBody);
  }
  return variable.Depth > place.fileDepth && (variable.IsGlobal || outsideBodies);
}

// A member name as a use may write it: a word of letters, digits and "_",
// with a "$" at the end at most.
bool IsMemberNameToken(const Token& token) {
  if (token.Type != kPbscTypeIdentifier || token.Text.empty()) return false;
  const char16_t first = token.Text[0];
  return first == u'_' || (first >= u'a' && first <= u'z') || (first >= u'A' && first <= u'Z') ||
         first >= 0x80;
}

constexpr size_t kLongestLine = 2000;  // tokens

class UseFinder {
 public:
  UseFinder(RunContext& ctx, StrView file, int64_t fileDepth)
      : ctx_(ctx), tokens_(ctx.LineTokens), file_(file), depth_(fileDepth) {}

  std::vector<MemberUse> Run() {
    for (size_t lineIndex = 0; lineIndex < ctx_.SourceLines.size(); ++lineIndex) {
      state_.StartLine();
      const SourceLine& line = ctx_.SourceLines[lineIndex];
      const bool mayMatter =
          line.Kind != LineKind::Plain && HasLineWords(line, kMemberWalkStateWords | line_word::kBackslash |
                                                   line_word::kNewObject);
      // A pointer declared with a type ("*p.Point") may shadow an object
      // variable of the same name.
      constexpr uint32_t kDeclaration = line_word::kStar | line_word::kDot;
      const bool mayDeclare =
          line.Kind != LineKind::Plain && FindLineWords(line, kDeclaration) == kDeclaration;
      // A macro's body is not code of its own: its uses are checked where
      // the macro is expanded, if at all. A macro starts its line; inside
      // one, its end may stand anywhere.
      const bool mayHoldMacro =
          state_.inMacro ? FindNoCase(line.Text, u"macro") != Str::npos
                         : StartsWithNoCase(TrimBlanksView(line.Text), u"macro");
      if (!mayMatter && !mayHoldMacro && !mayDeclare) continue;
      if (!TokenizeSourceLine(ctx_, lineIndex)) continue;
      // Each use walks its expression back towards the line's start; a line
      // of thousands of tokens is no hand-written statement and only keeps
      // the walk state up to date.
      const bool usable = tokens_.size() <= kLongestLine;
      starts_.assign(1, 0);
      for (size_t i = 0; i < tokens_.size(); ++i)
        starts_.push_back(starts_.back() + int64_t(tokens_[i].Text.size()));
      for (size_t i = 0; i < tokens_.size(); ++i) {
        const Token& token = tokens_[i];
        // Macro and EndMacro are block words, so the tracker's macro state
        // may be brought up to date before the token is looked at.
        state_.Update(tokens_, i, lineIndex);
        if (token.Type == kPbscTypeIdentifier && mayDeclare && StartsWithChar(token.Text, u'*'))
          TypedPointer(i);
        if (!state_.inMacro && mayMatter && usable) {
          if (IsOther(token, u"\\")) Backslash(lineIndex, i);
          else if (IsWord(token, u"NewObject")) NewObject(lineIndex, i);
        }
      }
    }
    // Drop the uses whose root is not certainly of its class.
    std::erase_if(uses_, [&](const MemberUse& use) {
      return !use.root.empty() && !IsThisWord(use.root) && otherTyped_.count(Lower(use.root)) != 0;
    });
    return std::move(uses_);
  }

 private:
  // "*name.Type" at token `at`, where Type is no class or structure of the
  // model: the name is noted.
  void TypedPointer(size_t at) {
    const ptrdiff_t dot = tokens_.FindNonBlank(ptrdiff_t(at), +1, kPbscTypeAny, 1);
    if (dot < 0 || !IsOther(tokens_[size_t(dot)], u".")) return;
    const ptrdiff_t type = tokens_.FindNonBlank(dot, +1, kPbscTypeAny, 1);
    if (type < 0 || tokens_[size_t(type)].Type != kPbscTypeIdentifier) return;
    const StrView typeName = tokens_[size_t(type)].Text;
    if (!FindClass(ctx_, typeName) && !FindStructure(ctx_, typeName))
      otherTyped_.insert(Lower(tokens_[size_t(at)].Text));
  }

  // The use whose name is the token after `before`; false when there is no
  // name there.
  bool NameAfter(size_t lineIndex, size_t before, MemberUse& use) const {
    const ptrdiff_t at = tokens_.FindNonBlank(ptrdiff_t(before), +1, kPbscTypeAny, 1);
    if (at < 0 || !IsMemberNameToken(tokens_[size_t(at)])) return false;
    use.file = file_;
    use.line = int64_t(lineIndex);
    use.column = starts_[size_t(at)];
    use.name = Str(tokens_[size_t(at)].Text);
    use.length = int64_t(use.name.size());
    use.contextClass = state_.currentClass;
    use.inWithThis = state_.WithMode() && !state_.withExpression.empty() &&
                     IsThisWord(ExpressionPartName(ExpressionParts(state_.withExpression)[0]));
    const ptrdiff_t open = tokens_.FindNonBlank(at, +1, kPbscTypeAny, 1);
    if (open >= 0 && IsOther(tokens_[size_t(open)], u"(")) {
      use.call = true;
      use.arguments = CountArguments(lineIndex, size_t(open));
    }
    return true;
  }

  // The arguments of the call whose "(" is token `open` of the line, also
  // when a line ending in "," continues the statement on the next lines.
  int64_t CountArguments(size_t lineIndex, size_t open) const {
    ArgumentCounter counter;
    for (size_t i = open; i < tokens_.size(); ++i)
      if (counter.Feed(tokens_[i].Text, tokens_[i].Type) != ArgumentCounter::State::Open) break;
    std::vector<TokenView> views;
    for (size_t next = lineIndex + 1; counter.EndsInComma() && next < ctx_.SourceLines.size();
         ++next) {
      if (!ScanLineTokens(ctx_, ctx_.SourceLines[next].Text, views) || views.empty()) break;
      for (const TokenView& token : views)
        if (counter.Feed(token.Text, token.Type) != ArgumentCounter::State::Open) break;
    }
    return counter.Arguments();
  }

  void Backslash(size_t lineIndex, size_t at) {
    MemberUse use;
    if (!NameAfter(lineIndex, at, use)) return;
    const ptrdiff_t previous = tokens_.FindNonBlank(ptrdiff_t(at), -1, kPbscTypeAny, 1);
    if (previous >= 0 && IsParentWord(tokens_, size_t(previous))) {
      const ClassEntry* entry =
          state_.currentClass.empty() ? nullptr : FindClass(ctx_, state_.currentClass);
      const ClassEntry* parent = entry && !entry->Parent.empty() ? FindClass(ctx_, entry->Parent)
                                                                 : nullptr;
      if (!parent) return;
      use.reach = MemberReach::Parent;
      use.className = parent->Name;
      // The method a Parent call reaches: the last of that name.
      for (size_t k = parent->AllMembers.size(); k-- > 0;) {
        const MemberEntry& member = parent->AllMembers[k];
        if (member.Kind == MemberKind::Method && SameText(member.Name, use.name)) {
          use.member = &member;
          break;
        }
      }
      if (!use.member) use.member = MemberNamed(*parent, use.name);
      uses_.push_back(std::move(use));
      return;
    }
    const Str expression = ObjectExpression(tokens_, at, state_);
    const ExpressionPlace place{int64_t(lineIndex), int64_t(at), depth_};
    const ExpressionClass resolved =
        ResolveObjectExpression(ctx_, state_, expression, place, PartLookup::AnyVisibility);
    if (!resolved.objectExpression || !resolved.resolved || resolved.className.empty()) return;
    const ClassEntry* entry = FindClass(ctx_, resolved.className);
    if (!entry) return;
    const std::vector<StrView> parts = ExpressionParts(expression);
    if (parts.size() > 1) use.reach = MemberReach::Chain;
    else if (state_.WithMode() && expression == state_.withExpression) use.reach = MemberReach::With;
    else if (IsThisWord(ExpressionPartName(parts[0]))) use.reach = MemberReach::This;
    else use.reach = MemberReach::Object;
    use.root = Str(ExpressionPartName(parts[0]));
    use.className = entry->Name;
    use.member = MemberNamed(*entry, use.name);
    uses_.push_back(std::move(use));
  }

  void NewObject(size_t lineIndex, size_t at) {
    const ptrdiff_t dot = tokens_.FindNonBlank(ptrdiff_t(at), +1, kPbscTypeAny, 1);
    if (dot < 0 || !IsOther(tokens_[size_t(dot)], u".")) return;
    MemberUse use;
    if (!NameAfter(lineIndex, size_t(dot), use)) return;
    const ClassEntry* entry = FindClass(ctx_, use.name);
    if (!entry) return;
    use.reach = MemberReach::NewObject;
    use.className = entry->Name;
    for (const MemberEntry& member : entry->AllMembers) {
      if (member.Kind == MemberKind::Method && member.Prefix == HiddenPrefix::None &&
          SameText(member.Name, u"Init"))
        use.member = &member;  // the constructor passes its arguments to the last one
    }
    uses_.push_back(std::move(use));
  }

  RunContext& ctx_;
  TokenList& tokens_;
  Str file_;
  int64_t depth_;
  MemberWalkState state_;
  std::unordered_set<Str> otherTyped_;  // lower-cased pointer names
  std::vector<int64_t> starts_;         // the column of each token of the line
  std::vector<MemberUse> uses_;
};

}  // namespace

bool IsParentWord(const TokenList& tokens, size_t at) {
  if (!IsWord(tokens[at], u"Parent")) return false;
  const ptrdiff_t before = tokens.FindNonBlank(ptrdiff_t(at), -1, kPbscTypeAny, 1);
  return before < 0 || !IsOther(tokens[size_t(before)], u"\\");
}

bool IsThisWord(StrView text) { return SameText(text, u"*This") || SameText(text, u"This"); }

StrView ExpressionPartName(StrView part) {
  part = part.substr(0, part.find(u'('));
  return part.substr(0, part.find(u'.'));
}

Str TypeClassWord(StrView typeText) {
  typeText = typeText.substr(0, typeText.find(u'('));
  const size_t dot = typeText.find(u'.');
  if (dot == StrView::npos) return Str();
  const StrView rest = typeText.substr(dot + 1);
  return Str(rest.substr(0, rest.find(u'.')));
}

std::vector<StrView> ExpressionParts(StrView expression) {
  std::vector<StrView> parts;
  for (size_t start = 0;;) {
    const size_t end = expression.find(u'\\', start);
    parts.push_back(expression.substr(start, end == StrView::npos ? StrView::npos : end - start));
    if (end == StrView::npos) break;
    start = end + 1;
  }
  return parts;
}

size_t ExpressionStart(const TokenList& tokens, size_t at) {
  int depth = 0;
  size_t first = at;
  for (size_t j = at; j-- > 0;) {
    const Token& t = tokens[j];
    if (TrimBlanksView(t.Text).empty()) continue;
    if (depth > 0) {
      if (IsOther(t, u")")) ++depth;
      if (IsOther(t, u"(")) --depth;
      first = j;
      continue;
    }
    if (IsOther(t, u")")) {
      depth = 1;
      first = j;
      continue;
    }
    if (IsOther(t, u"\\") || IsOther(t, u".")) {
      first = j;
      continue;
    }
    if (t.Type != kPbscTypeIdentifier) break;
    first = j;
    // A part's name follows a backslash, a type's name a "." (*c.Circle).
    const ptrdiff_t before = tokens.FindNonBlank(ptrdiff_t(j), -1, kPbscTypeAny, 1);
    if (before < 0 ||
        !(IsOther(tokens[size_t(before)], u"\\") || IsOther(tokens[size_t(before)], u".")))
      break;
  }
  return first;
}

Str ObjectExpression(const TokenList& tokens, size_t at, const MemberWalkState& state) {
  Str expression;
  if (!state.WithMode()) {
    for (size_t i = ExpressionStart(tokens, at); i < at; ++i)
      expression += TrimBlanksView(tokens[i].Text);
    return expression;
  }
  int depth = 0;
  for (size_t i = at; i-- > 0;) {
    const Token& t = tokens[i];
    // Inside a With block an operator or an unclosed "(" at depth 0 ends
    // the expression: in Str(\A()) the call stands alone inside the
    // brackets of Str. A pointer word or This at depth 0 starts an
    // expression of its own, which does not belong to the With object.
    if (IsWord(t, u"Debug") ||
        (t.Type == kPbscTypeOther && depth == 0 && t.Text != u")" && t.Text != u"\\"))
      break;
    expression.insert(0, TrimBlanks(t.Text));
    if (IsOther(t, u")")) ++depth;
    if (IsOther(t, u"(")) --depth;
    if (depth == 0 && t.Type == kPbscTypeIdentifier &&
        (StartsWithChar(t.Text, u'*') || SameText(t.Text, u"This")))
      break;
  }
  if (expression.empty() || expression[0] == u'\\') expression.insert(0, state.withExpression);
  return expression;
}

Str RootClass(const RunContext& ctx, const MemberWalkState& state, StrView root,
              const ExpressionPlace& place) {
  if (IsThisWord(root)) return state.currentClass;
  const auto& variables = ctx.ObjectVariables;
  for (size_t i = variables.size(); i-- > 0;)
    if (Passes(variables[i], state, root, place)) return variables[i].ClassName;
  return Str();
}

const MemberEntry* CompletionMember(const RunContext& ctx, StrView className, StrView part,
                                    StrView previous) {
  const ClassEntry* entry = FindClass(ctx, className);
  if (!entry) return nullptr;
  for (const MemberEntry& member : entry->AllMembers) {
    if (member.Prefix == HiddenPrefix::Private && SameText(member.Owner, className) &&
        SameText(member.Name, part)) {
      if (IsThisWord(previous)) return &member;
    } else if (member.Prefix == HiddenPrefix::Protect && SameText(member.Name, part)) {
      if (IsThisWord(previous)) return &member;
    }
    if (IsPrefixedName(member, part)) return &member;
  }
  return nullptr;
}

const MemberEntry* MemberNamed(const ClassEntry& entry, StrView name) {
  const MemberEntry* foreign = nullptr;
  const MemberEntry* prefixed = nullptr;
  const MemberEntry* loose = nullptr;
  // "name$" and "name" are one attribute to the compiler's eye only when
  // declared so; either spelling counts as naming it, unless a member is
  // declared with the name exactly as written.
  auto withoutDollar = [](StrView text) {
    if (!text.empty() && text.back() == u'$') text.remove_suffix(1);
    return text;
  };
  for (const MemberEntry& member : entry.AllMembers) {
    const bool exact = SameText(member.Name, name);
    if (exact || SameText(withoutDollar(member.Name), withoutDollar(name))) {
      if (IsForeignPrivateRecord(member, entry.Name)) {
        if (!foreign) foreign = &member;
      } else if (exact) {
        return &member;
      } else if (!loose) {
        loose = &member;
      }
    } else if (!prefixed && member.Prefix != HiddenPrefix::None &&
               IsHiddenPrefixedName(member, name)) {
      prefixed = &member;  // written with its hidden prefix
    }
  }
  if (loose) return loose;
  return prefixed ? prefixed : foreign;
}

ExpressionClass ResolveObjectExpression(const RunContext& ctx, const MemberWalkState& state,
                                        StrView expression, const ExpressionPlace& place,
                                        PartLookup lookup) {
  ExpressionClass result;
  // A name without "*" is an object expression only as a variable typed
  // with a structure, which a program without structures has none of.
  const bool pointer = StartsWithChar(expression, u'*') || StartsWithNoCase(expression, u"This");
  if (!pointer && ctx.Structures.empty()) return result;
  const std::vector<StrView> parts = ExpressionParts(expression);
  Str klass = RootClass(ctx, state, ExpressionPartName(parts[0]), place);
  if (!pointer && klass.empty()) return result;
  result.objectExpression = true;
  bool success = true;
  for (size_t k = 1; k < parts.size(); ++k) {
    const StrView part = ExpressionPartName(parts[k]);
    const ClassEntry* entry = FindClass(ctx, klass);
    if (!entry && FindStructure(ctx, klass)) {
      // A field of a structure: its type, or no class when there is none.
      const StructureField* field = FindStructureField(ctx, klass, part);
      klass = field ? field->TypeName : Str();
      success = field != nullptr;
      if (!field) break;
      continue;
    }
    const MemberEntry* member = nullptr;
    if (lookup == PartLookup::Completion) {
      member = CompletionMember(ctx, klass, part, ExpressionPartName(parts[k - 1]));
    } else {
      member = entry ? MemberNamed(*entry, part) : nullptr;
      if (!member) {
        klass.clear();
        success = false;
        break;
      }
    }
    success = member != nullptr;
    if (member) klass = TypeClassWord(member->TypeText);
  }
  if (!FindClass(ctx, klass) && FindStructure(ctx, klass)) klass.clear();
  result.resolved = success;
  result.className = std::move(klass);
  return result;
}

std::vector<MemberUse> FindMemberUses(RunContext& ctx, StrView file, int64_t fileDepth) {
  return UseFinder(ctx, file, fileDepth).Run();
}

}  // namespace qblx
