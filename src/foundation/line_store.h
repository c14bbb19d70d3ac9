// The line store (SourceLines) and the token list of the line a pass looks
// at (LineTokens), with the operations every pass uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "foundation/scanner.h"
#include "foundation/text_file.h"
#include "foundation/token_text.h"
#include "text/text.h"

namespace qblx {

struct RunContext;

// What a line may hold for the toolset. (Of the width of the bit fields it
// is packed with, which Windows compilers put together only when their types
// have one size.)
enum class LineKind : uint64_t {
  Code = 0,   // may need translation (every line as read)
  Plain = 1,  // nothing in it concerns the toolset (set only by MarkPlainLines)
};

struct SourceLine {
  Str Text;
  LineKind Kind : 8 = LineKind::Code;
  // The line_word bits of the words in Text, once WordsKnown (see
  // foundation/line_words.h), packed with Kind so that a line takes no more
  // memory for them.
  mutable uint64_t WordsKnown : 1 = 0;
  mutable uint64_t Words : 28 = 0;
  // Whether the token cache's entry for this line's place was taken from
  // Text as it stands (see LineTokenCache). A copied or moved line is at
  // another place, so the copy starts without it.
  mutable uint64_t TokensKnown : 1 = 0;

  SourceLine() = default;
  SourceLine(Str text, LineKind kind) : Text(std::move(text)), Kind(kind) {}
  SourceLine(const SourceLine& other)
      : Text(other.Text), Kind(other.Kind), WordsKnown(other.WordsKnown), Words(other.Words) {}
  SourceLine(SourceLine&& other) noexcept
      : Text(std::move(other.Text)), Kind(other.Kind), WordsKnown(other.WordsKnown),
        Words(other.Words) {
    other.ForgetWords();
  }
  SourceLine& operator=(const SourceLine& other) {
    if (this != &other) {
      Text = other.Text;
      TakeMarks(other);
    }
    return *this;
  }
  SourceLine& operator=(SourceLine&& other) noexcept {
    if (this != &other) {
      Text = std::move(other.Text);
      TakeMarks(other);
      other.ForgetWords();
    }
    return *this;
  }

  // To be called whenever Text changes: the words found in it and the
  // tokens kept for it are no longer known.
  void ForgetWords() {
    WordsKnown = 0;
    Words = 0;
    TokensKnown = 0;
  }

 private:
  void TakeMarks(const SourceLine& other) {
    Kind = other.Kind;
    WordsKnown = other.WordsKnown;
    Words = other.Words;
    TokensKnown = 0;
  }
};
static_assert(sizeof(SourceLine) == sizeof(Str) + 8);
using SourceLineList = std::vector<SourceLine>;

struct Token {
  TokenText Text;
  int64_t Type = 0;  // a token type; -1 for a token a pass has emptied
};

// The tokens of one line, as a vector that keeps the tokens it drops from
// its end, text buffers and all, and hands them out again when it grows: a
// long line followed by short ones neither frees nor moves anything.
class TokenVector {
 public:
  TokenVector() = default;
  // A copy holds the tokens only, without the kept ones.
  TokenVector(const TokenVector& other)
      : store_(other.begin(), other.end()), size_(other.size_) {}
  TokenVector& operator=(const TokenVector& other) {
    if (this == &other) return *this;
    resize(0);
    for (const Token& token : other) Append() = token;
    return *this;
  }
  TokenVector(TokenVector&& other) noexcept
      : store_(std::move(other.store_)), size_(std::exchange(other.size_, 0)) {}
  TokenVector& operator=(TokenVector&& other) noexcept {
    store_ = std::move(other.store_);
    size_ = std::exchange(other.size_, 0);
    return *this;
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Token& operator[](size_t i) { return store_[i]; }
  const Token& operator[](size_t i) const { return store_[i]; }
  Token* data() { return store_.data(); }
  const Token* data() const { return store_.data(); }
  Token* begin() { return store_.data(); }
  Token* end() { return store_.data() + size_; }
  const Token* begin() const { return store_.data(); }
  const Token* end() const { return store_.data() + size_; }
  Token& back() { return store_[size_ - 1]; }
  const Token& back() const { return store_[size_ - 1]; }

  // A new last token, with a kept text buffer where there is one; its text
  // and type are whatever that token held.
  Token& Append() {
    if (size_ == store_.size()) store_.emplace_back();
    return store_[size_++];
  }
  void push_back(Token token) { Append() = std::move(token); }
  // Fewer tokens keep the rest; more are empty tokens of type 0.
  void resize(size_t count) {
    while (size_ < count) Append() = Token{};
    size_ = count;
  }
  void clear() { size_ = 0; }

 private:
  std::vector<Token> store_;
  size_t size_ = 0;
};

// The tokens of one line with a current element (-1: none). Every search
// leaves the current element where it found it.
class TokenList {
 public:
  TokenVector items;
  ptrdiff_t current = -1;

  size_t size() const { return items.size(); }
  bool empty() const { return items.empty(); }
  Token& operator[](size_t i) { return items[i]; }
  const Token& operator[](size_t i) const { return items[i]; }
  void clear() {
    items.clear();
    current = -1;
  }

