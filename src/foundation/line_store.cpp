#include "foundation/line_store.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "foundation/run_context.h"
#include "foundation/scanner.h"
#include "platform/platform.h"

namespace qblx {

bool IsBlankToken(const Token& token) {
  for (char16_t c : token.Text)
    if (c != u' ' && c != u'\t' && c != 0xA0) return false;
  return true;
}

bool TokenList::IsToken(StrView text, int64_t type) const {
  if (current < 0 || size_t(current) >= items.size()) return false;
  const Token& token = items[size_t(current)];
  return token.Type == type && SameText(token.Text, text);
}

ptrdiff_t TokenList::FindNonBlank(ptrdiff_t from, int step, int64_t type, int64_t n) const {
  if (n <= 0) return -1;
  const ptrdiff_t count = ptrdiff_t(items.size());
  for (ptrdiff_t i = from + step; i >= 0 && i < count; i += step) {
    const Token& token = items[size_t(i)];
    if (IsBlankToken(token)) continue;
    if (type != kPbscTypeAny && token.Type != type) continue;
    if (--n == 0) return i;
  }
  return -1;
}

Str TokenList::NextTokenText(int64_t type, int64_t n) const {
  const ptrdiff_t i = FindNonBlank(current, +1, type, n);
  return i < 0 ? Str() : items[size_t(i)].Text.str();
}

Str TokenList::PrevTokenText(int64_t type, int64_t n) const {
  if (current < 0) return Str();
  const ptrdiff_t i = FindNonBlank(current, -1, type, n);
  return i < 0 ? Str() : items[size_t(i)].Text.str();
}

int64_t TokenList::NextTokenType(int64_t n) const {
  const ptrdiff_t i = FindNonBlank(current, +1, kPbscTypeAny, n);
  return i < 0 ? 0 : items[size_t(i)].Type;
}

int64_t TokenList::PrevTokenType(int64_t n) const {
  if (current < 0) return 0;
  const ptrdiff_t i = FindNonBlank(current, -1, kPbscTypeAny, n);
  return i < 0 ? 0 : items[size_t(i)].Type;
}

std::string ReadSourceFile(RunContext& ctx, StrView fileName) {
  std::string bytes;
  if (!ctx.platform.ReadWholeFile(fileName, bytes)) {
    ctx.platform.MessageBox(ctx.programTitle,
                            u"Couldn't read source file! (" + Str(fileName) + u")",
                            BoxIcon::Error);
    throw ProgramExit{};
  }
  return bytes;
}

TextFormat AppendSourceLines(RunContext& ctx, std::string_view bytes) {
  // A file read afresh: the tokens kept for the lines read before go.
  if (ctx.SourceLines.empty()) {
    ctx.lineTokens.lines.clear();
    ctx.lineTokens.marks.clear();
  }
  size_t markLength = 0;
  const TextFormat format = DetectFormat(bytes, &markLength);
  const size_t lineFeeds = size_t(std::count(bytes.begin(), bytes.end(), '\n'));
  ctx.SourceLines.reserve(ctx.SourceLines.size() + lineFeeds + 1);
  ForEachLine(ctx.platform, bytes.substr(markLength), format,
              [&](Str&& line) { ctx.SourceLines.push_back(SourceLine{std::move(line), LineKind::Code}); });
  return format;
}

TextFormat LoadSourceLines(RunContext& ctx, StrView fileName) {
  return AppendSourceLines(ctx, ReadSourceFile(ctx, fileName));
}

void SaveSourceLines(RunContext& ctx, StrView fileName, TextFormat format) {
  // Encoded and written in pieces of about a megabyte, so a large file never
  // needs a second copy of itself in memory.
  constexpr size_t kPiece = 1 << 20;
  size_t next = 0;
  bool markWritten = false;
  const bool written = ctx.platform.ReplaceFileInPieces(fileName, [&](std::string& piece) {
    if (!markWritten) AppendMark(piece, format);
    markWritten = true;
    while (next < ctx.SourceLines.size() && piece.size() < kPiece)
      AppendLine(ctx.platform, piece, ctx.SourceLines[next++].Text, format);
    return next < ctx.SourceLines.size();
  });
  if (!written) {
    ctx.platform.MessageBox(u"Quorbelix - Preprocessor", u"Couldn't create destination file!",
                            BoxIcon::Error);
    throw ProgramExit{};
  }
}

namespace {

// Keeps the first `count` tokens (the others stay for reuse).
void KeepTokens(TokenList& tokens, size_t count) {
  if (count < tokens.items.size()) tokens.items.resize(count);
}

// Token `count` of the list; the one after the last is appended, with a
// kept text buffer where there is one.
Token& TokenSlot(TokenList& tokens, size_t count) {
  TokenVector& items = tokens.items;
  return count < items.size() ? items[count] : items.Append();
}

enum class TokenTexts { kCopied, kViewed };

// Makes `views` the tokens of the list, their texts copied or viewed. The
// previous line's tokens are overwritten in place, so the text buffers of
// their own are reused instead of allocated anew for every line.
void SetTokens(TokenList& tokens, const std::vector<TokenView>& views, TokenTexts texts) {
  const size_t count = views.size();
  for (size_t k = 0; k < count; ++k) {
    Token& slot = TokenSlot(tokens, k);
    if (texts == TokenTexts::kViewed)
      slot.Text.View(views[k].Text);
    else
      slot.Text.assign(views[k].Text);
    slot.Type = views[k].Type;
  }
  KeepTokens(tokens, count);
}

// A "#" or "*" standing alone, which a directly following word joins.
bool IsPrefixOfWord(const TokenView& token) {
  return token.Type == kPbscTypeOther && token.Text.size() == 1 &&
         (token.Text[0] == u'#' || token.Text[0] == u'*');
}

// A text of several lines, whose line feeds the scanner gives as tokens of
// their own that are no parts of the text.
bool HoldsLineFeed(StrView text) {
  return FindChar(text, u'\n') != StrView::npos;
}

// TokenizeLine for a text that holds line feeds, token by token through the
// scanner's reading interface.
void TokenizeLines(RunContext& ctx, StrView text) {
  TokenList& tokens = ctx.LineTokens;
  PbscScanner& scanner = *ctx.scanner;
  scanner.LoadString(text);
  size_t count = 0;
  while (scanner.HasMoreTokens()) {
    const TokenView token{scanner.NextToken(), scanner.GetType()};
    if (count > 0 && token.Type == kPbscTypeIdentifier &&
        IsPrefixOfWord(TokenView{tokens.items[count - 1].Text, tokens.items[count - 1].Type})) {
      Token& prefix = tokens.items[count - 1];
      prefix.Text.append(token.Text);
      prefix.Type = token.Type;
      continue;
    }
    Token& slot = TokenSlot(tokens, count);
    slot.Text.assign(token.Text);
    slot.Type = token.Type;
    ++count;
  }
  KeepTokens(tokens, count);
}

}  // namespace

bool TokenizeLine(RunContext& ctx, StrView text) {
  TokenList& tokens = ctx.LineTokens;
  tokens.current = -1;
  if (text.empty()) {
    KeepTokens(tokens, 0);
    return false;
  }
  std::vector<TokenView>& views = ctx.lineTokens.scratch;
  if (!ScanLineTokens(ctx, text, views)) {
    TokenizeLines(ctx, text);
    return true;
  }
  SetTokens(tokens, views, TokenTexts::kCopied);
  return true;
}

bool ScanLineTokens(RunContext& ctx, StrView text, std::vector<TokenView>& views) {
  views.clear();
  if (text.empty()) return true;
  if (HoldsLineFeed(text)) return false;
  ctx.scanner->ScanLine(text, views);
  // Join a "#" or "*" with a directly following word ("x*y" ends as x, *y).
  // Most lines have none: the tokens move only from the first join on.
  const size_t count = views.size();
  size_t k = 1;
  while (k < count && !(views[k].Type == kPbscTypeIdentifier && IsPrefixOfWord(views[k - 1])))
    ++k;
  if (k >= count) return true;
  size_t kept = k;
  for (; k < count; ++k) {
    const TokenView token = views[k];
    if (token.Type == kPbscTypeIdentifier && IsPrefixOfWord(views[kept - 1])) {
      views[kept - 1] = TokenView{StrView(views[kept - 1].Text.data(), 1 + token.Text.size()),
                                  token.Type};
      continue;
    }
    views[kept++] = token;
  }
  views.resize(kept);
  return true;
}

namespace {

// A digest of a text, sixteen bytes at a time (a different text of the same
// length gives the same digest with a chance of about 2^-64).
uint64_t TextDigest(StrView text) {
  uint64_t hash = 0x9E3779B97F4A7C15ull ^ text.size();
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t low = 0, high = 0;
    std::memcpy(&low, text.data() + i, sizeof low);
    std::memcpy(&high, text.data() + i + 4, sizeof high);
    hash = ((hash ^ low) * 0xFF51AFD7ED558CCDull) ^ (high * 0xC4CEB9FE1A85EC53ull);
    hash ^= hash >> 29;
  }
  for (; i + 4 <= text.size(); i += 4) {
    uint64_t word = 0;
    std::memcpy(&word, text.data() + i, sizeof word);
    hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 29;
  }
  for (; i < text.size(); ++i) hash = (hash ^ text[i]) * 0x100000001B3ull;
  hash ^= hash >> 32;
  return hash;
}

constexpr int kTypeBits = 3;
// Longer lines (generated declarations, mostly) are scanned each time: they
// are read rarely, and keeping their tokens would cost more memory than time.
// Token ends within the line fit 16 bits together with the type.
constexpr size_t kLongestCachedLine = 512;

// Makes the cache entry of `line` hold `tokens`, the tokens of its text as
// the scanner reads them (`digest` that of the text).
template <class TokenSeq>
void KeepTokensOf(RunContext& ctx, size_t line, uint64_t digest, const TokenSeq& tokens) {
  LineTokenCache::Entry& entry = ctx.lineTokens.lines[line];
  const Str& text = ctx.SourceLines[line].Text;
  std::vector<uint16_t>& marks = ctx.lineTokens.marks;
  if (entry.count == LineTokenCache::kNone || entry.count < tokens.size()) {
    entry.first = marks.size();
    marks.resize(marks.size() + tokens.size());
  }
  size_t end = 0;
  for (size_t k = 0; k < tokens.size(); ++k) {
    end += tokens[k].Text.size();
    marks[entry.first + k] = uint16_t((end << kTypeBits) | size_t(tokens[k].Type));
  }
  entry.digest = digest;
  entry.text = text.data();
  entry.size = uint32_t(text.size());
  entry.count = uint32_t(tokens.size());
  ctx.SourceLines[line].TokensKnown = 1;
}

// The cache entry of a line, brought up to date; nullptr when the line's
// tokens are no parts of its text, or the line is too long to be kept.
const LineTokenCache::Entry* CachedTokens(RunContext& ctx, size_t line,
                                          std::vector<TokenView>& scratch) {
  const Str& text = ctx.SourceLines[line].Text;
  auto& lines = ctx.lineTokens.lines;
  if (!ctx.keepLineTokens || text.size() > kLongestCachedLine) {
    if (line < lines.size()) lines[line].count = LineTokenCache::kNone;
    return nullptr;
  }
  if (lines.size() < ctx.SourceLines.size()) lines.resize(ctx.SourceLines.size());
  LineTokenCache::Entry& entry = lines[line];
  const SourceLine& source = ctx.SourceLines[line];
  // A line not written since its entry was made from its text, which still
  // stands where it stood, needs no digest. A short text inside the line
  // itself is digested all the same: another line's text can come to stand
  // where it stood.
  const bool inLine = text.data() >= reinterpret_cast<const char16_t*>(&source) &&
                      text.data() < reinterpret_cast<const char16_t*>(&source + 1);
  if (source.TokensKnown && !inLine && entry.count != LineTokenCache::kNone &&
      entry.text == text.data() && entry.size == text.size()) {
#ifndef NDEBUG
    // Checked builds stop a writer that changed a text without ForgetWords.
    if (TextDigest(text) != entry.digest) std::abort();
#endif
    return &entry;
  }
  const uint64_t digest = TextDigest(text);
  if (entry.count != LineTokenCache::kNone && entry.size == text.size() &&
      entry.digest == digest) {
    entry.text = text.data();
    source.TokensKnown = 1;
    return &entry;
  }
  if (!ScanLineTokens(ctx, text, scratch)) {
    entry.count = LineTokenCache::kNone;
    return nullptr;
  }
  KeepTokensOf(ctx, line, digest, scratch);
  return &entry;
}

}  // namespace

