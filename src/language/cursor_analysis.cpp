// The analysis of the text before the editor's cursor and the member list it
// leads to.
#include "language/cursor_analysis.h"

#include <algorithm>
#include <vector>

#include "foundation/class_model.h"
#include "foundation/line_store.h"
#include "foundation/line_words.h"
#include "foundation/member_uses.h"
#include "language/decimal.h"
#include "language/member_rows.h"
#include "language/viewer_model.h"
#include "platform/platform.h"

namespace qblx {
namespace {

// Starts every message the analysis sends; ShowIdeMessage puts its log mark in front of it.
constexpr char16_t kMessagePrefix[] = u"Quorbelix - Lumenscopia - AutoComplete: ";

struct CursorPosition {
  int64_t line = -1;    // L: line index
  int64_t column = 0;   // C: characters before the cursor
};

CursorPosition ParseCursor(StrView text) {
  const size_t x = text.find(u'x');
  const StrView first = text.substr(0, x);
  StrView second = x == StrView::npos ? StrView() : text.substr(x + 1);
  second = second.substr(0, second.find(u'x'));
  return {LeadingDecimal(first) - 1, LeadingDecimal(second) - 1};
}

class Analysis {
 public:
  Analysis(ViewerModel& model, IdeLink& ide, CursorPosition cursor, int64_t fileDepth)
      : ctx_(model.ctx),
        tokens_(model.ctx.LineTokens),
        ide_(ide),
        cursor_(cursor),
        fileDepth_(fileDepth) {}

  // A "\" under the cursor chooses between Parent and an object expression by the first non-blank
  // token before it; otherwise the cursor must be an identifier with "." and NewObject as the two
  // non-blank tokens before it. Any other token leaves result_ empty.
  CursorAnalysis Run() {
    if (cursor_.line < 0 || !FindCursorToken()) return result_;
    tokens_.current = ptrdiff_t(cursorToken_);
    const Token& token = tokens_[cursorToken_];
    if (IsOther(token, u"\\")) {
      const ptrdiff_t previous =
          tokens_.FindNonBlank(ptrdiff_t(cursorToken_), -1, kPbscTypeAny, 1);
      if (previous >= 0 && IsParentWord(tokens_, size_t(previous))) ParentCase();
      else ObjectCase();
      return result_;
    }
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
    // Lines past the cursor or past the source's end are never walked, so a cursor line beyond the
    // end runs out of lines and returns false.
    const size_t last = std::min(ctx_.SourceLines.size(), size_t(cursor_.line) + 1);
    for (size_t lineIndex = 0; lineIndex < last; ++lineIndex) {
      state_.StartLine();
      const SourceLine& line = ctx_.SourceLines[lineIndex];
      const bool cursorLine = int64_t(lineIndex) == cursor_.line;
      if (line.Kind == LineKind::Plain) continue;
      if (ctx_.skipIrrelevantLines && !cursorLine && !HasLineWords(line, kMemberWalkStateWords))
        continue;
      if (!TokenizeSourceLine(ctx_, lineIndex)) continue;
      int64_t count = 0;
      // The cursor token is the first whose running text length reaches the column: with tokens of
      // 3 and 1 characters and column 4, the count goes 3 then 4, so token 1. Only tokens before
      // it reach state_.Update, so the state reflects the text up to the cursor.
      for (size_t i = 0; i < tokens_.size(); ++i) {
        if (cursorLine) {
          count += int64_t(tokens_[i].Text.size());
          if (count >= cursor_.column) {
            cursorToken_ = i;
            return true;
          }
        }
        state_.Update(tokens_, i, lineIndex);
      }
    }
    return false;
  }

  // `*name` alone: a pointer variable, with nothing before or after it.
  static bool IsPointerName(StrView expression) {
    // "*q" passes; "*" alone, "q" and "*q\x" do not.
    if (expression.size() < 2 || expression[0] != u'*') return false;
    return std::all_of(expression.begin() + 1, expression.end(),
                       [](char16_t c) { return IsWordChar(c); });
  }

