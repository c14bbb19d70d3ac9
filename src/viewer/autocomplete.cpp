// The analysis of the text before the editor's cursor and the member list it
// leads to.
#include "viewer/autocomplete.h"

#include <algorithm>
#include <vector>

#include "foundation/class_model.h"
#include "foundation/line_store.h"
#include "foundation/line_words.h"
#include "platform/platform.h"
#include "viewer/decimal.h"
#include "viewer/member_rows.h"
#include "viewer/viewer_model.h"

namespace qblx {
namespace {

// Placed before every message this file shows in the IDE log.
constexpr char16_t kMessagePrefix[] = u"Quorbelix - Lumenscopia - AutoComplete: ";

// Every keyword of the walk state holds one of these; a line without any
// leaves the state as it was (its ":" matter only on a With line).
constexpr uint32_t kWalkStateWords =
    line_word::kClass | line_word::kProcedure | line_word::kMethod | line_word::kWith;

struct CursorPosition {
  int64_t line = -1;    // L: line index
  int64_t column = 0;   // C: characters before the cursor
};

CursorPosition ParseCursor(StrView text) {
  const size_t x = text.find(u'x');
  const StrView first = text.substr(0, x);
  StrView second = x == StrView::npos ? StrView() : text.substr(x + 1);
  second = second.substr(0, second.find(u'x'));
  // Takes LeadingDecimal of the text before the first "x" and of the text between it and any next
  // "x", each less one. Without an "x" the second part is empty.
  return {LeadingDecimal(first) - 1, LeadingDecimal(second) - 1};
}

// Case-blind, so "*this" and "THIS" match as well.
bool IsThis(StrView text) { return SameText(text, u"*This") || SameText(text, u"This"); }

// A part of a member expression as the lookups see it: cut before its first
// "(" and then before its first ".".
StrView PartName(StrView part) {
  // Example: "b(1).c" gives "b".
  part = part.substr(0, part.find(u'('));
  return part.substr(0, part.find(u'.'));
}

// The class named by a member's type: .Node gives Node, .Shape() Shape.
Str TypeWord(StrView typeText) {
  typeText = typeText.substr(0, typeText.find(u'('));
  const size_t dot = typeText.find(u'.');
  // A type text without a dot names no class and gives "".
  if (dot == StrView::npos) return Str();
  const StrView rest = typeText.substr(dot + 1);
  return Str(rest.substr(0, rest.find(u'.')));
}

// The walk state at the cursor token.
struct WalkState {
  // The identifier after the last Class keyword; cleared at EndClass.
  Str currentClass;
  bool inBody = false;
  // Line and token index of the last Procedure or Method keyword. Passes uses them to tell
  // variables declared inside the current body.
  int64_t bodyLine = 0, bodyToken = 0;
  bool withActive = false;
  // The token texts after With, up to ":" or a comment, trimmed and joined.
  Str withExpression;
  // Set at With and cleared at the next ":" or the next line, so text on the With line itself is
  // not read as inside the With.
  bool onWithLine = false;
};

// Runs for each token before the cursor; only ":" and keyword identifiers change the state. One
// level of each is kept, so any EndWith, EndProcedure or EndClass clears what the last opening
// keyword set.
void UpdateWalkState(WalkState& state, const TokenList& tokens, size_t index, size_t lineIndex) {
  const Token& token = tokens[index];
  if (IsOther(token, u":")) state.onWithLine = false;
  if (token.Type != kPbscTypeIdentifier) return;
  const StrView word = token.Text;
  if (SameText(word, u"Class")) {
    // The next non-blank identifier after Class gives the name; with none, the class name becomes
    // empty.
    const ptrdiff_t next = tokens.FindNonBlank(ptrdiff_t(index), +1, kPbscTypeIdentifier, 1);
    state.currentClass = next < 0 ? Str() : tokens[size_t(next)].Text;
  } else if (SameText(word, u"EndClass")) {
    state.currentClass.clear();
  } else if (SameText(word, u"Procedure") || SameText(word, u"Method")) {
    state.inBody = true;
    state.bodyLine = int64_t(lineIndex);
    state.bodyToken = int64_t(index);
  } else if (SameText(word, u"EndProcedure") || SameText(word, u"EndMethod")) {
    state.inBody = false;
  } else if (SameText(word, u"With")) {
    state.withActive = true;
    state.onWithLine = true;
    state.withExpression.clear();
    for (size_t i = index + 1; i < tokens.size(); ++i) {
      const Token& t = tokens[i];
      if (IsOther(t, u":") || t.Type == kPbscTypeComment) break;
      state.withExpression += TrimBlanks(t.Text);
    }
  } else if (SameText(word, u"EndWith")) {
    state.withActive = false;
    state.withExpression.clear();
  }
}

class Analysis {
 public:
  Analysis(ViewerModel& model, IdeLink& ide, CursorPosition cursor)
      : ctx_(model.ctx), tokens_(model.ctx.LineTokens), ide_(ide), cursor_(cursor) {}