bool TokenizeSourceLine(RunContext& ctx, size_t line) {
  EnterLineScope(ctx.moduleScopes, line);
  // The tokens view the line's text: the texts kept for tokens of before go.
  if (!ctx.lineTokens.retired.empty()) ctx.lineTokens.retired.clear();
  std::vector<TokenView>& views = ctx.lineTokens.scratch;
  const LineTokenCache::Entry* entry = CachedTokens(ctx, line, views);
  const Str& text = ctx.SourceLines[line].Text;
  TokenList& tokens = ctx.LineTokens;
  tokens.current = -1;
  if (!entry) {
    // A line whose tokens are not kept: scanned, and viewed all the same
    // unless its tokens are no parts of its text.
    if (!ScanLineTokens(ctx, text, views)) return TokenizeLine(ctx, text);
    SetTokens(tokens, views, TokenTexts::kViewed);
    return !views.empty();
  }
  const size_t count = entry->count;
  const uint16_t* marks = ctx.lineTokens.marks.data() + entry->first;
  while (tokens.items.size() < count) TokenSlot(tokens, tokens.items.size());
  KeepTokens(tokens, count);
  Token* slot = tokens.items.data();
  const char16_t* chars = text.data();
  size_t start = 0;
  for (size_t k = 0; k < count; ++k) {
    const uint32_t mark = marks[k];
    const size_t end = mark >> kTypeBits;
    slot->Text.View(StrView(chars + start, end - start));
    slot->Type = int64_t(mark & ((1u << kTypeBits) - 1));
    ++slot;
    start = end;
  }
  return count > 0;
}