  // An expression that is no object expression ends the case silently, with nothing set.
  void ObjectCase() {
    const Str expression = ObjectExpression(tokens_, cursorToken_, state_);
    const ExpressionClass resolved = ResolveObjectExpression(
        ctx_, state_, expression, ExpressionPlace{cursor_.line, int64_t(cursorToken_), fileDepth_},
        PartLookup::Completion);
    if (!resolved.objectExpression) return;
    if (resolved.resolved && !resolved.className.empty() && !FindClass(ctx_, resolved.className)) {
      // `*q\x\` behind an attribute of a basic type or a structure: there
      // is no class whose members could be listed.
      result_.AccessReported = true;
      ShowIdeMessage(ide_, kMessagePrefix + (u"Object \"" + expression + u"\" has the type \"." +
                                             resolved.className + u"\", which is no class!"));
      return;
    }
    // A pointer declared without a class, or not at all, names no class
    // either: say so rather than show the whole class tree.
    if (resolved.resolved && (!resolved.className.empty() || !IsPointerName(expression))) {
      // A resolved expression with no class name that is not a bare pointer also arrives here,
      // with an empty target and no message. Non-public members show only when the target is the
      // class the cursor stands in.
      result_.TargetClass = resolved.className;
      result_.ShowNonPublic = resolved.className == state_.currentClass;
      return;
    }
    result_.AccessReported = true;
    ShowIdeMessage(ide_, kMessagePrefix + (u"Object \"" + expression +
                                           u"\" not found! Maybe private or protected?"));
  }

  // Outside any class Parent says nothing; inside one it needs an Extends name that is itself a
  // known class, listed with its non-public members.
  void ParentCase() {
    if (state_.currentClass.empty()) return;
    const ClassEntry* entry = FindClass(ctx_, state_.currentClass);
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
    // Set first, so every outcome below ends the program, including a class that doesn't exist.
    result_.endProgram = true;
    const Str quoted = u"Class \"" + Str(name) + u"\"";
    const ClassEntry* entry = FindClass(ctx_, name);
    if (!entry) {
      ShowIdeMessage(ide_, kMessagePrefix + quoted + u" doesn't exist!");
      return;
    }
    // When PublicInit finds an Init, its shown parameters are pasted in parentheses, or an empty
    // list is reported instead.
    if (const MemberEntry* init = PublicInit(*entry)) {
      const Str parameters = ShownParameters(*init);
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
  int64_t fileDepth_;  // of the file in ctx.SourceLines: 1 for the top source
  BlockTracker state_;
  size_t cursorToken_ = 0;
  CursorAnalysis result_;
};

}  // namespace

CursorAnalysis AnalyseCursor(ViewerModel& model, IdeLink& ide) {
  return AnalyseCursor(model, ide, model.ctx.platform.GetEnv(u"PB_TOOL_Cursor"));
}

CursorAnalysis AnalyseCursor(ViewerModel& model, IdeLink& ide, StrView cursorText,
                             int64_t fileDepth) {
  return Analysis(model, ide, ParseCursor(cursorText), fileDepth).Run();
}

namespace {
constexpr StrView kLogMark = u">>>>>>>> ";
}  // namespace

bool ShowIdeMessage(IdeLink& ide, StrView text) {
  // The result is AppendLogLine's, so false means the IDE did not take the line.
  return ide.AppendLogLine(Str(kLogMark) + Str(text));
}

Str WithoutLogMark(StrView line) {
  // Only one leading mark is removed; a line without it comes back unchanged.
  return Str(line.starts_with(kLogMark) ? line.substr(kLogMark.size()) : line);
}

// Selected starts at 0, so an unknown class yields the header alone, selected. Members come from
// AllMembers whatever the tree's inheritance box says; "[1]" arrays keep their size and rows carry
// no line.
TreeRows FillMemberList(const ViewerModel& model, StrView className, bool showNonPublic) {
  TreeRows list;
  list.memberList = true;
  list.rows.push_back({0, u"Autocomplete - Class: " + Str(className), RowRole::Class, kGroupRow});
  list.selected = 0;
  const ClassEntry* entry = FindClass(model.ctx, className);
  if (!entry) return list;
  std::vector<const MemberEntry*> shown;
  for (const MemberEntry& member : entry->AllMembers) {
    if (IsForeignPrivate(member, entry->Name)) continue;
    if (!showNonPublic && member.Prefix != HiddenPrefix::None) continue;
    shown.push_back(&member);
  }
  AppendMemberGroups(list.rows, shown, MemberRowStyle{.keepArrayOne = true, .withLines = false});
  // The first level-2 row becomes the selection: header 0, group 1, first member 2.
  for (size_t i = 0; i < list.rows.size(); ++i) {
    if (list.rows[i].level == 2) {
      list.selected = int(i);
      break;
    }
  }
  return list;
}

}  // namespace qblx
