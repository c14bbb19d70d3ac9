// PbscScanner: splits PureBasic source text into typed tokens, losslessly:
// every character of a line belongs to exactly one token, blanks included.
// Its eight methods form a method table in a fixed slot order; the history of
// the last three tokens decides context-dependent boundaries ("*" pointer or
// product, "#" constant, "%" binary number or modulo).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/contracts.h"
#include "text/text.h"

namespace qblx {

class Platform;

// Token types.
inline constexpr int64_t kPbscTypeOther = 0;
inline constexpr int64_t kPbscTypeIdentifier = 1;
inline constexpr int64_t kPbscTypeNumber = 2;
inline constexpr int64_t kPbscTypeString = 3;
inline constexpr int64_t kPbscTypeComment = 4;
inline constexpr int64_t kPbscTypeNewLine = 5;
inline constexpr int64_t kPbscTypeEnumerationEnd = 6;
inline constexpr int64_t kPbscTypeAny = 7;  // searches only; no token has it

// A character that continues a word: an ASCII letter or digit, "_" or "$".
// The one rule of what a name is, for everything that looks for names in a
// line's text.
bool IsWordChar(char16_t c);

// A token seen without a copy: its text (a part of the text scanned) and its
// type.
struct TokenView {
  StrView Text;
  int64_t Type = 0;
};

// The method table, in slot order 0 to 7.
class PbscScannerMethods {
 public:
  virtual bool LoadFile(StrView FileName) = 0;          // slot 0
  virtual void LoadString(StrView FileAsString) = 0;    // slot 1
  virtual void SetLine(int64_t Line) = 0;               // slot 2
  virtual bool HasMoreTokens() = 0;                     // slot 3
  virtual StrView NextToken() = 0;                      // slot 4
  virtual int64_t GetLine() = 0;                        // slot 5
  virtual int64_t GetType() = 0;                        // slot 6
  virtual void Close() = 0;                             // slot 7

 protected:
  ~PbscScannerMethods() = default;
};

class PbscScanner final : public PbscScannerMethods {
 public:
  explicit PbscScanner(Platform& platform) : platform_(platform) {}
  PbscScanner(const PbscScanner&) = delete;
  PbscScanner& operator=(const PbscScanner&) = delete;

  bool LoadFile(StrView FileName) override;
  void LoadString(StrView FileAsString) override;
  void SetLine(int64_t Line) override;
  bool HasMoreTokens() override;
  // The token is valid until the next call that loads or closes text.
  StrView NextToken() override;
  int64_t GetLine() override;
  int64_t GetType() override;
  void Close() override;

  // The tokens of `line`, a text without line feeds, exactly as LoadString
  // followed by NextToken/GetType until HasMoreTokens is false would give
  // them (the leading line feed left out), appended to `tokens` as views
  // into `line`. The text is not copied; the loaded text and reading
  // position stay as they were.
  void ScanLine(StrView line, std::vector<TokenView>& tokens);

  // Read access to the fields, for tests and diagnostics.
  const Str& File() const { return File_; }
  int64_t FileLine() const { return FileLine_; }
  int64_t FileMaxLine() const { return FileMaxLine_; }
  StrView LastToken() const { return LastToken_; }
  StrView PrevToken() const { return PrevToken_; }
  StrView PrevPrevToken() const { return PrevPrevToken_; }
  int64_t LastType() const { return LastType_; }
  int64_t PrevType() const { return PrevType_; }
  int64_t PrevPrevType() const { return PrevPrevType_; }

 private:
  void Expect(bool condition, const Contract& contract);
  void PushToken(StrView s);
  void PushType(int64_t Type);
  StrView ReadNextLine();
  int64_t ScanToken(StrView s);
  int64_t ScanWord(StrView s);
  int64_t ScanQuoted(StrView s);
  int64_t ScanNumber(StrView s);
  int64_t ScanTwoCharOperator(StrView s);
  Str TrimSpaceTab(StrView s);
  // Loading resets the position, the rest of the line and the types, and
  // pushes a line feed into the token history.
  void ResetForLoad();
  // Moves the views that point into File into storage of their own, before
  // File changes.
  void DetachFromFile();
  bool AcceptsConstantPrefix() const;
  bool AcceptsPointerPrefix() const;

  Platform& platform_;
  Str File_;
  int64_t FileLine_ = 0;
  int64_t FileMaxLine_ = 0;
  StrView LineRest_;
  int64_t SkipFirstNewLine_ = 0;
  int64_t TokenType_ = 0;
  StrView LastToken_, PrevToken_, PrevPrevToken_;
  int64_t LastType_ = 0, PrevType_ = 0, PrevPrevType_ = 0;

  // Where the field line FileLine starts in File, to read lines in order
  // without splitting File again.
  int64_t cachedLine_ = 0;
  size_t cachedOffset_ = 0;
  // Own storage for history entries and the line rest after File changed.
  Str detached_[2][4];
  int detachedSet_ = 0;
};

// Allocates a scanner; reports "couldn't create object" (check 680) and
// returns no object when the allocation fails.
std::unique_ptr<PbscScanner> CreateScanner(Platform& platform);

}  // namespace qblx