  CursorAnalysis Run() {
    // A negative line, or a cursor not found on a tokenized line, returns the empty result.
    if (cursor_.line < 0 || !FindCursorToken()) return result_;
    tokens_.current = ptrdiff_t(cursorToken_);
    const Token& token = tokens_[cursorToken_];
    // A "\\" at the cursor asks for a member list. After Parent it lists the parent class;
    // otherwise the chain before the cursor is resolved.
    if (IsOther(token, u"\\")) {
      if (SameText(tokens_.PrevTokenView(kPbscTypeAny, 1), u"Parent")) ParentCase();
      else ObjectCase();
      return result_;
    }
    // Otherwise only the form "NewObject . name" is handled, with the cursor on name. dot and
    // keyword are the first and second non-blank tokens before the cursor.
    const ptrdiff_t dot = tokens_.FindNonBlank(ptrdiff_t(cursorToken_), -1, kPbscTypeAny, 1);
    const ptrdiff_t keyword = tokens_.FindNonBlank(ptrdiff_t(cursorToken_), -1, kPbscTypeAny, 2);
    if (dot >= 0 && keyword >= 0 && IsOther(tokens_[size_t(dot)], u".") &&
        IsWord(tokens_[size_t(keyword)], u"NewObject") && token.Type == kPbscTypeIdentifier)
      NewObjectCase(token.Text);
    return result_;
  }

 private:
  // Walks the lines up to the cursor and leaves the cursor line in
  // LineTokens; false when the cursor line is plain or beyond the end.
  bool FindCursorToken() {
    // Lines past the end of the source are never read. Plain lines are skipped, and with
    // skipIrrelevantLines so are lines without walk keywords, but the cursor line is always
    // tokenized.
    const size_t last = std::min(ctx_.SourceLines.size(), size_t(cursor_.line) + 1);
    for (size_t lineIndex = 0; lineIndex < last; ++lineIndex) {
      state_.onWithLine = false;
      const SourceLine& line = ctx_.SourceLines[lineIndex];
      const bool cursorLine = int64_t(lineIndex) == cursor_.line;
      if (line.Kind == LineKind::Plain) continue;
      if (ctx_.skipIrrelevantLines && !cursorLine && !HasLineWords(line, kWalkStateWords)) continue;
      if (!TokenizeSourceLine(ctx_, lineIndex)) continue;
      // The cursor token is the first one whose summed text length reaches the column. Example:
      // tokens "x" and "\\" with column 2 give sums 1 then 2, so index 1. Tokens before it on the
      // cursor line update the state; the cursor token itself does not.
      int64_t count = 0;
      for (size_t i = 0; i < tokens_.size(); ++i) {
        if (cursorLine) {
          count += int64_t(tokens_[i].Text.size());
          if (count >= cursor_.column) {
            cursorToken_ = i;
            return true;
          }
        }
        UpdateWalkState(state_, tokens_, i, lineIndex);
      }
    }
    return false;
  }

  // Within a With, except on the With line, the expression is relative to the With expression.
  bool WithMode() const { return state_.withActive && !state_.onWithLine; }

