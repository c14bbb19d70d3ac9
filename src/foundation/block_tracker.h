// The blocks a walk over a file's lines is inside: Class ... EndClass, a
// Procedure or Method body, With ... EndWith and Macro ... EndMacro. A pass
// feeds every token of the lines it reads to Update and asks the tracker
// where it stands instead of following the block words itself.
//
// The words count wherever they stand in a line, ":" or not; a pass that
// skips lines without block words keeps the state as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/line_store.h"
#include "text/text.h"

namespace qblx {

// The block word a token was.
enum class BlockWord : uint8_t {
  kNone,
  kClass,
  kEndClass,
  kBody,     // Procedure or Method
  kEndBody,  // EndProcedure or EndMethod
  kWith,
  kEndWith,
  kMacro,
  kEndMacro,
};

struct BlockTracker {
  bool inClass = false;
  Str currentClass;                     // the word after "Class" ("" when none)
  bool inBody = false;                  // inside Procedure/Method ... EndProcedure/EndMethod
  int64_t bodyLine = 0, bodyToken = 0;  // where the body's keyword stands
  bool inMethod = false;                // inside Method ... EndMethod only
  bool withActive = false;
  Str withExpression;                   // the With statement's tokens, trimmed and joined
  bool onWithLine = false;              // on the With line, before a ":"
  bool inMacro = false;
  std::vector<Str> macroParameters;     // the names of the open macro's parameters

  // A "\" at the start of an expression takes the With expression in front.
  bool WithMode() const { return withActive && !onWithLine; }

  // To be called before the first token of each line.
  void StartLine() { onWithLine = false; }

  // Brings the state up to date with token `index` of `tokens`, which hold
  // line `lineIndex`, and tells which block word the token was. Every token
  // of a pass comes here: the few that can be block words go on to Enter.
  BlockWord Update(const TokenList& tokens, size_t index, size_t lineIndex) {
    const Token& token = tokens[index];
    if (token.Type != kPbscTypeIdentifier) {
      if (IsOther(token, u":")) onWithLine = false;
      return BlockWord::kNone;
    }
    if (!MayBeBlockWord(token.Text)) return BlockWord::kNone;
    return Enter(tokens, index, lineIndex);
  }

  // Whether `word` names a parameter of the macro whose body holds the token
  // at hand (ignoring case).
  bool IsMacroParameter(StrView word) const;

 private:
  // Every block word is 4 to 12 letters long, starts with c, e, m, p or w
  // and ends with d, e, h, o or s (letter case aside).
  static bool MayBeBlockWord(StrView word) {
    if (word.size() < 4 || word.size() > 12) return false;
    switch (word.front() | 0x20) {
      case u'c': case u'e': case u'm': case u'p': case u'w':
        break;
      default:
        return false;
    }
    switch (word.back() | 0x20) {
      case u'd': case u'e': case u'h': case u'o': case u's':
        return true;
      default:
        return false;
    }
  }
  BlockWord Enter(const TokenList& tokens, size_t index, size_t lineIndex);
  void ReadMacroParameters(const TokenList& tokens, size_t macroWord);
};

// The block word `word` is, ignoring case; kNone for any other word.
BlockWord ClassifyBlockWord(StrView word);

}  // namespace qblx