bool ViewSourceLineTokens(RunContext& ctx, size_t line, std::vector<TokenView>& views) {
  EnterLineScope(ctx.moduleScopes, line);
  const LineTokenCache::Entry* entry = CachedTokens(ctx, line, views);
  const Str& text = ctx.SourceLines[line].Text;
  if (!entry) {
    if (ScanLineTokens(ctx, text, views)) return !views.empty();
    if (!TokenizeLine(ctx, text)) return false;
    ViewTokens(ctx.LineTokens, views);
    return true;
  }
  views.clear();
  const uint16_t* marks = ctx.lineTokens.marks.data() + entry->first;
  size_t start = 0;
  for (size_t k = 0; k < entry->count; ++k) {
    const uint32_t mark = marks[k];
    const size_t end = mark >> kTypeBits;
    views.push_back(TokenView{StrView(text).substr(start, end - start),
                              int64_t(mark & ((1u << kTypeBits) - 1))});
    start = end;
  }
  return !views.empty();
}

void ViewTokens(const TokenList& tokens, std::vector<TokenView>& views) {
  views.clear();
  for (const Token& token : tokens.items) views.push_back(TokenView{token.Text, token.Type});
}

Str JoinedTokens(const TokenList& tokens) {
  size_t length = 0;
  for (const Token& token : tokens.items) length += token.Text.size();
  Str text;
  text.reserve(length);
  for (const Token& token : tokens.items) text += token.Text;
  return text;
}

