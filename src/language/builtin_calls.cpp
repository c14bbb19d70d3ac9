#include "language/builtin_calls.h"

#include <array>
#include <tuple>
#include <utility>

#include "foundation/member_uses.h"
#include "foundation/run_context.h"
#include "foundation/scanner.h"
#include "language/builtins.h"

namespace qblx {
namespace {

bool IsNameChar(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
         c == u'_';
}

// Whether a built-in's name stands right before a "(" somewhere in `text`:
// the one cheap test that lets most lines go untokenized.
bool MayNameBuiltin(StrView text) {
  for (size_t open = text.find(u'('); open != StrView::npos; open = text.find(u'(', open + 1)) {
    size_t end = open;
    while (end > 0 && (text[end - 1] == u' ' || text[end - 1] == u'\t')) --end;
    size_t start = end;
    while (start > 0 && IsNameChar(text[start - 1])) --start;
    if (start < end && FindBuiltinFunction(text.substr(start, end - start))) return true;
  }
  return false;
}

template <size_t N>
bool OneOfWords(StrView word, const std::array<StrView, N>& words) {
  for (StrView each : words)
    if (SameText(word, each)) return true;
  return false;
}

bool IsName(const TokenView& token) {
  return token.Type == kPbscTypeIdentifier && !token.Text.empty() && IsNameChar(token.Text[0]);
}

bool IsOtherText(const TokenView& token, StrView text) {
  return token.Type == kPbscTypeOther && token.Text == text;
}

bool IsCode(const TokenView& token) {
  return token.Type != kPbscTypeComment && token.Type != kPbscTypeNewLine &&
         !TrimBlanksView(token.Text).empty();
}

// The tokens of a line without blanks, comments and line feeds, each with
// its column.
struct CodeTokens {
  std::vector<TokenView> tokens;
  std::vector<int64_t> columns;

