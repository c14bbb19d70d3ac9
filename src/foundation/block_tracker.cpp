#include "foundation/block_tracker.h"

namespace qblx {

BlockWord ClassifyBlockWord(StrView word) {
  if (word.empty()) return BlockWord::kNone;
  // Most words fail at their first letter.
  switch (LowerChar(word[0])) {
    case u'c':
      if (SameText(word, u"Class")) return BlockWord::kClass;
      break;
    case u'e':
      if (SameText(word, u"EndClass")) return BlockWord::kEndClass;
      if (SameText(word, u"EndProcedure") || SameText(word, u"EndMethod"))
        return BlockWord::kEndBody;
      if (SameText(word, u"EndWith")) return BlockWord::kEndWith;
      if (SameText(word, u"EndMacro")) return BlockWord::kEndMacro;
      break;
    case u'm':
      if (SameText(word, u"Method")) return BlockWord::kBody;
      if (SameText(word, u"Macro")) return BlockWord::kMacro;
      break;
    case u'p':
      if (SameText(word, u"Procedure")) return BlockWord::kBody;
      break;
    case u'w':
      if (SameText(word, u"With")) return BlockWord::kWith;
      break;
    default:
      break;
  }
  return BlockWord::kNone;
}

BlockWord BlockTracker::Update(const TokenList& tokens, size_t index, size_t lineIndex) {
  const Token& token = tokens[index];
  if (IsOther(token, u":")) onWithLine = false;
  if (token.Type != kPbscTypeIdentifier) return BlockWord::kNone;
  const BlockWord word = ClassifyBlockWord(token.Text);
  switch (word) {
    case BlockWord::kClass: {
      inClass = true;
      const ptrdiff_t next = tokens.FindNonBlank(ptrdiff_t(index), +1, kPbscTypeIdentifier, 1);
      currentClass = next < 0 ? Str() : Str(tokens[size_t(next)].Text);
      break;
    }
    case BlockWord::kEndClass:
      inClass = false;
      currentClass.clear();
      break;
    case BlockWord::kBody:
      inBody = true;
      bodyLine = int64_t(lineIndex);
      bodyToken = int64_t(index);
      if (SameText(token.Text, u"Method")) inMethod = true;
      break;
    case BlockWord::kEndBody:
      inBody = false;
      if (SameText(token.Text, u"EndMethod")) inMethod = false;
      break;
    case BlockWord::kWith:
      withActive = true;
      onWithLine = true;
      withExpression.clear();
      for (size_t i = index + 1; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (IsOther(t, u":") || t.Type == kPbscTypeComment) break;
        withExpression += TrimBlanks(t.Text);
      }
      break;
    case BlockWord::kEndWith:
      withActive = false;
      withExpression.clear();
      break;
    case BlockWord::kMacro:
      inMacro = true;
      break;
    case BlockWord::kEndMacro:
      inMacro = false;
      break;
    case BlockWord::kNone:
      break;
  }
  return word;
}

}  // namespace qblx
