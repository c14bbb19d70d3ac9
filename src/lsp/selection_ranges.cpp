/*
 * Builds the nested selection ranges of each requested position from one line's tokens and the
 * file's block spans. LineRanges works within the line, innermost first: the token, its member
 * chain, each argument, argument list and call in the parentheses around the position, the
 * statement and the trimmed line. SelectionRanges then adds the blocks holding the line and the
 * whole file. Every range goes through Grow, which keeps each chain strictly nested and growing,
 * and each position gets a chain of its own in request order.
 */
#include "lsp/selection_ranges.h"

#include <algorithm>

#include "lsp/block_spans.h"
#include "lsp/line_tokens.h"
#include "lsp/resolve.h"

namespace qblx::lsp {
namespace {

bool Before(const TextPosition& a, const TextPosition& b) {
  // Orders positions by line, then character; equal positions are not before each other.
  return a.line < b.line || (a.line == b.line && a.character < b.character);
}

// Adds `range` when it holds the last range added and is larger.
void Grow(std::vector<TextRange>& chain, const TextRange& range) {
  if (!chain.empty()) {
    const TextRange& last = chain.back();
    // A range that does not hold the last one, because it starts after it or ends before it, is
    // dropped.
    if (Before(last.start, range.start) || Before(range.end, last.end)) return;
    // A range equal to the last one is dropped too, so "a" at 2:39-2:42 in the test is not added
    // again as the argument or argument list of Len("a").
    if (!Before(range.start, last.start) && !Before(last.end, range.end)) return;
  }
  chain.push_back(range);
}

bool IsText(const PlacedToken& token, StrView text) {
  // An identifier never counts as punctuation, even with the same text.
  return token.type != kPbscTypeIdentifier && token.text == text;
}

// The ranges within the line: word, member chain, arguments and calls,
// statement, line.
void LineRanges(const std::vector<PlacedToken>& tokens, StrView text, int64_t line,
                size_t character, std::vector<TextRange>& chain) {
  auto range = [&](size_t first, size_t last) {  // tokens first..last
    return TextRange{{line, int64_t(tokens[first].column)},
                     {line, int64_t(tokens[last].column + tokens[last].text.size())}};
  };
  auto isName = [&](size_t i) { return tokens[i].type == kPbscTypeIdentifier; };
  // The token under the position, or the one ending at it.
  size_t at = tokens.size();
  // A token holding the character wins; failing that, an identifier ending exactly at it, so a
  // cursor right after "x" in "x =" still takes "x".
  for (size_t i = 0; i < tokens.size(); ++i) {
    const size_t start = tokens[i].column, end = start + tokens[i].text.size();
    if (character >= start && character < end)
      at = i;
    else if (character == end && at == tokens.size() && isName(i))
      at = i;
  }
  // A comment under the position gives no word or member range.
  if (at < tokens.size() && tokens[at].type != kPbscTypeComment) {
    Grow(chain, range(at, at));
    if (isName(at)) {
      // The chain grows over "\name" pairs both ways: at character 17 in "*s\Main\Paint(" the word
      // Main at 15-19 widens to 12-25.
      size_t first = at, last = at;
      while (first >= 2 && IsText(tokens[first - 1], u"\\") && isName(first - 2)) first -= 2;
      while (last + 2 < tokens.size() && IsText(tokens[last + 1], u"\\") && isName(last + 2))
        last += 2;
      if (first > 0 && IsText(tokens[first - 1], u"\\")) --first;  // "\name" in a With block
      Grow(chain, range(first, last));
    }
  }
  // The parentheses around the position, innermost first.
  std::vector<size_t> opens;
  for (size_t i = 0; i < tokens.size(); ++i) {
    // Only parentheses starting before the character count; those left open are the ones around
    // the position, innermost last.
    if (tokens[i].column >= character) break;
    if (IsText(tokens[i], u"("))
      opens.push_back(i);
    else if (IsText(tokens[i], u")") && !opens.empty())
      opens.pop_back();
  }
  for (auto it = opens.rbegin(); it != opens.rend(); ++it) {
    const size_t open = *it;
    size_t close = open + 1;
    int depth = 0;
    // Scans for the matching ")": an inner "(" raises the depth, and the postfix decrement lets a
    // ")" match only at depth 0 while lowering it for inner ones.
    for (; close < tokens.size(); ++close) {
      if (IsText(tokens[close], u"("))
        ++depth;
      else if (IsText(tokens[close], u")") && depth-- == 0)
        break;
    }
    // An unclosed parenthesis runs to the line's last token.
    const size_t last = close < tokens.size() ? close : tokens.size() - 1;
    // The argument: between the commas of this depth around the position.
    size_t argFirst = open + 1, argLast = open;
    depth = 0;
    for (size_t i = open + 1; i <= last && i < tokens.size(); ++i) {
      if (i == close) break;
      if (IsText(tokens[i], u"(")) ++depth;
      if (IsText(tokens[i], u")")) --depth;
      if (depth == 0 && IsText(tokens[i], u",")) {
        // A comma at or after the character ends the argument; one before it starts the next
        // argument after it.
        if (tokens[i].column >= character) break;
        argFirst = i + 1;
        continue;
      }
      argLast = i;
    }
    // An empty argument, as between two adjacent commas, adds nothing.
    if (argLast >= argFirst) Grow(chain, range(argFirst, argLast));
    const size_t innerLast = close < tokens.size() ? close - 1 : last;
    // In the test line the argument Len("a") + 2 spans 35-47 and the list inside Paint(...) spans
    // 26-47.
    if (innerLast > open) Grow(chain, range(open + 1, innerLast));
    // The call: the name in front, with its object or "NewObject.".
    size_t first = open;
    if (first > 0 && isName(first - 1)) {
      --first;
      // The name before "(" takes in its object through "\" or "." pairs, so Paint widens to
      // *s\Main\Paint and the call, with its ")", spans 12-48.
      while (first >= 2 && (IsText(tokens[first - 1], u"\\") || IsText(tokens[first - 1], u".")) &&
             isName(first - 2))
        first -= 2;
    }
    Grow(chain, range(first, last));
  }
  // The statement between ":" separators, then the line without its comment.
  size_t first = 0, last = tokens.size();
  for (size_t i = 0; i < tokens.size(); ++i) {
    // Tokens from a comment on stay out of the statement.
    if (tokens[i].type == kPbscTypeComment) break;
    if (IsText(tokens[i], u":")) {
      // A ":" at or after the character closes the statement; one before it starts a new statement
      // after it.
      if (tokens[i].column >= character) break;
      first = i + 1;
      continue;
    }
    last = i;
  }
  // When the call already covers the statement, as with 12-48 in the test, Grow skips the repeat.
  if (last < tokens.size() && last >= first) Grow(chain, range(first, last));
  size_t end = text.size();
  // Only blanks, tabs and a CR are trimmed, so a trailing comment stays in the line range: 4-55 in
  // the test.
  while (end > 0 && (text[end - 1] == u' ' || text[end - 1] == u'\t' || text[end - 1] == u'\r'))
    --end;
  size_t start = 0;
  while (start < end && (text[start] == u' ' || text[start] == u'\t')) ++start;
  if (end > start) Grow(chain, TextRange{{line, int64_t(start)}, {line, int64_t(end)}});
}

}  // namespace

SelectionRangeAnswer SelectionRanges(Workspace& ws, const SelectionRangeRequest& request) {
  const FileView file = FileOf(ws, request.path);
  const SourceLineList& lines = *file.lines;
  LineTokenizer tokenizer(ws.platform());
  std::vector<BlockSpan> blocks;
  // Block spans are computed once for all positions, and not at all for a request without
  // positions.
  if (!request.positions.empty()) blocks = BlockSpans(tokenizer, lines);
  const int64_t lastLine = lines.empty() ? 0 : int64_t(lines.size()) - 1;
  // The file range ends at the last line's length; an empty file gives 0:0-0:0.
  const TextRange whole{{0, 0}, {lastLine, lines.empty() ? 0 : int64_t(lines.back().Text.size())}};

  SelectionRangeAnswer answer;
  for (const TextPosition& position : request.positions) {
    std::vector<TextRange> chain;
    if (position.line >= 0 && position.line <= lastLine && !lines.empty() &&
        position.character >= 0) {
      const Str& text = lines[size_t(position.line)].Text;
      LineRanges(tokenizer.Tokens(text), text, position.line, size_t(position.character), chain);
      // The blocks holding the line, innermost (latest opened) first.
      std::vector<BlockSpan> holding;
      for (const BlockSpan& block : blocks)
        if (block.startLine <= position.line && position.line <= block.endLine)
          holding.push_back(block);
      // Later-starting blocks come first, and of two starting on the same line the one ending
      // sooner, so the If at 1:0-3:7 comes before the Procedure at 0:0-4:12.
      std::stable_sort(holding.begin(), holding.end(), [](const BlockSpan& a, const BlockSpan& b) {
        return a.startLine != b.startLine ? a.startLine > b.startLine : a.endLine < b.endLine;
      });
      // A block range runs from column 0 of its first line to the end of its last; one equal to a
      // range already in the chain is skipped by Grow.
      for (const BlockSpan& block : holding)
        Grow(chain, TextRange{{block.startLine, 0},
                              {block.endLine, int64_t(lines[size_t(block.endLine)].Text.size())}});
      Grow(chain, whole);
    }
    // Every position gets a range: the empty one at itself at least.
    if (chain.empty()) chain.push_back(TextRange{position, position});
    answer.chains.push_back(std::move(chain));
  }
  return answer;
}

}  // namespace qblx::lsp