  // The expression before the cursor token, walked backwards.
  Str Expression() const {
    Str expression;
    int depth = 0;
    // Texts are prepended, so the tokens "*a", "\\", "b" before the cursor give "*a\\b". Outside a
    // With the walk ends after taking a "*" word or This at depth 0. Inside a With it stops before
    // Debug, or before a punctuation token at depth 0 other than a parenthesis or "\\".
    for (size_t i = cursorToken_; i-- > 0;) {
      const Token& t = tokens_[i];
      if (WithMode() && (IsWord(t, u"Debug") ||
                         (t.Type == kPbscTypeOther && depth == 0 && t.Text != u"(" &&
                          t.Text != u")" && t.Text != u"\\")))
        break;
      expression.insert(0, TrimBlanks(t.Text));
      // Walking backwards, ")" opens a nesting level and "(" closes it, so tokens inside arguments
      // never end the walk.
      if (IsOther(t, u")")) ++depth;
      if (IsOther(t, u"(")) --depth;
      if (!WithMode() && depth == 0 && t.Type == kPbscTypeIdentifier &&
          (StartsWith(t.Text, u'*') || SameText(t.Text, u"This")))
        break;
    }
    // Outside a With, withExpression is empty, so this adds nothing.
    if (!state_.onWithLine) expression.insert(0, state_.withExpression);
    return expression;
  }

  static bool StartsWith(StrView s, char16_t c) { return !s.empty() && s[0] == c; }

  bool Passes(const ObjectVariable& variable, StrView root) const {
    if (!SameText(variable.VarName, root)) return false;
    const bool outsideBodies = !state_.inBody && !variable.InRoutine;
    // Depth 1: the variable must be declared before the cursor and be global, or sit outside any
    // body while the cursor does too, or lie in the current body after its Procedure or Method
    // token. Depths above 1 have no order rule.
    if (variable.Depth == 1) {
      const bool before = variable.LineIndex < cursor_.line ||
                          (variable.LineIndex == cursor_.line &&
                           variable.TokenIndex < int64_t(cursorToken_));
      const bool sameBody = state_.inBody && variable.InRoutine &&
                            (variable.LineIndex > state_.bodyLine ||
                             (variable.LineIndex == state_.bodyLine &&
                              variable.TokenIndex > state_.bodyToken));
      return before && (variable.IsGlobal || outsideBodies || sameBody);
    }
    return variable.Depth > 1 && (variable.IsGlobal || outsideBodies);
  }

  Str StartClass(StrView root) const {
    if (IsThis(root)) return state_.currentClass;
    const auto& variables = ctx_.ObjectVariables;
    // Searches from the last variable back, so the latest declaration that passes gives the class.
    for (size_t i = variables.size(); i-- > 0;)
      if (Passes(variables[i], root)) return variables[i].ClassName;
    return Str();
  }

  // The member of class `className` that `part` names after `previous`.
  const MemberEntry* Member(StrView className, StrView part, StrView previous) const {
    const ClassEntry* entry = FindClass(ctx_, className);
    if (!entry) return nullptr;
    for (const MemberEntry& member : entry->AllMembers) {
      // A private member is reached only through This, and only when its owner is className
      // itself; a protected one only through This. A member rejected here may still be returned
      // through IsPrefixedName below.
      if (member.Prefix == HiddenPrefix::Private && SameText(member.Owner, className) &&
          SameText(member.Name, part)) {
        if (IsThis(previous)) return &member;
      } else if (member.Prefix == HiddenPrefix::Protect && SameText(member.Name, part)) {
        if (IsThis(previous)) return &member;
      }
      if (IsPrefixedName(member, part)) return &member;
    }
    return nullptr;
  }

  void ObjectCase() {
    const Str expression = Expression();
    // Only chains rooted at a "*" name or This are resolved; anything else leaves the result empty
    // and shows no message.
    if (!StartsWith(expression, u'*') && !StartsWithNoCase(expression, u"This")) return;
    std::vector<StrView> parts;
    for (size_t start = 0;;) {
      // Example: "*a\\b(1)" splits into "*a" and "b(1)"; the cursor's own "\\" is not part of the
      // expression.
      const size_t end = expression.find(u'\\', start);
      parts.push_back(StrView(expression).substr(start, end - start));
      if (end == Str::npos) break;
      start = end + 1;
    }
    Str klass = StartClass(PartName(parts[0]));
    bool success = true;
    // Each part names a member of the class reached so far, and that member's type text gives the
    // next class.
    for (size_t k = 1; k < parts.size(); ++k) {
      const MemberEntry* member = Member(klass, PartName(parts[k]), PartName(parts[k - 1]));
      success = member != nullptr;
      if (member) klass = TypeWord(member->TypeText);
    }
    if (success) {
      result_.TargetClass = klass;
      // Non-public members are listed when the chain ends at the class the cursor is in.
      result_.ShowNonPublic = klass == state_.currentClass;
      return;
    }
    // AccessReported tells the caller a message has already been shown.
    result_.AccessReported = true;
    ShowIdeMessage(ide_, kMessagePrefix + (u"Object \"" + expression +
                                           u"\" not found! Maybe private or protected?"));
  }

