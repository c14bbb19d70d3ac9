#include "lsp/completion.h"

#include "foundation/run_context.h"
#include "foundation/scanner.h"
#include "language/cursor_analysis.h"
#include "language/member_rows.h"
#include "lsp/protocol_kinds.h"
#include "lsp/resolve.h"

namespace qblx::lsp {
namespace {

json EmptyList() { return json{{"isIncomplete", false}, {"items", json::array()}}; }

// The non-blank tokens of `text` through the shared tokenizer.
std::vector<Token> Tokens(RunContext& ctx, StrView text) {
  std::vector<Token> out;
  if (text.empty() || !TokenizeLine(ctx, Str(text))) return out;
  for (const Token& token : ctx.LineTokens.items)
    if (!IsBlankToken(token) && token.Type != kPbscTypeNewLine) out.push_back(token);
  return out;
}

// "NewObject." or "NewObject.Na" just before the cursor.
bool BehindNewObjectDot(const std::vector<Token>& tokens) {
  size_t n = tokens.size();
  if (n > 0 && tokens[n - 1].Type == kPbscTypeIdentifier && n >= 2 && IsOther(tokens[n - 2], u"."))
    --n;
  return n >= 2 && IsOther(tokens[n - 1], u".") && IsWord(tokens[n - 2], u"NewObject");
}

// Whether `before` ends in "Parent\\" (a name begun behind it left out):
// only a method's body can be called there.
bool BehindParent(StrView before) {
  size_t end = before.size();
  while (end > 0 && IsWordChar(before[end - 1])) --end;
  if (end == 0 || before[end - 1] != u'\\') return false;
  size_t start = --end;
  while (start > 0 && IsWordChar(before[start - 1])) --start;
  if (start > 0 && (before[start - 1] == u'\\' || before[start - 1] == u'*')) return false;
  return SameText(before.substr(start, end - start), u"Parent");
}

json MemberItems(const CursorLine& cursor, size_t column, bool methodsOnly) {
  CollectingIde ide;
  const CursorAnalysis analysis = AnalyseAt(cursor, int64_t(column), ide);
  if (analysis.TargetClass.empty()) return EmptyList();
  const ClassEntry* entry = FindClass(cursor.model->ctx, analysis.TargetClass);
  if (!entry) return EmptyList();
  // The members the viewer's list shows, in its groups: attributes,
  // prototypes, then methods.
  std::vector<const MemberEntry*> shown;
  for (const MemberEntry& member : entry->AllMembers)
    if (!IsForeignPrivate(member, entry->Name) &&
        (analysis.ShowNonPublic || member.Prefix == HiddenPrefix::None) &&
        (!methodsOnly || member.Kind == MemberKind::Method))
      shown.push_back(&member);
  json items = json::array();
  for (const int group : {0, 1, 2}) {
    for (const MemberEntry* member : shown) {
      const int memberGroup = member->Kind == MemberKind::Attribute   ? 0
                              : member->Kind == MemberKind::Prototype ? 1
                                                                      : 2;
      if (memberGroup != group) continue;
      const int kind = group == 0 ? completion_kind::kField
                       : group == 1 ? completion_kind::kInterface
                                    : completion_kind::kMethod;
      const std::string label = ToUtf8(member->Name);
      items.push_back(json{{"label", label},
                           {"kind", kind},
                           {"detail", ToUtf8(MemberDeclarationText(*member))},
                           {"insertText", label},
                           {"sortText", std::to_string(100000 + items.size())}});
    }
  }
  return json{{"isIncomplete", false}, {"items", items}};
}

json ClassItems(const ViewerModel& model) {
  json items = json::array();
  for (const ClassEntry& entry : model.ctx.ClassEntries) {
    if (FirstAbstractMember(entry)) continue;  // a class that cannot be made
    items.push_back(json{{"label", ToUtf8(entry.Name)},
                         {"kind", completion_kind::kClass},
                         {"detail", ToUtf8(ClassRowText(model, entry.Name))}});
  }
  return json{{"isIncomplete", false}, {"items", items}};
}

}  // namespace

json Completion(Workspace& ws, const json& params) {
  const std::optional<CursorLine> cursor = CursorLineOf(ws, params);
  if (!cursor) return EmptyList();
  const Str& before = cursor->before;

  if (BehindNewObjectDot(Tokens(cursor->model->ctx, before))) return ClassItems(*cursor->model);
  // Behind a backslash, or a name begun behind it: the list the viewer shows
  // right after that backslash.
  size_t column = before.size();
  while (column > 0 && IsWordChar(before[column - 1])) --column;
  if (column == 0 || before[column - 1] != u'\\') return EmptyList();
  return MemberItems(*cursor, column, BehindParent(StrView(before).substr(0, column)));
}

}  // namespace qblx::lsp