  void Take(StrView line, const std::vector<TokenView>& views) {
    tokens.clear();
    columns.clear();
    for (const TokenView& token : views) {
      if (!IsCode(token)) continue;
      tokens.push_back(token);
      columns.push_back(int64_t(token.Text.data() - line.data()));
    }
  }
};

// Whether token `at` starts a statement: the line's first or the first
// after a lone ":".
bool StartsStatement(const std::vector<TokenView>& tokens, size_t at) {
  if (at == 0) return true;
  if (!IsOtherText(tokens[at - 1], u":")) return false;
  return at < 2 || !IsOtherText(tokens[at - 2], u":");
}

// The toolset's Method and Abstract name a class's member: a method named
// `Line` is no call of the built-in.
constexpr std::array<StrView, 13> kDefiningWords = {
    u"Procedure", u"ProcedureC",  u"ProcedureDLL", u"ProcedureCDLL", u"Declare", u"DeclareC",
    u"DeclareDLL", u"DeclareCDLL", u"Prototype",   u"PrototypeC",    u"Macro",
    u"Method",    u"Abstract",
};
constexpr std::array<StrView, 7> kCollectionWords = {
    u"Dim", u"ReDim", u"NewList", u"NewMap", u"Array", u"List", u"Map",
};

// Whether `text` may give a built-in's name to a thing of its own: a
// defining or collection word right before a built-in's name and its "("
// ("Procedure.s Mid(", "Dim Asc(", "NewMap Val.i("), or a Macro or an
// Import list anywhere.
bool MayDefineBuiltin(StrView text) {
  if (FindNoCase(text, u"macro") != Str::npos || FindNoCase(text, u"import") != Str::npos)
    return true;
  auto wordBefore = [&](size_t end) {
    while (end > 0 && (text[end - 1] == u' ' || text[end - 1] == u'\t')) --end;
    size_t start = end;
    while (start > 0 && IsNameChar(text[start - 1])) --start;
    return std::pair{start, end};
  };
  for (size_t open = text.find(u'('); open != StrView::npos; open = text.find(u'(', open + 1)) {
    auto [start, end] = wordBefore(open);
    // "NewMap Val.i(": the name before its type.
    if (start > 1 && start < end && text[start - 1] == u'.')
      std::tie(start, end) = wordBefore(start - 1);
    if (start == end || !FindBuiltinFunction(text.substr(start, end - start))) continue;
    auto [keyStart, keyEnd] = wordBefore(start);
    // "Procedure.s Mid(": past the type.
    if (keyStart > 1 && keyStart < keyEnd && text[keyStart - 1] == u'.')
      std::tie(keyStart, keyEnd) = wordBefore(keyStart - 1);
    const StrView key = text.substr(keyStart, keyEnd - keyStart);
    if (OneOfWords(key, kDefiningWords) || OneOfWords(key, kCollectionWords)) return true;
  }
  return false;
}

template <size_t N>
bool OneOf(const TokenView& token, const std::array<StrView, N>& words) {
  if (token.Type != kPbscTypeIdentifier) return false;
  for (StrView word : words)
    if (SameText(token.Text, word)) return true;
  return false;
}

// The name after a defining word at `at`, past a type ("Procedure.s Mid");
// -1 when there is none.
ptrdiff_t NameAfter(const std::vector<TokenView>& tokens, size_t at) {
  size_t next = at + 1;
  if (next + 1 < tokens.size() && IsOtherText(tokens[next], u".")) next += 2;
  return next < tokens.size() && IsName(tokens[next]) ? ptrdiff_t(next) : -1;
}

// The blocks whose insides hold no calls of their own: the body of a
// macro (judged where it is used, if at all), the members of an interface
// or structure and the functions of an import list.
enum class Inside { Code, Macro, Interface, Structure, Import };

Inside Opens(const TokenView& token) {
  if (token.Type != kPbscTypeIdentifier) return Inside::Code;
  if (SameText(token.Text, u"Macro")) return Inside::Macro;
  if (SameText(token.Text, u"Interface")) return Inside::Interface;
  if (SameText(token.Text, u"Structure")) return Inside::Structure;
  if (SameText(token.Text, u"Import") || SameText(token.Text, u"ImportC")) return Inside::Import;
  return Inside::Code;
}

bool Closes(const TokenView& token, Inside inside) {
  if (token.Type != kPbscTypeIdentifier) return false;
  switch (inside) {
    case Inside::Code: return false;
    case Inside::Macro: return SameText(token.Text, u"EndMacro");
    case Inside::Interface: return SameText(token.Text, u"EndInterface");
    case Inside::Structure: return SameText(token.Text, u"EndStructure");
    case Inside::Import: return SameText(token.Text, u"EndImport");
  }
  return false;
}

// Whether the line may open or close one of those blocks.
bool MayChangeBlock(StrView text, Inside inside) {
  if (inside != Inside::Code) return FindNoCase(text, u"end") != Str::npos;
  const StrView trimmed = TrimBlanksView(text);
  return StartsWithNoCase(trimmed, u"macro") || StartsWithNoCase(trimmed, u"interface") ||
         StartsWithNoCase(trimmed, u"structure") || StartsWithNoCase(trimmed, u"import");
}

void AddIfBuiltin(const TokenView& token, std::vector<Str>& names) {
  if (FindBuiltinFunction(token.Text)) names.push_back(Lower(token.Text));
}

Str Arguments(int64_t count) {
  if (count == 0) return u"no arguments";
  return NumberText(count) + (count == 1 ? u" argument" : u" arguments");
}

// "1 argument", "2 or 3 arguments", "0 to 6 arguments", "at least 1 argument".
Str Expected(const BuiltinArgumentRange& range) {
  if (range.most == kAnyNumber) return u"at least " + Arguments(range.least);
  if (range.least == range.most) return Arguments(range.most);
  const StrView between = range.most == range.least + 1 ? u" or " : u" to ";
  return NumberText(range.least) + Str(between) + NumberText(range.most) + u" arguments";
}

}  // namespace

bool OwnNames::Owns(StrView name) const {
  for (const auto& [file, names] : files)
    for (const Str& own : names)
      if (SameText(own, name)) return true;
  return false;
}

void GatherOwnNames(RunContext& ctx, StrView file, const SourceLineList& lines, OwnNames& own) {
  std::vector<Str>& names = own.files[Str(file)];
  names.clear();
  std::vector<TokenView> views;
  CodeTokens code;
  bool inImport = false;
  for (const SourceLine& line : lines) {
    const StrView text = line.Text;
    // Inside an import list every function's line counts.
    if (!(MayDefineBuiltin(text) || (inImport && MayNameBuiltin(text))) ||
        !ScanLineTokens(ctx, text, views))
      continue;
    code.Take(text, views);
    const std::vector<TokenView>& tokens = code.tokens;
    for (size_t i = 0; i < tokens.size(); ++i) {
      const TokenView& token = tokens[i];
      if (token.Type != kPbscTypeIdentifier) continue;
      const bool first = StartsStatement(tokens, i);
      if (first && (SameText(token.Text, u"Import") || SameText(token.Text, u"ImportC"))) {
        inImport = true;
        continue;
      }
      if (first && SameText(token.Text, u"EndImport")) {
        inImport = false;
        continue;
      }
      if (first && inImport) {
        AddIfBuiltin(token, names);
      } else if (OneOf(token, kDefiningWords) || OneOf(token, kCollectionWords)) {
        const ptrdiff_t name = OneOf(token, kDefiningWords)
                                   ? NameAfter(tokens, i)
                                   : (i + 1 < tokens.size() && IsName(tokens[i + 1]) ? ptrdiff_t(i + 1)
                                                                                     : -1);
        if (name >= 0) AddIfBuiltin(tokens[size_t(name)], names);
      }
    }
  }
}

std::vector<ClassCheckMessage> CheckBuiltinCalls(RunContext& ctx, StrView file,
                                                 const OwnNames& own) {
  std::vector<ClassCheckMessage> messages;
  std::vector<TokenView> views;
  CodeTokens code;
  Inside inside = Inside::Code;
  for (size_t lineIndex = 0; lineIndex < ctx.SourceLines.size(); ++lineIndex) {
    const StrView text = ctx.SourceLines[lineIndex].Text;
    const bool mayCall = inside == Inside::Code && MayNameBuiltin(text);
    if (!mayCall && !MayChangeBlock(text, inside)) continue;
    // Inline assembly and C pass to the compiler's back end as they are.
    if (StartsWithNoCase(TrimBlanksView(text), u"!")) continue;
    if (!ViewSourceLineTokens(ctx, lineIndex, views)) continue;
    code.Take(text, views);
    const std::vector<TokenView>& tokens = code.tokens;
    for (size_t i = 0; i < tokens.size(); ++i) {
      const TokenView& token = tokens[i];
      if (inside != Inside::Code) {
        if (Closes(token, inside)) inside = Inside::Code;
        continue;
      }
      if (StartsStatement(tokens, i) && Opens(token) != Inside::Code) {
        inside = Opens(token);
        continue;
      }
      if (!IsName(token) || i + 1 >= tokens.size() || !IsOtherText(tokens[i + 1], u"(")) continue;
      const BuiltinFunction* function = FindBuiltinFunction(token.Text);
      if (!function || own.Owns(token.Text)) continue;
      // A member (*obj\Mid(), NewObject.Mid), a module's item (Geo::Mid())
      // or a procedure's address (@Mid()) is no call of the built-in.
      if (i > 0 && (IsOtherText(tokens[i - 1], u"\\") || IsOtherText(tokens[i - 1], u".") ||
                    IsOtherText(tokens[i - 1], u":") || IsOtherText(tokens[i - 1], u"::") ||
                    IsOtherText(tokens[i - 1], u"@") || IsOtherText(tokens[i - 1], u"#")))
        continue;
      ArgumentCounter counter;
      for (size_t k = i + 1; k < tokens.size(); ++k)
        if (counter.Feed(tokens[k].Text, tokens[k].Type) != ArgumentCounter::State::Open) break;
      // A statement continued after a trailing ",".
      std::vector<TokenView> next;
      for (size_t more = lineIndex + 1; counter.EndsInComma() && more < ctx.SourceLines.size();
           ++more) {
        if (!ScanLineTokens(ctx, ctx.SourceLines[more].Text, next) || next.empty()) break;
        for (const TokenView& piece : next)
          if (counter.Feed(piece.Text, piece.Type) != ArgumentCounter::State::Open) break;
      }
      const int64_t arguments = counter.Arguments();
      const BuiltinArgumentRange range = ArgumentRange(*function);
      if (arguments < 0 || (arguments >= range.least && arguments <= range.most)) continue;
      messages.push_back(ClassCheckMessage{
          Str(file), int64_t(lineIndex), code.columns[i] + 1, int64_t(token.Text.size()),
          u"Function \"" + Str(function->name) + u"\" takes " + Expected(range) + u", not " +
              NumberText(arguments)});
    }
  }
  return messages;
}

}  // namespace qblx
