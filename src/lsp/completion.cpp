#include "lsp/completion.h"

#include "foundation/run_context.h"
#include "foundation/scanner.h"
#include "lsp/resolve.h"
#include "viewer/autocomplete.h"
#include "viewer/member_rows.h"

namespace qblx::lsp {
namespace {

// LSP completion item kinds.
constexpr int kKindMethod = 2;
constexpr int kKindField = 5;
constexpr int kKindClass = 7;
constexpr int kKindInterface = 8;

json EmptyList() { return json{{"isIncomplete", false}, {"items", json::array()}}; }

// The line at `position` as the cursor analysis reads it, cut at the
// cursor, or nothing.
std::optional<Str> LineBeforeCursor(const Project& project, const TextPosition& position) {
  const Str* text = ModelLine(project, position.line);
  if (!text || position.character < 0) return std::nullopt;
  return text->substr(0, std::min(text->size(), size_t(position.character)));
}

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

// The label a member row is chosen by: its name, before "(", "[" and the
// row's fields.
Str RowLabel(StrView rowText) {
  size_t end = 0;
  while (end < rowText.size() && rowText[end] != u'(' && rowText[end] != u'[' &&
         rowText[end] != kFieldSeparator)
    ++end;
  return Str(rowText.substr(0, end));
}

json MemberItems(Project& project, int64_t line, size_t column) {
  CollectingIde ide;
  const CursorAnalysis analysis = AnalyseAt(project, line, int64_t(column), ide);
  if (analysis.TargetClass.empty()) return EmptyList();
  const TreeRows list = FillMemberList(*project.model, analysis.TargetClass, analysis.ShowNonPublic);
  json items = json::array();
  Str group;
  for (const TreeRow& row : list.rows) {
    if (row.level == 1) group = row.text;
    if (row.level != 2) continue;
    const int kind = row.role == RowRole::Attribute ? kKindField
                     : group == u"Prototypes"       ? kKindInterface
                                                    : kKindMethod;
    const std::string label = ToUtf8(RowLabel(row.text));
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
  for (const ClassEntry& entry : project.model->ctx.ClassEntries)
    items.push_back(json{{"label", ToUtf8(entry.Name)},
                         {"kind", kKindClass},
                         {"detail", ToUtf8(ClassRowText(*project.model, entry.Name))}});
  return json{{"isIncomplete", false}, {"items", items}};
}

}  // namespace

json Completion(Workspace& ws, const json& params) {
  const Str path = ws.DocumentPath(params);
  const TextPosition position = ReadPosition(params);
  Project& project = ws.projects().Get(ws.platform(), path);
  const std::optional<Str> before = LineBeforeCursor(project, position);
  if (!before) return EmptyList();

  if (BehindNewObjectDot(Tokens(project.model->ctx, *before))) return ClassItems(project);
  // Behind a backslash, or a name begun behind it: the list the viewer shows
  // right after that backslash.
  size_t column = before->size();
  while (column > 0 && IsWordChar((*before)[column - 1])) --column;
  if (column == 0 || (*before)[column - 1] != u'\\') return EmptyList();
  return MemberItems(project, position.line, column);
}

json SignatureHelp(Workspace& ws, const json& params) {
  const Str path = ws.DocumentPath(params);
  const TextPosition position = ReadPosition(params);
  Project& project = ws.projects().Get(ws.platform(), path);
  const std::optional<Str> before = LineBeforeCursor(project, position);
  if (!before) return nullptr;

  // The innermost "(" still open before the cursor that follows
  // "NewObject.Class", and the commas of its own depth after it.
  RunContext& ctx = project.model->ctx;
  if (!TokenizeLine(ctx, *before)) return nullptr;
  const TokenVector tokens = ctx.LineTokens.items;
  std::vector<std::pair<size_t, int>> open;  // token index, commas seen
  size_t offset = 0;
  std::vector<size_t> ends(tokens.size());
  for (size_t i = 0; i < tokens.size(); ++i) {
    offset += tokens[i].Text.size();
    ends[i] = offset;
    if (IsOther(tokens[i], u"(")) open.emplace_back(i, 0);
    else if (IsOther(tokens[i], u")") && !open.empty()) open.pop_back();
    else if (IsOther(tokens[i], u",") && !open.empty()) ++open.back().second;
  }
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    ctx.LineTokens.items = tokens;
    ctx.LineTokens.current = ptrdiff_t(it->first);
    const ptrdiff_t name = ctx.LineTokens.FindNonBlank(ctx.LineTokens.current, -1, kPbscTypeAny, 1);
    if (name < 0 || tokens[size_t(name)].Type != kPbscTypeIdentifier) continue;
    ctx.LineTokens.current = name;
    if (ctx.LineTokens.PrevTokenView(kPbscTypeAny, 1) != u"." ||
        !SameText(ctx.LineTokens.PrevTokenView(kPbscTypeAny, 2), u"NewObject"))
      continue;
    // The viewer pastes "(" + parameters + ")" with the cursor after the name.
    CollectingIde ide;
    AnalyseAt(project, position.line, int64_t(ends[size_t(name)]), ide);
    const Str className = tokens[size_t(name)].Text.str();
    if (ide.inserted.empty() && ide.messages.size() == 1 &&
        ide.messages[0].find(u"has no parameters!") == Str::npos)
      return nullptr;  // no such class, or no public Init
    const Str list = ide.inserted.empty() ? Str(u"()") : ide.inserted;
    const Str label = className + list;
    // One parameter per comma outside inner parentheses, as offsets into the
    // label between its "(" and its final ")".
    json parameters = json::array();
    const size_t first = className.size() + 1, last = label.size() - 1;
    size_t start = first;
    int depth = 0;
    for (size_t k = first; k <= last; ++k) {
      const char16_t c = label[k];
      if (k < last && c == u'(') ++depth;
      if (k < last && c == u')') --depth;
      if (k == last || (c == u',' && depth == 0)) {
        if (k > first) parameters.push_back(json{{"label", {start, k}}});
        start = k + 1;
        while (start < last && label[start] == u' ') ++start;
      }
    }
    json signature{{"label", ToUtf8(label)}, {"parameters", parameters}};
    return json{{"signatures", json::array({signature})},
                {"activeSignature", 0},
                {"activeParameter", it->second}};
  }
  return nullptr;
}

}  // namespace qblx::lsp
