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

json MemberItems(Project& project, int64_t line, size_t column) {
  CollectingIde ide;
  const CursorAnalysis analysis = AnalyseAt(project, line, int64_t(column), ide);
  if (analysis.TargetClass.empty()) return EmptyList();
  const TreeRows list = FillMemberList(*project.model, analysis.TargetClass, analysis.ShowNonPublic);
  json items = json::array();
  for (const TreeRow& row : list.rows) {
    if (!row.member) continue;
    const MemberKind memberKind = row.member->Kind;
    const int kind = memberKind == MemberKind::Attribute   ? completion_kind::kField
                     : memberKind == MemberKind::Prototype ? completion_kind::kInterface
                                                           : completion_kind::kMethod;
    const std::string label = ToUtf8(row.member->Name);
    items.push_back(json{{"label", label},
                         {"kind", kind},
                         {"detail", ToUtf8(row.text)},
                         {"insertText", label},
                         {"sortText", std::to_string(100000 + items.size())}});
  }
  return json{{"isIncomplete", false}, {"items", items}};
}

json ClassItems(Project& project) {
  json items = json::array();
  for (const ClassEntry& entry : project.model->ctx.ClassEntries) {
    if (FirstAbstractMember(entry)) continue;  // a class that cannot be made
    items.push_back(json{{"label", ToUtf8(entry.Name)},
                         {"kind", completion_kind::kClass},
                         {"detail", ToUtf8(ClassRowText(*project.model, entry.Name))}});
  }
  return json{{"isIncomplete", false}, {"items", items}};
}

}  // namespace

json Completion(Workspace& ws, const json& params) {
  const std::optional<CursorLine> cursor = CursorLineOf(ws, params);
  if (!cursor) return EmptyList();
  const Str& before = cursor->before;

  if (BehindNewObjectDot(Tokens(cursor->project.model->ctx, before)))
    return ClassItems(cursor->project);
  // Behind a backslash, or a name begun behind it: the list the viewer shows
  // right after that backslash.
  size_t column = before.size();
  while (column > 0 && IsWordChar(before[column - 1])) --column;
  if (column == 0 || before[column - 1] != u'\\') return EmptyList();
  return MemberItems(cursor->project, cursor->position.line, column);
}

}  // namespace qblx::lsp