  void ParentCase() {
    // Outside a class, Parent gives no result and no message.
    if (state_.currentClass.empty()) return;
    const ClassEntry* entry = FindClass(ctx_, state_.currentClass);
    // The parent must itself be a known class.
    if (entry && !entry->Parent.empty() && FindClass(ctx_, entry->Parent)) {
      result_.TargetClass = entry->Parent;
      result_.ShowNonPublic = true;
      return;
    }
    result_.AccessReported = true;
    ShowIdeMessage(ide_, kMessagePrefix + (u"Class \"" + state_.currentClass +
                                           u"\" has no extends class!"));
  }

  void NewObjectCase(StrView name) {
    // endProgram is set on every path, whether or not an Init is found.
    result_.endProgram = true;
    const Str quoted = u"Class \"" + Str(name) + u"\"";
    const ClassEntry* entry = FindClass(ctx_, name);
    if (!entry) {
      ShowIdeMessage(ide_, kMessagePrefix + quoted + u" doesn't exist!");
      return;
    }
    // Only the first Init method without a hidden prefix counts. Its shown parameters are passed
    // to InsertIntoEditor in parentheses.
    for (const MemberEntry& member : entry->AllMembers) {
      if (member.Kind != MemberKind::Method || !SameText(member.Name, u"Init") ||
          member.Prefix != HiddenPrefix::None)
        continue;
      const Str parameters = ShownParameters(member);
      if (parameters.empty())
        ShowIdeMessage(ide_, kMessagePrefix + (u"Init() of " + quoted + u" has no parameters!"));
      else
        ide_.InsertIntoEditor(u"(" + parameters + u")");
      return;
    }
    ShowIdeMessage(ide_, kMessagePrefix + quoted + u" has no Init() method! Maybe private or protected?");
  }

  RunContext& ctx_;
  TokenList& tokens_;
  IdeLink& ide_;
  CursorPosition cursor_;
  WalkState state_;
  size_t cursorToken_ = 0;
  CursorAnalysis result_;
};

}  // namespace

CursorAnalysis AnalyseCursor(ViewerModel& model, IdeLink& ide) {
  // Reads the cursor from the PB_TOOL_Cursor environment variable.
  return AnalyseCursor(model, ide, model.ctx.platform.GetEnv(u"PB_TOOL_Cursor"));
}

CursorAnalysis AnalyseCursor(ViewerModel& model, IdeLink& ide, StrView cursorText) {
  return Analysis(model, ide, ParseCursor(cursorText)).Run();
}

bool ShowIdeMessage(IdeLink& ide, StrView text) {
  // Every message is prefixed with ">>>>>>>> " in the log.
  return ide.AppendLogLine(u">>>>>>>> " + Str(text));
}

TreeRows FillMemberList(const ViewerModel& model, StrView className, bool showNonPublic) {
  TreeRows list;
  list.memberList = true;
  // Row 0 is the class header, and it stays selected when the class is unknown or no row reaches
  // level 2.
  list.rows.push_back({0, u"Autocomplete - Class: " + Str(className), RowRole::Class, kGroupRow});
  list.selected = 0;
  const ClassEntry* entry = FindClass(model.ctx, className);
  if (!entry) return list;
  std::vector<const MemberEntry*> shown;
  for (const MemberEntry& member : entry->AllMembers) {
    // Private members of another owner are always left out; other hidden prefixes are left out
    // only when showNonPublic is false.
    if (IsForeignPrivate(member, entry->Name)) continue;
    if (!showNonPublic && member.Prefix != HiddenPrefix::None) continue;
    shown.push_back(&member);
  }
  AppendMemberGroups(list.rows, shown, MemberRowStyle{.keepArrayOne = true, .withLines = false});
  // Selects the first row at level 2, at the depth AppendMemberGroups gives the member rows.
  for (size_t i = 0; i < list.rows.size(); ++i) {
    if (list.rows[i].level == 2) {
      list.selected = int(i);
      break;
    }
  }
  return list;
}

}  // namespace qblx
