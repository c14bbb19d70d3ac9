#include "preprocessor/object_statements.h"

#include <cstddef>
#include <vector>

#include "foundation/contracts.h"
#include "foundation/line_words.h"
#include "foundation/module_scopes.h"
#include "foundation/run_context.h"
#include "foundation/scanner.h"

namespace qblx {

using namespace std::literals;

namespace {

// Translates the NewObject expressions of the tokens of line `line`. Returns
// true when an argument list taken over as written held another NewObject,
// which then still has to be translated.
bool TranslateNewObjectsOnLine(RunContext& ctx, size_t line) {
  TokenList& tokens = ctx.LineTokens;
  bool changed = false;
  bool nested = false;
  for (size_t i = 0; i < tokens.size(); ++i) {
    tokens.current = ptrdiff_t(i);
    if (!IsWord(tokens[i], u"NewObject")) continue;
    changed = true;
    const ptrdiff_t nameAt = tokens.FindNonBlank(ptrdiff_t(i), +1, kPbscTypeAny, 2);
    size_t nameEnd = nameAt < 0 ? i : size_t(nameAt);
    // "NewObject.Geo::Vec2": the class of a module by its module.
    const Str className = nameAt < 0 ? Str() : QualifiedNameAt(tokens, size_t(nameAt), &nameEnd);
    if (className.empty() || tokens.NextTokenText(kPbscTypeAny, 1) != u"."sv ||
        tokens.NextTokenType(1) != kPbscTypeOther ||
        tokens.NextTokenType(2) != kPbscTypeIdentifier) {
      tokens[i].Text = u".";
      ReportTranslationError(ctx, u"Class is not specified! (Syntax: NewObject.<CLASS>)", line,
                             ptrdiff_t(i));
      continue;
    }
    Str arguments = u"()";
    const ptrdiff_t third = tokens.FindNonBlank(ptrdiff_t(nameEnd), +1, kPbscTypeAny, 1);
    if (third >= 0 && tokens[size_t(third)].Text == u"("sv) {
      for (size_t k = i + 1; k < size_t(third); ++k) Blank(tokens[k]);
      arguments.clear();
      int depth = 0;
      for (size_t k = size_t(third); k < tokens.size(); ++k) {
        Token& token = tokens[k];
        if (IsWord(token, u"NewObject")) nested = true;
        arguments += token.Text;
        const bool closes = IsOther(token, u")") && depth == 1;
        if (IsOther(token, u"("))
          ++depth;
        else if (IsOther(token, u")"))
          --depth;
        Blank(token);
        if (closes) break;
      }
    } else {
      for (size_t k = i + 1; k <= nameEnd; ++k) Blank(tokens[k]);
    }
    const ClassEntry* entry = FindClass(ctx, className);
    if (!entry) {
      tokens[i].Text = u".";
      ReportTranslationError(ctx, u"Class not found: " + className, line, ptrdiff_t(i));
      continue;
    }
    const StrView here = CurrentScope(ctx).module;
    if (const MemberEntry* abstract = FirstAbstractMember(*entry)) {
      tokens[i].Text = u"@" + abstract->Owner + u"_" + abstract->Name + u"()";
      ReportTranslationError(ctx,
                             u"You can't instantiate the class \"" + className +
                                 u"\" without overwritting the containing abstract methods!",
                             line, ptrdiff_t(i));
      continue;
    }
    // The name as written; inside its own module without the module.
    const StrView module = ModulePart(className);
    const Str written = !module.empty() && SameText(module, here) ? Str(BarePart(className))
                                                                    : className;
    tokens[i].Text = written + u"_QBLX_NewObject" + arguments;
  }
  if (changed) JoinTokens(ctx, line);
  return nested;
}

}  // namespace

void TranslateNewObject(RunContext& ctx, int64_t /*level*/) {
  for (size_t line = 0; line < ctx.SourceLines.size(); ++line) {
    if (ctx.SourceLines[line].Kind == LineKind::Plain) continue;
    // A NewObject inside the arguments of another is translated in a further
    // round over the rewritten line; every round removes the outer ones.
    while (HasLineWords(ctx.SourceLines[line], line_word::kNewObject) &&
           TokenizeSourceLine(ctx, line) && TranslateNewObjectsOnLine(ctx, line)) {
    }
  }
}

void TranslateFreeObject(RunContext& ctx) {
  for (size_t line = 0; line < ctx.SourceLines.size(); ++line) {
    const SourceLine& source = ctx.SourceLines[line];
    if (source.Kind == LineKind::Plain ||
        (ctx.skipIrrelevantLines && !HasLineWords(source, line_word::kFreeObject)))
      continue;
    if (!TokenizeSourceLine(ctx, line)) continue;
    TokenList& tokens = ctx.LineTokens;
    bool changed = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
      tokens.current = ptrdiff_t(i);
      if (!IsWord(tokens[i], u"FreeObject")) continue;
      // The object is everything back to the nearest pointer word outside
      // parentheses; an index in parentheses is kept apart from the base so a
      // type name after "." can be dropped from the base only.
      Str base;
      Str index;
      int depth = 0;
      ptrdiff_t stop = -1;
      std::vector<size_t> passed;
      for (ptrdiff_t k = ptrdiff_t(i) - 1; k >= 0; --k) {
        const Token& token = tokens[size_t(k)];
        const bool closing = IsOther(token, u")");
        if (closing || depth > 0) {
          index.insert(0, token.Text);
        } else {
          const ptrdiff_t before = tokens.FindNonBlank(k, -1, kPbscTypeAny, 1);
          const bool typeName = before >= 0 && IsOther(tokens[size_t(before)], u".");
          if (!IsOther(token, u"=") && !IsOther(token, u".") && !typeName)
            base.insert(0, token.Text);
        }
        if (closing)
          ++depth;
        else if (IsOther(token, u"("))
          --depth;
        stop = k;
        if (token.Type == kPbscTypeIdentifier && token.Text.starts_with(u'*') && depth == 0) break;
        passed.push_back(size_t(k));
      }
      base = TrimBlanks(base);
      // Nothing but blanks before FreeObject: there is no object to release,
      // and the line keeps what stands before the keyword.
      if (stop >= 0 && !(base.empty() && index.empty())) {
        for (const size_t k : passed)
          if (ptrdiff_t(k) != stop) Blank(tokens[k]);
        const Str object = base + index;
        tokens[size_t(stop)].Text = object + u" = " + object + u"\\QBLX_FreeObject()";
      }
      Blank(tokens[i]);
      changed = true;
    }
    if (changed) JoinTokens(ctx, line);
  }
}

}  // namespace qblx
