/*
 * Produces parameter-name hints for the arguments of calls in the requested lines. InlayHints
 * tokenizes each line that holds "(" and, for each identifier followed by "(", picks the
 * parameters that apply. These are a class's public Init after "NewObject.", the member that the
 * project's member uses resolved behind a backslash, or a procedure of the model otherwise. It
 * then splits the arguments at the commas of the call's own depth. Each argument gets a hint at
 * its start unless it, or the call's name, already says the parameter; EndsInWord and
 * ArgumentSaysParameter hold those word rules.
 */
#include "lsp/inlay_hints.h"

#include <map>

#include "foundation/member_uses.h"
#include "foundation/run_context.h"
#include "foundation/scanner.h"
#include "language/member_rows.h"
#include "lsp/builtin_help.h"
#include "lsp/call_parameters.h"
#include "lsp/resolve.h"

namespace qblx::lsp {
namespace {

// A name without a pointer's "*" and a string's "$".
StrView Bare(StrView name) {
  if (name.starts_with(u'*')) name.remove_prefix(1);
  if (name.ends_with(u'$')) name.remove_suffix(1);
  return name;
}

bool IsUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }

// Whether `name` ends in the word `word` (ignoring letter case): all of it,
// or its last part after "_" or a small letter before a capital.
bool EndsInWord(StrView name, StrView word) {
  // Also keeps `at` from underflowing when the word is longer than the name.
  if (word.empty() || name.size() < word.size()) return false;
  const size_t at = name.size() - word.size();
  if (!SameText(name.substr(at), word)) return false;
  if (at == 0) return true;
  // "boxWidth"/"width": at=3, 'W' is upper and 'x' is not, so true. "bandwidth": 'w' is lower and
  // 'd' is no "_", so false. "BOXWIDTH": 'X' is upper, so false.
  return name[at - 1] == u'_' || (IsUpper(name[at]) && !IsUpper(name[at - 1]));
}

// The words a declaration's name follows: no call stands there.
bool DeclaresName(StrView word) {
  // A name after one of these words is being declared, so "Procedure Move(" gets no hints.
  for (StrView declaring :
       {u"Procedure", u"ProcedureC",  u"ProcedureCDLL", u"ProcedureDLL", u"Declare",
        u"DeclareC",  u"DeclareCDLL", u"DeclareDLL",    u"Method",       u"Abstract",
        u"Prototype", u"PrototypeC",  u"Macro",         u"Public",       u"Private",
        u"Protect",   u"Static",      u"Global",        u"Define",       u"Protected",
        u"Shared",    u"Threaded",    u"Dim",           u"ReDim",        u"NewList",
        u"NewMap",    u"Structure",   u"Interface"})
    if (SameText(word, declaring)) return true;
  return false;
}

// A non-blank token with the UTF-16 column where it starts. Columns are counted over all tokens,
// blanks included, so they index the line's text.
struct Placed {
  const Token* token;
  size_t column;
};

}  // namespace

bool ArgumentSaysParameter(StrView argument, StrView parameter) {
  const StrView name = Bare(parameter);
  if (name.empty()) return false;
  // The last name of the argument: "*box\width" says "width".
  size_t end = argument.size();
  while (end > 0 && argument[end - 1] == u'$') --end;
  size_t start = end;
  while (start > 0 && IsWordChar(argument[start - 1])) --start;
  // An argument ending in no word character says nothing: "\"width\"" ends in a quote.
  if (start == end) return false;
  const StrView last = argument.substr(start, end - start);
  // Only a plain name or a chain of members ends in a name that says it.
  for (size_t i = 0; i < start; ++i)
    if (!IsWordChar(argument[i]) && argument[i] != u'\\' && argument[i] != u'*' &&
        argument[i] != u' ')
      return false;
  // Anything but word characters, "\", "*" and spaces before the last name rejects it: "width + 1"
  // fails on "+", "Len(width)" on "(".
  return EndsInWord(last, name);
}

