/*
 * Finds the include statements of the file held in ctx.SourceLines and turns each target into a
 * full path. CollectIncludes walks the tokens of each candidate line and picks out IncludePath,
 * IncludeFile and XIncludeFile. For each one it has ResolveIncludeTarget join the statement's
 * literals and constant values. An IncludePath result becomes the folder for later relative
 * targets. A file result is made whole and recorded once in ctx.IncludeFiles, which carries over
 * between calls. ResolveIncludeTarget re-tokenizes into ctx.LineTokens and restores it, so the
 * caller's token loop stays valid.
 */
#include "foundation/includes.h"

#include "foundation/line_store.h"
#include "foundation/line_words.h"
#include "foundation/lookups.h"
#include "foundation/run_context.h"
#include "foundation/scanner.h"
#include "platform/platform.h"

namespace qblx {

using namespace std::literals;

namespace {

// The text after the keyword at `keyword` up to the statement's end: the
// first ":" separator, the first comment or the end of the line.
Str StatementText(const TokenList& tokens, size_t keyword) {
  // For `IncludeFile "d.pbi" : IncludeFile "A.PBI"` the first keyword yields ` "d.pbi" ` with its
  // blanks; the second statement is handled when the outer loop reaches its own keyword.
  Str text;
  for (size_t i = keyword + 1; i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    if (token.Type == kPbscTypeComment) break;
    if (token.Type == kPbscTypeOther && token.Text == u":"sv) break;
    text += token.Text;
  }
  return text;
}

// SameText decides, so a path already listed in other letter case counts as listed.
bool IsListed(const std::vector<Str>& files, StrView path) {
  for (const Str& file : files)
    if (SameText(file, path)) return true;
  return false;
}

}  // namespace

void CollectIncludes(RunContext& ctx, StrView includePath, std::vector<PendingInclude>& pending) {
  Str path(includePath);
  for (size_t lineIndex = 0; lineIndex < ctx.SourceLines.size(); ++lineIndex) {
    const SourceLine& line = ctx.SourceLines[lineIndex];
    // Plain lines, and lines without the include word, are passed over before any tokenizing.
    if (line.Kind == LineKind::Plain || !HasLineWords(line, line_word::kInclude)) continue;
    const Str text = line.Text;
    if (!TokenizeLine(ctx, text)) continue;
    TokenList& tokens = ctx.LineTokens;
    for (size_t i = 0; i < tokens.size(); ++i) {
      tokens.current = ptrdiff_t(i);
      if (tokens[i].Type != kPbscTypeIdentifier) continue;
      const StrView word = tokens[i].Text;
      const bool isPath = SameText(word, u"IncludePath");
      const bool isFile = SameText(word, u"IncludeFile") || SameText(word, u"XIncludeFile");
      if (!isPath && !isFile) continue;
      // Resolving re-tokenizes the statement and hands the tokens back with
      // the keyword still current.
      const Str target = ResolveIncludeTarget(ctx, StatementText(tokens, i), int64_t(lineIndex));
      if (isPath) {
        path = target;
        // An empty IncludePath stays empty, so later targets are taken from the current folder;
        // any other gets a trailing backslash, so "sub" becomes "sub\".
        if (!path.empty() && path.back() != u'\\') path += u'\\';
        continue;
      }
      // A rooted target ignores the include path; otherwise "sub\" + "a.pbi" is what gets made
      // whole.
      const Str full = ctx.platform.FullPathName(IsRootedPath(target) ? target : path + target);
      if (IsListed(ctx.IncludeFiles, full)) continue;
      ctx.IncludeFiles.push_back(full);
      pending.push_back(PendingInclude{full, path, int64_t(lineIndex)});
    }
  }
}

bool IsRootedPath(StrView path) {
  if (!path.empty() && (path[0] == u'/' || path[0] == u'\\')) return true;
  // The drive form needs a slash right after the colon: "C:\x" is rooted, while "C:x" and "C:" are
  // not.
  return path.size() >= 3 && path[1] == u':' && (path[2] == u'\\' || path[2] == u'/');
}

Str ResolveIncludeTarget(RunContext& ctx, StrView statementText, int64_t line) {
  const TokenList saved = ctx.LineTokens;
  const Str statement(statementText);
  // Constants become quoted text, so that only literal contents and constant
  // texts stand between quotes afterwards.
  Str quoted;
  if (TokenizeLine(ctx, statement)) {
    for (const Token& token : ctx.LineTokens.items) {
      if (token.Type == kPbscTypeIdentifier && !token.Text.empty() && token.Text[0] == u'#') {
        quoted += u'"';
        quoted += IncludeConstantValue(ctx, token.Text, line);
        quoted += u'"';
      } else {
        quoted += token.Text;
      }
    }
  }
  // Restored before the quote scan, since CollectIncludes is still iterating over its own tokens
  // of the line.
  ctx.LineTokens = saved;

  Str result;
  bool inside = false;
  for (char16_t c : quoted) {
    // Each quote flips `inside`, so only characters between quote pairs are kept: `"lib\" +
    // "x.pbi"` gives lib\x.pbi, and a text with no quotes gives "".
    if (c == u'"') inside = !inside;
    else if (inside) result += c;
  }
  return result;
}

}  // namespace qblx
