#include "preprocessor/object_statements.h"

#include <cstddef>
#include <vector>

#include "foundation/block_tracker.h"
#include "foundation/contracts.h"
#include "foundation/line_words.h"
#include "foundation/member_uses.h"
#include "foundation/run_context.h"
#include "foundation/scanner.h"

namespace qblx {

using namespace std::literals;

namespace {

// Translates the NewObject expressions of the tokens of line `line`. Returns
// true when an argument list taken over as written held another NewObject,
// which then still has to be translated.
bool TranslateNewObjectsOnLine(RunContext& ctx, size_t line, BlockTracker& blocks) {
  TokenList& tokens = ctx.LineTokens;
  bool changed = false;
  bool nested = false;
  for (size_t i = 0; i < tokens.size(); ++i) {
    tokens.current = ptrdiff_t(i);
    blocks.Update(tokens, i, line);
    if (!IsWord(tokens[i], u"NewObject")) continue;
    changed = true;
    const Str className = tokens.NextTokenText(kPbscTypeAny, 2);
    if (className.empty() || tokens.NextTokenText(kPbscTypeAny, 1) != u"."sv ||
        tokens.NextTokenType(1) != kPbscTypeOther ||
        tokens.NextTokenType(2) != kPbscTypeIdentifier) {
      tokens[i].Text = u".";
      ReportTranslationError(ctx, u"Class is not specified! (Syntax: NewObject.<CLASS>)", line,
                             ptrdiff_t(i));
      continue;
    }
    Str arguments = u"()";
    const ptrdiff_t nameAt = tokens.FindNonBlank(ptrdiff_t(i), +1, kPbscTypeAny, 2);
    const ptrdiff_t third = tokens.FindNonBlank(ptrdiff_t(i), +1, kPbscTypeAny, 3);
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
      for (size_t k = i + 1; k <= size_t(nameAt); ++k) Blank(tokens[k]);
    }
    const ClassEntry* entry = FindClass(ctx, className);
    if (!entry && blocks.IsMacroParameter(className)) {
      // The macro's argument names the class: the constructor's name is
      // joined to it where the macro is used.
      tokens[i].Text = className + u"#_QBLX_NewObject" + arguments;
      continue;
    }
    if (!entry) {
      tokens[i].Text = u".";
      ReportTranslationError(ctx, u"Class not found: " + className, line, ptrdiff_t(i));
      continue;
    }
    if (const MemberEntry* abstract = FirstAbstractMember(*entry)) {
      tokens[i].Text = u"@" + abstract->Owner + u"_" + abstract->Name + u"()";
      ReportTranslationError(ctx,
                             u"You can't instantiate the class \"" + className +
                                 u"\" without overwritting the containing abstract methods!",
                             line, ptrdiff_t(i));
      continue;
    }
    tokens[i].Text = className + u"_QBLX_NewObject" + arguments;
  }
  if (changed) JoinTokens(ctx, line);
  return nested;
}

}  // namespace

void TranslateNewObject(RunContext& ctx, int64_t /*level*/) {
  // Only the macro blocks matter here: a class named by a macro's parameter.
  BlockTracker blocks;
  for (size_t line = 0; line < ctx.SourceLines.size(); ++line) {
    const SourceLine& source = ctx.SourceLines[line];
    if (source.Kind == LineKind::Plain) continue;
    const uint32_t words = FindLineWords(source, line_word::kNewObject | line_word::kMacro);
    if (words == 0) continue;
    if ((words & line_word::kNewObject) == 0) {
      if (TokenizeSourceLine(ctx, line))
        for (size_t i = 0; i < ctx.LineTokens.size(); ++i) blocks.Update(ctx.LineTokens, i, line);
      continue;
    }
    // A NewObject inside the arguments of another is translated in a further
    // round over the rewritten line; every round removes the outer ones and
    // reads the line from the state it started in.
    const BlockTracker start = blocks;
    while (HasLineWords(ctx.SourceLines[line], line_word::kNewObject) &&
           TokenizeSourceLine(ctx, line)) {
      blocks = start;
      if (!TranslateNewObjectsOnLine(ctx, line, blocks)) break;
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
      // The object is the expression before the "=", read as the calls
      // through objects read it: a variable, pointer or This with its
      // parts and their brackets (*list(i), slots()\obj, arr(0)\obj). A
      // type name after "." is dropped (*c.Circle = FreeObject).
      const ptrdiff_t before = tokens.FindNonBlank(ptrdiff_t(i), -1, kPbscTypeAny, 1);
      const size_t end =
          before >= 0 && IsOther(tokens[size_t(before)], u"=") ? size_t(before) : i;
      const size_t first = ExpressionStart(tokens, end);
      Str object;
      int depth = 0;
      bool typeName = false;  // after a "." outside brackets
      for (size_t k = first; k < end; ++k) {
        const Token& token = tokens[k];
        if (depth == 0 && IsOther(token, u".")) {
          typeName = true;
          continue;
        }
        if (typeName && !TrimBlanksView(token.Text).empty()) {
          typeName = false;
          if (token.Type == kPbscTypeIdentifier) continue;
        }
        if (typeName) continue;
        if (IsOther(token, u"(")) ++depth;
        if (IsOther(token, u")")) --depth;
        object += token.Text;
      }
      object = TrimBlanks(object);
      // Nothing before FreeObject: there is no object to release, and the
      // line keeps what stands before the keyword.
      if (!object.empty()) {
        for (size_t k = first + 1; k < i; ++k) Blank(tokens[k]);
        tokens[first].Text = object + u" = " + object + u"\\QBLX_FreeObject()";
      }
      Blank(tokens[i]);
      changed = true;
    }
    if (changed) JoinTokens(ctx, line);
  }
}

}  // namespace qblx