  // The current token's text equals `text` ignoring case and its type is `type`.
  bool IsToken(StrView text, int64_t type) const;
  // Text of the n-th non-blank token after / before the current one whose type
  // is `type` (kPbscTypeAny: any); "" when there is none.
  Str NextTokenText(int64_t type, int64_t n) const;
  Str PrevTokenText(int64_t type, int64_t n) const;
  // The same texts without a copy, valid while the tokens stay unchanged.
  StrView NextTokenView(int64_t type, int64_t n) const {
    const ptrdiff_t i = FindNonBlank(current, +1, type, n);
    return i < 0 ? StrView() : StrView(items[size_t(i)].Text);
  }
  StrView PrevTokenView(int64_t type, int64_t n) const {
    const ptrdiff_t i = current < 0 ? -1 : FindNonBlank(current, -1, type, n);
    return i < 0 ? StrView() : StrView(items[size_t(i)].Text);
  }
  // Type of the n-th non-blank token after / before the current one; 0 if none.
  int64_t NextTokenType(int64_t n) const;
  int64_t PrevTokenType(int64_t n) const;

  // Index of the n-th non-blank token matching `type` from `from` in steps of
  // `step` (+1 or -1), `from` itself excluded; -1 when there is none.
  ptrdiff_t FindNonBlank(ptrdiff_t from, int step, int64_t type, int64_t n) const;
};

// A blank token: TrimBlanks of its text is empty.
bool IsBlankToken(const Token& token);

// A word (type 1) equal to `word` ignoring letter case.
inline bool IsWord(const Token& token, StrView word) {
  return token.Type == kPbscTypeIdentifier && SameText(token.Text, word);
}
template <size_t N>
inline bool IsWord(const Token& token, const char16_t (&word)[N]) {
  return IsWord(token, StrView(word, N - 1));
}
// A type-0 token of exactly `text` (an operator, bracket or separator).
inline bool IsOther(const Token& token, StrView text) {
  return token.Type == kPbscTypeOther && token.Text == text;
}
template <size_t N>
inline bool IsOther(const Token& token, const char16_t (&text)[N]) {
  return IsOther(token, StrView(text, N - 1));
}
// Empties a token: no text, and type -1 so that no later test matches it.
inline void Blank(Token& token) {
  token.Text.clear();
  token.Type = -1;
}

// Reads a file into ctx.SourceLines (appended after what is there, in file order).
// An unreadable file shows "Couldn't read source file! (" + name + ")" under
// the program's title with the error icon and ends the program (ProgramExit).
TextFormat LoadSourceLines(RunContext& ctx, StrView fileName);
// The two halves of LoadSourceLines: the file's bytes (or the box and the end
// of the program), and the lines of bytes read, appended to ctx.SourceLines.
std::string ReadSourceFile(RunContext& ctx, StrView fileName);
TextFormat AppendSourceLines(RunContext& ctx, std::string_view bytes);
// Writes ctx.SourceLines, every line ended by CR LF, in `format`. A file that
// cannot be written shows "Couldn't create destination file!" and ends the
// program.
void SaveSourceLines(RunContext& ctx, StrView fileName, TextFormat format);

// Splits `text` into ctx.LineTokens (emptied first) and joins a "#" or "*" with a
// directly following word. False, with no tokens, for an empty text.
bool TokenizeLine(RunContext& ctx, StrView text);
// The tokens TokenizeLine makes of `text`, as views into `text` (emptied
// first; none for an empty text). False, with no views, for the rare text
// whose tokens are not parts of it (a line feed inside): use TokenizeLine.
bool ScanLineTokens(RunContext& ctx, StrView text, std::vector<TokenView>& views);
// TokenizeLine and ScanLineTokens for line `line` of ctx.SourceLines. The
// token boundaries of each line are kept (see LineTokenCache) and used again
// while the line's text stays the same, so a line is scanned once until a
// pass changes it.
bool TokenizeSourceLine(RunContext& ctx, size_t line);
// False, with no views, where TokenizeSourceLine would return false.
bool ViewSourceLineTokens(RunContext& ctx, size_t line, std::vector<TokenView>& views);

// The token boundaries and types of each line scanned so far, with the
// length and a digest of the text they were taken from: an entry whose text
// no longer matches is scanned again.
struct LineTokenCache {
  static constexpr uint32_t kNone = ~uint32_t(0);
  struct Entry {
    uint64_t digest = 0;
    const char16_t* text = nullptr;  // where the text was when it was scanned
    uint32_t size = 0;
    uint32_t count = kNone;  // tokens; kNone: nothing kept
    size_t first = 0;        // where its marks start in `marks`
  };
  std::vector<Entry> lines;
  // The marks of all lines in one block (per token: its end << 3 | its
  // type); a line that gains tokens gets new ones at the end. Emptied with
  // `lines` when a file is read afresh.
  std::vector<uint16_t> marks;
  std::vector<TokenView> scratch;  // the views of a line being scanned
  // The texts of lines rewritten since a line was last tokenized, which
  // that line's tokens may still view (see TokenText).
  std::deque<Str> retired;  // a deque: a kept text never moves once kept
};

// The token texts of ctx.LineTokens as views.
void ViewTokens(const TokenList& tokens, std::vector<TokenView>& views);

// The concatenation of all token texts.
Str JoinedTokens(const TokenList& tokens);
// Writes the joined tokens into line `lineIndex`; the last token becomes the
// current one.
void JoinTokens(RunContext& ctx, size_t lineIndex);
// JoinTokens for a pass that only rewrote words as words (This as *This, a
// name with its prefix): the tokens are kept for the line as the scanner
// would read them, so the next pass to read it scans nothing.
void JoinTokensAsScanned(RunContext& ctx, size_t lineIndex);

}  // namespace qblx
