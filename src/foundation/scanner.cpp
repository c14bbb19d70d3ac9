/*
 * Splits source text into typed tokens, one line at a time. It keeps a history of the last three
 * tokens and types, and that history decides what a "*", "#" or "%" starts. LoadFile or LoadString
 * fill File_ and reset the position and history. NextToken then reads lines through ReadNextLine,
 * gives a line feed token between lines, and cuts each token with ScanToken, which tries the word,
 * quoted, number and two-character operator recognizers in turn. Every recognizer reads the
 * history before the new token is pushed, so it sees only the tokens before it. ScanLine runs the
 * same recognizers over a separate line and leaves the loaded text and position alone.
 */
#include "foundation/scanner.h"

#include <array>
#include <new>

#include "foundation/text_file.h"
#include "platform/platform.h"

namespace qblx {
namespace {

constexpr char16_t kLineFeedChar[] = u"\n";
constexpr StrView kLineFeed(kLineFeedChar, 1);

constexpr bool IsLetter(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
constexpr bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Character classes of ASCII, looked up once per character in the loops
// that run over every character of a line.
enum : uint8_t { kWordChar = 1, kLongTokenStart = 2 };
constexpr std::array<uint8_t, 128> kCharClasses = [] {
  std::array<uint8_t, 128> classes{};
  for (char16_t c = 0; c < 128; ++c) {
    const bool word = IsLetter(c) || IsDigit(c) || c == u'_' || c == u'$';
    // Characters with which a word, literal, number or two-character
    // operator can start; any other character is a token of its own
    // (type 0), which the recognizers would all refuse.
    const bool longStart = word || c == u'#' || c == u'*' || c == u'"' || c == u'\'' ||
                           c == u'%' || c == u'<' || c == u'>';
    classes[c] = uint8_t((word ? kWordChar : 0) | (longStart ? kLongTokenStart : 0));
  }
  return classes;
}();
// Code units of 128 and above have no class, so a non-ASCII character never continues a word and
// always becomes a token of its own.
bool HasClass(char16_t c, uint8_t charClass) { return c < 128 && (kCharClasses[c] & charClass); }
bool IsSpaceTab(char16_t c) { return c == u' ' || c == u'\t'; }
bool IsHexDigit(char16_t c) {
  return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Tokens after which "#" starts a constant name.
constexpr std::array<StrView, 46> kConstantContext = {
    u"to", u"procedurereturn", u"select", u"case", u"if", u"elseif", u"compilerselect",
    u"compilercase", u"compilerif", u"compilerelseif", u"break", u"while", u"until", u"with",
    u"debug", u"end", u"and", u"or", u"xor", u"not", u"#", u"includefile", u"xincludefile",
    u"includepath", u"includebinary", u",", u"/", u"+", u"-", u"%", u"!", u"~", u"|", u"&",
    u"<<", u">>", u"<", u">", u"<=", u">=", u"=", u"<>", u"(", u"[", u"{", u":"};

// Tokens after which "*" starts a pointer name.
constexpr std::array<StrView, 44> kPointerContext = {
    u"to", u"procedurereturn", u"select", u"case", u"if", u"elseif", u"compilerselect",
    u"while", u"until", u"protected", u"define", u"global", u"shared", u"static", u"with",
    u"debug", u"end", u"and", u"or", u"xor", u"not", u"#", u",", u"/", u"+", u"-", u"%", u"!",
    u"~", u"|", u"&", u"<<", u">>", u"<", u">", u"<=", u">=", u"=", u"<>", u"@", u"(", u"[",
    u"{", u":"};

// Declaration keywords that may stand two tokens before a pointer name
// (Define.l *p written without a blank).
constexpr std::array<StrView, 5> kDeclarationWords = {u"protected", u"define", u"global",
                                                      u"shared", u"static"};

template <size_t N>
bool InList(StrView token, const std::array<StrView, N>& list) {
  // Most tokens before a prefix are a blank, which no list holds.
  if (token.empty() || (token.size() == 1 && (token[0] == u' ' || token[0] == u'\t')))
    return false;
  // The words are in lower case: the first character sorts out most of them
  // without a call.
  const char16_t first = LowerChar(token[0]);
  for (StrView word : list)
    if (word.size() == token.size() && word[0] == first && SameText(token, word)) return true;
  return false;
}

bool MayStartLongToken(char16_t c) { return HasClass(c, kLongTokenStart); }

}  // namespace

bool IsWordChar(char16_t c) { return HasClass(c, kWordChar); }

// The nothrow form turns a failed allocation into a null pointer, which is reported before the
// then empty pointer is returned.
std::unique_ptr<PbscScanner> CreateScanner(Platform& platform) {
  PbscScanner* obj = new (std::nothrow) PbscScanner(platform);
  if (obj == nullptr) ContractFailed(platform, contract::CreateScanner680);
  return std::unique_ptr<PbscScanner>(obj);
}

// The "*this <> 0" checks of the table hold by construction here: a member
// function cannot run without its object, and CreateScanner reports the one
// case where no object comes into being.

void PbscScanner::Expect(bool condition, const Contract& contract) {
  // Reports a broken contract and returns, so callers go on. For that reason some steps after an
  // Expect guard the same case again: HasMoreTokens still returns false on an empty text after
  // reporting it.
  if (!condition) ContractFailed(platform_, contract);
}

void PbscScanner::DetachFromFile() {
  // Two sets of buffers in turn: the views may point into the set filled
  // last time, which stays untouched while this set is filled.
  Str* store = detached_[detachedSet_];
  // Flipping here means the next call writes the other set, while the views made now may still
  // point into this one.
  detachedSet_ ^= 1;
  StrView* views[4] = {&LastToken_, &PrevToken_, &PrevPrevToken_, &LineRest_};
  for (int i = 0; i < 4; ++i) {
    store[i].assign(*views[i]);
    *views[i] = store[i];
  }
}

void PbscScanner::ResetForLoad() {
  FileLine_ = 1;
  cachedLine_ = 1;
  cachedOffset_ = 0;
  PushToken(kLineFeed);
  PushType(-1);
  LineRest_ = StrView();
  // Keeps NextToken from giving a line feed before the first line read.
  SkipFirstNewLine_ = 1;
}

bool PbscScanner::LoadFile(StrView FileName) {
  // FileSize is asked only for a non-empty name; its -1 and -2 answers fail the precondition
  // below.
  const int64_t size = FileName.empty() ? -1 : platform_.FileSize(FileName);
  Expect(!FileName.empty() && size != -1 && size != -2, contract::LoadFile123);
  std::string bytes;
  // An unreadable file returns here, before anything is detached or reset, so the loaded text and
  // position stay as they were.
  if (!platform_.ReadWholeFile(FileName, bytes)) return false;
  // Detach before File_ grows: appending may move its characters and leave the history views
  // pointing at freed storage.
  DetachFromFile();
  ResetForLoad();
  bool result = true;
  size_t markLength = 0;
  // markLength bytes of a recognized mark are skipped when the lines are split below.
  const TextFormat format = DetectFormat(bytes, &markLength);
  // Only the three supported marks are accepted: UTF-16 big-endian and
  // UTF-32 big-endian marks refuse the file.
  const bool foreignMark =
      markLength == 0 && bytes.size() >= 2 &&
      ((uint8_t(bytes[0]) == 0xFE && uint8_t(bytes[1]) == 0xFF) ||
       (bytes.size() >= 4 && bytes[0] == 0 && bytes[1] == 0 && uint8_t(bytes[2]) == 0xFE &&
        uint8_t(bytes[3]) == 0xFF));
  // A UTF-16 little-endian format whose mark is followed by two zero bytes is refused as well.
  const bool utf32le = format == TextFormat::Utf16 && bytes.size() >= 4 && bytes[2] == 0 &&
                       bytes[3] == 0;
  // A refused file has already had its position and history reset, but File_ and FileMaxLine_ keep
  // what they held.
  if (foreignMark || utf32le) {
    result = false;
  } else {
    int64_t lines = 0;
    // Each decoded line gets its line feed back and is appended to File_, which only Close
    // empties. So "a\r\nb" adds "a\nb\n", and FileMaxLine_ is the line count of this file, 2.
    ForEachLine(platform_, std::string_view(bytes).substr(markLength), format, [&](Str&& line) {
      File_ += line;
      File_ += u'\n';
      ++lines;
    });
    FileMaxLine_ = lines;
  }
  Expect(result == false || result == true, contract::LoadFile154);
  return result;
}

void PbscScanner::LoadString(StrView FileAsString) {
  Expect(!FileAsString.empty(), contract::LoadString161);
  DetachFromFile();
  File_.assign(FileAsString);
  ResetForLoad();
  int64_t lineFeeds = 0;
  for (char16_t c : File_)
    if (c == u'\n') ++lineFeeds;
  // Line feeds plus one: "a\n" has two lines here, the second empty, unlike LoadFile, where the
  // final line feed closes the last line.
  FileMaxLine_ = lineFeeds + 1;
  Expect(FileMaxLine_ >= FileLine_, contract::LoadString171);
}

void PbscScanner::SetLine(int64_t Line) {
  // Line may be one past the last line; reading then starts at the end and HasMoreTokens is false.
  Expect(Line <= FileMaxLine_ + 1, contract::SetLine178);
  FileLine_ = Line;
  LineRest_ = StrView();
  // As after loading, the line read first gives no leading line feed. The cache is left alone,
  // since it is used only when FileLine_ equals cachedLine_.
  SkipFirstNewLine_ = 1;
  PushToken(kLineFeed);
  PushType(-1);
}

bool PbscScanner::HasMoreTokens() {
  Expect(!File_.empty(), contract::HasMoreTokens195);
  if (File_.empty()) return false;
  // True while a line is still unread or the current line has characters left.
  return FileMaxLine_ >= FileLine_ || !LineRest_.empty();
}

StrView PbscScanner::NextToken() {
  Expect(FileLine_ <= FileMaxLine_ + 1, contract::NextToken592);
  // At the end it returns an empty view, which no real token ever is, because ScanToken always
  // takes at least one character.
  if (File_.empty() || (FileLine_ > FileMaxLine_ && LineRest_.empty())) return StrView();
  // Between lines the history takes a line feed of type kPbscTypeNewLine, so a "#" or "*" at the
  // start of the next line may begin a name.
  if (LineRest_.empty()) {
    PushType(kPbscTypeNewLine);
    PushToken(kLineFeed);
    LineRest_ = ReadNextLine();
    // The flag clears only at the first non-empty line. Leading empty lines each give one line
    // feed, and the first non-empty line goes straight to its first token.
    if (SkipFirstNewLine_ == 0 || LineRest_.empty()) return kLineFeed;
    SkipFirstNewLine_ = 0;
  }
  const int64_t n = ScanToken(LineRest_);
  const StrView token = LineRest_.substr(0, size_t(n));
  LineRest_.remove_prefix(size_t(n));
  return token;
}

int64_t PbscScanner::GetLine() {
  Expect(FileMaxLine_ > 0, contract::GetLine631);
  // FileLine_ is already one past the line just read, and a returned line feed belongs to the line
  // before that. For "a\n\nb": after "a", 2 gives 1; after the first line feed, 3 gives 1; after
  // the second, 4 gives 2; after "b", 4 gives 3.
  const int64_t result =
      (SkipFirstNewLine_ == 0 && LastToken_ == kLineFeed) ? FileLine_ - 2 : FileLine_ - 1;
  Expect(result > 0 && result <= FileMaxLine_, contract::GetLine641);
  return result;
}

int64_t PbscScanner::GetType() {
  // The type of the token pushed last; after a line feed it is kPbscTypeNewLine.
  const int64_t result = TokenType_;
  Expect(result >= 0 && result < kPbscTypeEnumerationEnd, contract::GetType652);
  return result;
}

void PbscScanner::Close() {
  Expect(!File_.empty(), contract::Close659);
  DetachFromFile();
  File_.clear();
}

void PbscScanner::ScanLine(StrView line, std::vector<TokenView>& tokens) {
  // An empty line adds nothing and leaves the history untouched.
  if (line.empty()) return;
  // The history as loading a text and reading the line feed before its
  // first line leave it.
  PushToken(kLineFeed);
  PushType(-1);
  PushType(kPbscTypeNewLine);
  PushToken(kLineFeed);
  StrView rest = line;
  // Each ScanToken call consumes at least one character, and TokenType_ is the type its recognizer
  // just pushed.
  while (!rest.empty()) {
    const size_t n = size_t(ScanToken(rest));
    tokens.push_back(TokenView{rest.substr(0, n), TokenType_});
    rest.remove_prefix(n);
  }
  // The history must not point into `line` once it may be gone; no token
  // of a later text looks back past its own line feeds.
  LastToken_ = PrevToken_ = PrevPrevToken_ = kLineFeed;
}

void PbscScanner::PushToken(StrView s) {
  Expect(!s.empty(), contract::PushToken87);
  // A fresh scanner's empty history is seeded with a line feed, so PrevToken_ and PrevPrevToken_
  // are never empty after a push.
  if (PrevToken_.empty()) PrevToken_ = kLineFeed;
  PrevPrevToken_ = PrevToken_;
  PrevToken_ = LastToken_;
  LastToken_ = s;
  // The same view, so the same text: no need to compare the characters.
  Expect(LastToken_.data() == s.data() && LastToken_.size() == s.size(), contract::PushToken95);
}

void PbscScanner::PushType(int64_t Type) {
  Expect(Type >= -1 && Type < kPbscTypeEnumerationEnd, contract::PushType101);
  // -1 is a reset, not a type: all four slots go to 0.
  if (Type == -1) {
    TokenType_ = LastType_ = PrevType_ = PrevPrevType_ = 0;
    return;
  }
  // Otherwise the types shift, and TokenType_ and LastType_ both take the new type.
  PrevPrevType_ = PrevType_;
  PrevType_ = TokenType_;
  LastType_ = TokenType_ = Type;
}

StrView PbscScanner::ReadNextLine() {
  Expect(!File_.empty(), contract::ReadNextLine211);
  if (File_.empty()) return StrView();
  const StrView file(File_);
  size_t start = 0;
  // Reading lines in order hits the cache, because the previous call left this line's start in
  // cachedOffset_. Any other line is found by counting line feeds from the start.
  if (FileLine_ == cachedLine_) {
    start = cachedOffset_;
  } else {
    // Field FileLine of File split at line feeds.
    int64_t field = 1;
    while (field < FileLine_ && start <= file.size()) {
      const size_t lf = file.find(u'\n', start);
      // Past the last line feed, start goes one past the end, which marks a line that does not
      // exist.
      start = lf == StrView::npos ? file.size() + 1 : lf + 1;
      ++field;
    }
  }
  StrView line;
  size_t next = file.size() + 1;
  // A line number below 1 or past the text gives an empty line.
  if (FileLine_ >= 1 && start <= file.size()) {
    const size_t lf = file.find(u'\n', start);
    const size_t end = lf == StrView::npos ? file.size() : lf;
    line = file.substr(start, end - start);
    next = end + 1;
  }
  // Position and cache move on together, so the following line is read without a search.
  ++FileLine_;
  cachedLine_ = FileLine_;
  cachedOffset_ = next;
  return line;
}

int64_t PbscScanner::ScanToken(StrView s) {
  Expect(!s.empty(), contract::ScanToken545);
  int64_t n = 0;
  if (s.empty()) return 0;
  // A ";" starts a comment that takes the rest of the line, whatever it holds.
  if (s[0] == u';') {
    PushToken(s);
    PushType(kPbscTypeComment);
    n = int64_t(s.size());
  } else if (!MayStartLongToken(s[0])) {
    PushType(kPbscTypeOther);
    PushToken(s.substr(0, 1));
    n = 1;
  } else if ((n = ScanWord(s)) > 0 || (n = ScanQuoted(s)) > 0 || (n = ScanNumber(s)) > 0 ||
             (n = ScanTwoCharOperator(s)) > 0) {
    PushToken(s.substr(0, size_t(n)));
  } else {
    // A long-start character that every recognizer refused, such as a "*" product or a "%" modulo,
    // becomes a one-character Other token.
    PushType(kPbscTypeOther);
    PushToken(s.substr(0, 1));
    n = 1;
  }
  Expect(n > 0, contract::ScanToken585);
  return n;
}

bool PbscScanner::AcceptsConstantPrefix() const {
  // At a line start any "#" begins a constant name.
  if (LastType_ == kPbscTypeNewLine) return true;
  if (LastType_ != kPbscTypeOther && LastType_ != kPbscTypeIdentifier) return false;
  // A lone "*" is a product, so in "x*#A" the "#A" is a constant; a "*p" token is an identifier
  // and does not count.
  return InList(LastToken_, kConstantContext) ||
         (LastToken_ == u"*" && LastType_ != kPbscTypeIdentifier);
}

bool PbscScanner::AcceptsPointerPrefix() const {
  if (LastType_ == kPbscTypeNewLine) return true;
  if ((LastType_ == kPbscTypeOther || LastType_ == kPbscTypeIdentifier) &&
      (InList(LastToken_, kPointerContext) ||
       (LastToken_ == u"*" && LastType_ != kPbscTypeIdentifier)))
    return true;
  // A declaration word two tokens back lets "Define.l*p" declare p, because the tokens before "*"
  // are "Define", "." and "l".
  return PrevPrevType_ == kPbscTypeIdentifier && InList(PrevPrevToken_, kDeclarationWords);
}

int64_t PbscScanner::ScanWord(StrView s) {
  Expect(!s.empty(), contract::ScanWord258);
  const size_t n = s.size();
  size_t i = 0;
  // "p-" starts a word only right after "."; elsewhere "p-x" gives p, minus and x.
  if (LastToken_ == u"." && n >= 2 && (s[0] == u'p' || s[0] == u'P') && s[1] == u'-') {
    i = 2;  // pseudo type such as p-utf8
  } else {
    if (n == 0) return 0;
    if (s[0] == u'#' || s[0] == u'*') {
      if (!(s[0] == u'#' ? AcceptsConstantPrefix() : AcceptsPointerPrefix())) return 0;
      // Blanks between the prefix and the name belong to the token, so "(* p" gives "* p".
      i = 1;
      while (i < n && IsSpaceTab(s[i])) ++i;
    }
    // A prefix with no name after it is refused, which leaves the "*" or "#" to the later
    // recognizers.
    if (i >= n || !(IsLetter(s[i]) || s[i] == u'_')) return 0;
  }
  while (i < n && IsWordChar(s[i])) ++i;
  PushType(kPbscTypeIdentifier);
  return int64_t(i);
}

int64_t PbscScanner::ScanQuoted(StrView s) {
  Expect(!s.empty(), contract::ScanQuoted375);
  if (s.empty() || (s[0] != u'"' && s[0] != u'\'')) return 0;
  // The token ends at the next quote of the same kind; a quote of the other kind inside is plain
  // text.
  const size_t close = s.find(s[0], 1);
  if (close == StrView::npos) {
    // With no closing quote, the token runs to the end of the line as a string, even when it
    // opened with "'".
    PushType(kPbscTypeString);
    return int64_t(s.size());
  }
  // A closed single-quoted token such as 'A' is typed as a number.
  PushType(s[0] == u'"' ? kPbscTypeString : kPbscTypeNumber);
  return int64_t(close + 1);
}

int64_t PbscScanner::ScanNumber(StrView s) {
  if (!s.empty() && IsSpaceTab(s[0])) return 0;
  Expect(!s.empty(), contract::ScanNumber425);
  if (s.empty()) return 0;
  const size_t n = s.size();
  size_t count = 0;
  bool digitSeen = false;
  // "$" starts a hexadecimal number. Blanks count only between "$" and its first digit, as in "$
  // FF", because the text before them must trim to "$".
  if (s[0] == u'$') {
    count = 1;
    for (size_t i = 1; i < n; ++i) {
      const char16_t c = s[i];
      if (IsHexDigit(c)) {
        ++count;
        digitSeen = true;
      } else if (IsSpaceTab(c)) {
        if (TrimSpaceTab(s.substr(0, i)) != u"$") break;
        ++count;
      } else {
        // Before any digit, another character refuses the "$". A "$" alone at the end of the line
        // is still a number of length 1.
        if (digitSeen) break;
        return 0;
      }
    }
    PushType(kPbscTypeNumber);
    return int64_t(count);
  }
  size_t i = 0;
  if (s[0] == u'%') {
    // After a name, a number, ")" or "]", a "%" is modulo: "a%b" and "x)%2" keep it apart, while
    // "x=%1010" reads a binary number.
    if (LastType_ == kPbscTypeIdentifier || LastType_ == kPbscTypeNumber || LastToken_ == u")" ||
        LastToken_ == u"]")
      return 0;
    count = 1;
    i = 1;
  }
  char16_t lastCounted = 0;  // last digit, "." or "e"/"E" counted
  for (; i < n; ++i) {
    const char16_t c = s[i];
    const bool dot = c == u'.';
    const bool exponent = c == u'e' || c == u'E';
    // A "." or "e" before the first digit refuses the whole token. At i = 0 this return comes
    // first, so s[i - 1] below is never read before the start.
    if ((dot || exponent) && !digitSeen) return 0;
    if (exponent) {
      // An exponent must follow a digit or "."; otherwise the number ends before it.
      if (!(IsDigit(s[i - 1]) || s[i - 1] == u'.')) break;
      ++count;
      lastCounted = c;
    } else if (IsDigit(c) || dot) {
      ++count;
      digitSeen = true;
      lastCounted = c;
    } else if (c == u'+' || c == u'-') {
      // A sign belongs to the number only right after the exponent letter: "1.5e+3" is one token,
      // while "1-2" ends at "-".
      if (lastCounted == u'e' || lastCounted == u'E') {
        ++count;
      } else {
        if (digitSeen) break;
        return 0;
      }
    } else if (IsSpaceTab(c)) {
      // As with "$", blanks count only right after a leading "%".
      if (TrimSpaceTab(s.substr(0, i)) != u"%") break;
      ++count;
    } else {
      if (digitSeen) break;
      return 0;
    }
  }
  // A lone "%" at the end of a line gets here with count 1 and is a number token.
  PushType(kPbscTypeNumber);
  return int64_t(count);
}

int64_t PbscScanner::ScanTwoCharOperator(StrView s) {
  Expect(!s.empty(), contract::ScanTwoCharOperator521);
  int64_t result = 0;
  // Only "<" or ">" followed by "<", "=" or ">" makes one token, so "=<" stays two.
  if (s.size() >= 2 && (s[0] == u'<' || s[0] == u'>') &&
      (s[1] == u'<' || s[1] == u'=' || s[1] == u'>')) {
    PushType(kPbscTypeOther);
    result = 2;
  }
  Expect(result == 2 || result == 0, contract::ScanTwoCharOperator538);
  return result;
}

// ScanNumber uses this to test whether the text before a blank is the bare "$" or "%" prefix.
Str PbscScanner::TrimSpaceTab(StrView s) {
  size_t b = 0, e = s.size();
  while (b < e && IsSpaceTab(s[b])) ++b;
  while (e > b && IsSpaceTab(s[e - 1])) --e;
  Str result(s.substr(b, e - b));
  if (!result.empty()) {
    Expect(result.front() != u' ' && result.front() != u'\t', contract::TrimSpaceTab250);
    Expect(result.back() != u' ' && result.back() != u'\t', contract::TrimSpaceTab251);
  }
  return result;
}

}  // namespace qblx