void JoinTokensAsScanned(RunContext& ctx, size_t lineIndex) {
  JoinTokens(ctx, lineIndex);
  const TokenList& tokens = ctx.LineTokens;
  const Str& text = ctx.SourceLines[lineIndex].Text;
  if (!ctx.keepLineTokens || text.size() > kLongestCachedLine || HoldsLineFeed(text)) return;
  // Only whole words were written: a token left empty or a written word
  // with more than word characters is left to the scanner, and so is a line
  // where one of the three tokens after a written word reads the tokens
  // before it (a "#", "*" or "%" prefix; a "p-" type), as far back as the
  // scanner's history reaches.
  const size_t count = tokens.items.size();
  for (size_t index = 0; index < count; ++index) {
    const Token& token = tokens.items[index];
    if (token.Text.empty() || token.Type < 0 || token.Type >= (1 << kTypeBits)) return;
    if (token.Text.owned()) {
      if (token.Type != kPbscTypeIdentifier) return;
      for (size_t next = index + 1; next < count && next <= index + 3; ++next) {
        const StrView after = tokens.items[next].Text.view();
        if (!after.empty() && (after[0] == u'#' || after[0] == u'*' || after[0] == u'%' ||
                               ((after[0] | 0x20) == u'p' && after.size() > 1 && after[1] == u'-')))
          return;
      }
      for (size_t k = 0; k < token.Text.size(); ++k) {
        // Word characters as the scanner reads them (ASCII letters, digits,
        // "_" and "$"), a "*" or "#" prefix first.
        const char16_t c = token.Text[k];
        const bool word = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                          (c >= u'0' && c <= u'9') || c == u'_' || c == u'$' ||
                          (k == 0 && (c == u'*' || c == u'#'));
        if (!word) return;
      }
    }
  }
  auto& lines = ctx.lineTokens.lines;
  if (lines.size() < ctx.SourceLines.size()) lines.resize(ctx.SourceLines.size());
  KeepTokensOf(ctx, lineIndex, TextDigest(text), tokens.items);
#ifndef NDEBUG
  // Checked builds scan the line all the same and stop a pass whose tokens
  // the scanner would read otherwise.
  std::vector<TokenView> views;
  if (!ScanLineTokens(ctx, text, views) || views.size() != tokens.size()) std::abort();
  for (size_t k = 0; k < views.size(); ++k)
    if (views[k].Text != tokens[k].Text.view() || views[k].Type != tokens[k].Type) std::abort();
#endif
}

void JoinTokens(RunContext& ctx, size_t lineIndex) {
  Str joined = JoinedTokens(ctx.LineTokens);
  // Tokens may view the old text, which stays until the next line is
  // tokenized.
  SourceLine& line = ctx.SourceLines[lineIndex];
  const char16_t* oldBegin = line.Text.data();
  const char16_t* oldEnd = oldBegin + line.Text.size();
  ctx.lineTokens.retired.push_back(std::move(line.Text));
  const char16_t* kept = ctx.lineTokens.retired.back().data();
  if (kept != oldBegin) {
    // A short text is kept inside the string, so it moved: its views follow.
    for (Token& token : ctx.LineTokens.items) {
      const char16_t* at = token.Text.data();
      if (!token.Text.owned() && at >= oldBegin && at <= oldEnd)
        token.Text.View(StrView(kept + (at - oldBegin), token.Text.size()));
    }
  }
  line.Text = std::move(joined);
  line.ForgetWords();
  ctx.LineTokens.current = ptrdiff_t(ctx.LineTokens.size()) - 1;
}

}  // namespace qblx
