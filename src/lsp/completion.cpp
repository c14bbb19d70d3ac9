#include "lsp/completion.h"

#include "foundation/run_context.h"
#include "foundation/scanner.h"
#include "language/builtins.h"
#include "language/cursor_analysis.h"
#include "language/member_rows.h"
#include "lsp/builtin_help.h"
#include "lsp/call_parameters.h"
#include "lsp/completion_ranking.h"
#include "lsp/declared_completion.h"
#include "lsp/declared_names.h"
#include "lsp/protocol_kinds.h"
#include "lsp/resolve.h"

namespace qblx::lsp {
namespace {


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

// The line declaring a class or one of its members (`line` of the class's
// file), for resolve to find the name on: nothing is read while completing.
std::optional<Location> DeclaringLine(const RunContext& ctx, StrView className, int64_t line) {
  const ClassEntry* entry = FindClass(ctx, className);
  if (!entry || entry->DeclarationFile.empty() || line < 0) return std::nullopt;
  return Location{entry->DeclarationFile, LineRange{line, -1, -1}};
}

CompletionAnswer MemberItems(const CursorLine& cursor, size_t column, bool methodsOnly) {
  CollectingIde ide;
  const CursorAnalysis analysis = AnalyseAt(cursor, int64_t(column), ide);
  if (analysis.TargetClass.empty()) return {};
  const ClassEntry* entry = FindClass(cursor.model->ctx, analysis.TargetClass);
  if (!entry) return {};
  // The members the viewer's list shows, in its groups: attributes,
  // prototypes, then methods.
  std::vector<const MemberEntry*> shown;
  for (const MemberEntry& member : entry->AllMembers)
    if (!IsForeignPrivate(member, entry->Name) &&
        (analysis.ShowNonPublic || member.Prefix == HiddenPrefix::None) &&
        (!methodsOnly || member.Kind == MemberKind::Method))
      shown.push_back(&member);
  CompletionAnswer answer;
  for (const int group : {0, 1, 2}) {
    for (const MemberEntry* member : shown) {
      const int memberGroup = member->Kind == MemberKind::Attribute   ? 0
                              : member->Kind == MemberKind::Prototype ? 1
                                                                      : 2;
      if (memberGroup != group) continue;
      const int kind = group == 0 ? completion_kind::kField
                       : group == 1 ? completion_kind::kInterface
                                    : completion_kind::kMethod;
      CompletionItem item{member->Name, kind, MemberDeclarationText(*member), true,
                          int64_t(answer.items.size())};
      if (group != 0) item.call = RequiredPlaceholders(CallParameters(*member));
      item.target.declaration =
          DeclaringLine(cursor.model->ctx, member->Owner, member->DeclarationLine);
      answer.items.push_back(std::move(item));
    }
  }
  return answer;
}

CompletionAnswer ClassItems(const CursorLine& cursor) {
  const ViewerModel& model = *cursor.model;
  CompletionAnswer answer;
  for (const ClassEntry& entry : model.ctx.ClassEntries) {
    if (FirstAbstractMember(entry)) continue;  // a class that cannot be made
    CompletionItem item{entry.Name, completion_kind::kClass, ClassRowText(model, entry.Name)};
    // NewObject.Class( takes the parameters of the class's Init.
    const MemberEntry* init = PublicInit(entry);
    item.call = init ? RequiredPlaceholders(CallParameters(*init)) : std::vector<Str>{};
    item.target.declaration = DeclaringLine(model.ctx, entry.Name, entry.DeclarationLine);
    answer.items.push_back(std::move(item));
  }
  return answer;
}

// The words after which an expression starts; after any other word the
// word being written is a name being declared (Procedure Name, Define x)
// or no code.
bool LeadsExpression(StrView word) {
  for (StrView leading : {u"If", u"ElseIf", u"While", u"Until", u"Debug", u"ProcedureReturn",
                          u"Case", u"Select", u"And", u"Or", u"XOr", u"Not", u"To", u"Step"})
    if (SameText(word, leading)) return true;
  return false;
}

bool StartsWithNoCaseView(StrView text, StrView prefix) {
  return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

// Whether the word begun at `column` of `before` (non-blank `tokens`) is
// code where an expression starts: the last token, a name, after an
// operator, "(", ",", at a statement's start or after a keyword that leads
// one.
template <typename TokenVec>
bool ExpressionStartsAt(StrView before, const TokenVec& tokens, size_t column) {
  const StrView prefix = before.substr(column);
  if (prefix.empty()) return false;
  auto type = [](const auto& token) {
    if constexpr (requires { token.Type; }) return token.Type;
    else return token.type;
  };
  auto text = [](const auto& token) -> StrView {
    if constexpr (requires { token.Text; }) return StrView(token.Text);
    else return token.text;
  };
  if (tokens.empty() || type(tokens.back()) != kPbscTypeIdentifier || text(tokens.back()) != prefix)
    return false;
  if (tokens.size() >= 2 && type(tokens[tokens.size() - 2]) == kPbscTypeIdentifier &&
      !LeadsExpression(text(tokens[tokens.size() - 2])))
    return false;
  return MayNameBuiltinAt(before, column);
}

bool ExpressionStartsAt(const CursorLine& cursor, size_t column) {
  return ExpressionStartsAt(cursor.before, Tokens(cursor.model->ctx, cursor.before), column);
}

// A word begun where an expression starts (after an operator, "(", ",",
// at a statement's start or after a keyword that leads one): the built-in
// functions whose names start with it, but those `hidden` names; behind
// "#" the built-in constants.
template <typename Hidden>
CompletionAnswer BuiltinNames(StrView before, size_t column, bool expressionStart, Hidden&& hidden) {
  const StrView prefix = before.substr(column);
  CompletionAnswer answer;
  if (column > 0 && before[column - 1] == u'#') {
    const Str written = u"#" + Str(prefix);
    for (const BuiltinConstant& constant : BuiltinConstants())
      if (StartsWithNoCaseView(constant.name, written))
        answer.items.push_back(CompletionItem{
            Str(constant.name), completion_kind::kConstant,
            constant.library.empty() ? Str(u"Built-in constant")
                                     : Str(constant.library) + u" library"});
    return answer;
  }
  if (!expressionStart || prefix.empty()) return answer;
  for (const BuiltinFunction& function : BuiltinFunctions()) {
    // The ranking keeps the names that start with the prefix or whose words
    // it starts; the first letter has to be the same for both.
    if (LowerChar(function.name[0]) != LowerChar(prefix[0]) ||
        !MatchTier(function.name, prefix) || hidden(function.name))
      continue;
    CompletionItem item{Str(function.name), completion_kind::kFunction,
                        BuiltinDeclarationText(function)};
    item.call = RequiredPlaceholders(CallParameters(function));
    item.target.builtin = Str(function.name);
    answer.items.push_back(std::move(item));
  }
  return answer;
}

CompletionAnswer BuiltinItems(const CursorLine& cursor, size_t column) {
  const bool start = !(column > 0 && cursor.before[column - 1] == u'#') && ExpressionStartsAt(cursor, column);
  return BuiltinNames(cursor.before, column, start,
                      [&](StrView name) { return ProcedureNamed(*cursor.model, name); });
}

void Append(CompletionAnswer& answer, CompletionAnswer more) {
  for (CompletionItem& item : more.items) answer.items.push_back(std::move(item));
}

// ":" asks for completion (a trigger character) for the sake of "Module::";
// right behind a lone ":", a statement's separator, there is nothing to offer.
bool BehindLoneColon(StrView before) {
  return before.ends_with(u':') && !before.ends_with(u"::");
}

// Completion away from a backslash and "NewObject.", from the declaration
// index and the built-in table alone: no analysis of the project is needed.
std::optional<CompletionAnswer> IndexedCompletion(Workspace& ws, const PositionRequest& request) {
  NameResolver resolver(ws);
  const FileDeclarations* file = resolver.File(request.path);
  const int64_t line = request.position.line;
  if (!file || line < 0 || size_t(line) >= file->lines.size() || request.position.character < 0)
    return std::nullopt;
  const Str& text = file->lines[size_t(line)];
  if (size_t(request.position.character) > text.size()) return std::nullopt;
  const StrView before = StrView(text).substr(0, size_t(request.position.character));
  if (BehindLoneColon(before)) return CompletionAnswer{};
  if (FindNoCase(before, u"NewObject") != StrView::npos) return std::nullopt;
  size_t column = before.size();
  while (column > 0 && IsWordChar(before[column - 1])) --column;
  if (column > 0 && before[column - 1] == u'\\') return std::nullopt;
  auto hidden = [&](StrView name) {
    bool found = false;
    resolver.index().ForEachNamed(name, [&](const FileDeclarations&, const DeclaredName& entry) {
      found = found || entry.kind == DeclKind::Procedure;
    });
    return found;
  };
  const std::optional<NameSpot> spot = SpotBefore(before, column);
  CompletionAnswer answer;
  if (spot == NameSpot::ModuleItem) {
    answer = DeclaredItems(ws, request.path, line, before, column, *spot);
  } else if (spot == NameSpot::Constant) {
    answer = BuiltinNames(before, column, false, hidden);
    Append(answer, DeclaredItems(ws, request.path, line, before, column, *spot));
  } else {
    const Str head(before);
    if (!ExpressionStartsAt(before, resolver.tokenizer().Tokens(head), column))
      return CompletionAnswer{};
    answer = BuiltinNames(before, column, true, hidden);
    Append(answer, DeclaredItems(ws, request.path, line, before, column, NameSpot::Expression));
  }
  const CompletionPlace place{line, before, StrView(text).substr(before.size()), ws.snippetSupport};
  RankCompletion(answer, place, nullptr);
  return answer;
}

}  // namespace

CompletionAnswer Completion(Workspace& ws, const PositionRequest& request) {
  if (std::optional<CompletionAnswer> indexed = IndexedCompletion(ws, request)) return *indexed;
  const std::optional<CursorLine> cursor = CursorLineOf(ws, request);
  if (!cursor || BehindLoneColon(cursor->before)) return {};
  const Str& before = cursor->before;

  // Behind a backslash, or a name begun behind it: the list the viewer shows
  // right after that backslash.
  size_t column = before.size();
  while (column > 0 && IsWordChar(before[column - 1])) --column;
  // The names of the declaration index after the built-in ones.
  auto withDeclared = [&](CompletionAnswer answer, NameSpot spot) {
    CompletionAnswer declared =
        DeclaredItems(ws, request.path, request.position.line, before, column, spot);
    for (CompletionItem& item : declared.items) answer.items.push_back(std::move(item));
    return answer;
  };
  CompletionAnswer answer;
  if (BehindNewObjectDot(Tokens(cursor->model->ctx, before))) {
    answer = ClassItems(*cursor);
  } else if (column == 0 || before[column - 1] != u'\\') {
    const std::optional<NameSpot> spot = SpotBefore(before, column);
    if (spot == NameSpot::ModuleItem) answer = withDeclared({}, *spot);
    else if (spot == NameSpot::Constant) answer = withDeclared(BuiltinItems(*cursor, column), *spot);
    else if (ExpressionStartsAt(*cursor, column))
      answer = withDeclared(BuiltinItems(*cursor, column), NameSpot::Expression);
    else answer = BuiltinItems(*cursor, column);
  } else {
    const bool parent = BehindParent(StrView(before).substr(0, column));
    answer = MemberItems(*cursor, column, parent);
    // Behind a value of a structure: its fields.
    if (answer.items.empty() && !parent) answer = withDeclared({}, NameSpot::Field);
  }
  const Str& line = cursor->model->ctx.SourceLines[size_t(request.position.line)].Text;
  const CompletionPlace place{request.position.line, before,
                              StrView(line).substr(std::min(line.size(), before.size())),
                              ws.snippetSupport};
  RankCompletion(answer, place, cursor->model);
  return answer;
}

}  // namespace qblx::lsp