std::vector<InlayHint> InlayHints(Workspace& ws, const RangeRequest& request) {
  std::vector<InlayHint> hints;
  // A negative start line is clamped to 0.
  const int64_t firstLine = std::max<int64_t>(0, request.range.start.line);
  std::optional<CursorLine> cursor =
      CursorLineOf(ws, PositionRequest{request.path, TextPosition{firstLine, 0}});
  if (!cursor) return hints;
  ViewerModel& model = *cursor->model;
  RunContext& ctx = model.ctx;
  // The end is clamped to the last source line, so a range past the file's end stops there.
  const int64_t lastLine =
      std::min<int64_t>(request.range.end.line, int64_t(ctx.SourceLines.size()) - 1);
  // Arguments are split over whole lines, but only hints whose position lies in the range, ends
  // included, are kept. Range 8:14–9:6 keeps "8:16 dy:" and "9:5 *shape:" and drops "8:13 dx:".
  auto inRange = [&](const TextPosition& p) {
    const TextRange& r = request.range;
    return (p.line > r.start.line ||
            (p.line == r.start.line && p.character >= r.start.character)) &&
           (p.line < r.end.line || (p.line == r.end.line && p.character <= r.end.character));
  };
  // The members called behind a backslash, as the project's member uses
  // resolve them, by line and column.
  std::map<std::pair<int64_t, int64_t>, const MemberEntry*> calls;
  // Keyed by the name's line and column for the backslash case below. NewObject uses are left out
  // because the "NewObject." branch takes its parameters from Init.
  cursor->project.ForEachUse([&](const MemberUse& use) {
    if (use.call && use.member && use.reach != MemberReach::NewObject && use.line >= firstLine &&
        use.line <= lastLine && ws.SamePath(use.file, request.path))
      calls.emplace(std::pair{use.line, use.column}, use.member);
  });
  for (int64_t line = firstLine; line <= lastLine; ++line) {
    const Str text = ctx.SourceLines[size_t(line)].Text;
    // A line without "(" holds no call; a line the tokenizer rejects is skipped.
    if (text.find(u'(') == Str::npos || !TokenizeLine(ctx, text)) continue;
    const TokenVector all = ctx.LineTokens.items;
    std::vector<Placed> tokens;  // without blanks
    size_t column = 0;
    for (const Token& token : all) {
      if (!IsBlankToken(token) && token.Type != kPbscTypeNewLine && token.Type != kPbscTypeComment)
        tokens.push_back(Placed{&token, column});
      column += token.Text.size();
    }
    for (size_t open = 1; open < tokens.size(); ++open) {
      if (!IsOther(*tokens[open].token, u"(")) continue;
      const Token& nameToken = *tokens[open - 1].token;
      // A "(" after anything but an identifier is a grouping parenthesis, not a call.
      if (nameToken.Type != kPbscTypeIdentifier) continue;
      const StrView name = nameToken.Text;
      const size_t nameStart = tokens[open - 1].column;
      const Token* before = open >= 2 ? tokens[open - 2].token : nullptr;
      std::vector<CallParameter> parameters;
      if (before && IsOther(*before, u".")) {
        // A "." before the name is a type, as in "*shape.Shape(", unless "NewObject" precedes it.
        if (open < 3 || !SameText(tokens[open - 3].token->Text, u"NewObject")) continue;
        const ClassEntry* entry = FindClass(ctx, name);
        const MemberEntry* init = entry ? PublicInit(*entry) : nullptr;
        if (!init) continue;
        parameters = CallParameters(*init);
      } else if (nameStart > 0 && text[nameStart - 1] == u'\\') {
        const auto use = calls.find({line, int64_t(nameStart)});
        // An attribute followed by "(" is no call and gets no hints.
        if (use == calls.end() || use->second->Kind == MemberKind::Attribute) continue;
        parameters = CallParameters(*use->second);
      } else {
        if (before && before->Type == kPbscTypeIdentifier && DeclaresName(before->Text)) continue;
        if (!MayNameBuiltinAt(text, nameStart)) continue;
        const ProcedureEntry* procedure = nullptr;
        // The loop does not stop at a match, so the last procedure of that name wins.
        for (const ProcedureEntry& each : model.Procedures)
          if (SameText(each.Name, name)) procedure = &each;
        if (!procedure) continue;
        parameters = CallParameters(ctx, *procedure);
      }
      if (parameters.empty()) continue;
      // The arguments: the tokens between the commas of the call's own depth.
      size_t index = 0, first = open + 1;
      int depth = 0;
      // `i` may reach one past the last token, so a call still open at the line's end also closes
      // its last argument.
      for (size_t i = open + 1; i <= tokens.size() && index < parameters.size(); ++i) {
        const bool atEnd = i == tokens.size();
        if (!atEnd && IsOther(*tokens[i].token, u"(")) ++depth;
        // Only a ")" at depth 0 closes this call. In "Move(*c, boxDx, Len(\"a, b\"))" Len's "("
        // raises depth to 1 and its ")" lowers it back. The comma inside the string belongs to the
        // string token.
        const bool closing = !atEnd && IsOther(*tokens[i].token, u")") && depth-- == 0;
        const bool comma = !atEnd && depth == 0 && IsOther(*tokens[i].token, u",");
        if (!atEnd && !closing && !comma) continue;
        // An empty argument, as in "()" or ",,", gets no hint but still uses up a parameter.
        if (i > first) {
          const size_t start = tokens[first].column;
          const size_t end = tokens[i - 1].column + tokens[i - 1].token->Text.size();
          const StrView argument = StrView(text).substr(start, end - start);
          const CallParameter& parameter = parameters[index];
          // Only one-parameter calls count here: "SetWidth(3)" gets none because "SetWidth" ends
          // in "width".
          const bool obvious = parameters.size() == 1 && EndsInWord(name, Bare(parameter.name));
          const TextPosition at{line, int64_t(start)};
          if (!obvious && !ArgumentSaysParameter(argument, parameter.name) && inRange(at))
            hints.push_back(InlayHint{at, parameter.name + u":"});
        }
        ++index;
        first = i + 1;
        if (atEnd || closing) break;
      }
    }
  }
  return hints;
}

}  // namespace qblx::lsp
