/*
 * Classifies block keywords ignoring case and applies each to the BlockTracker state: Update
 * filters tokens cheaply and passes possible keywords to Enter. Class, With and Macro also read
 * tokens further along the same line, which are a name, an expression or a parameter list.
 */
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

BlockWord BlockTracker::Enter(const TokenList& tokens, size_t index, size_t lineIndex) {
  const Token& token = tokens[index];
  const BlockWord word = ClassifyBlockWord(token.Text);
  switch (word) {
    case BlockWord::kClass: {
      inClass = true;
      // The name is the next non-blank identifier; for a bare "Class" the search fails and the
      // name stays empty.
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
      // Every Procedure or Method overwrites these, so they mark the last body opened.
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
      // Until a ":" or the next StartLine, WithMode is false, so the With statement does not apply
      // to itself.
      onWithLine = true;
      withExpression.clear();
      // Joins the trimmed tokens up to the first ":" or comment: "With *This\pos : x = 1" gives
      // "*This\pos".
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
      ReadMacroParameters(tokens, index);
      break;
    case BlockWord::kEndMacro:
      inMacro = false;
      macroParameters.clear();
      break;
    case BlockWord::kNone:
      break;
  }
  return word;
}

void BlockTracker::ReadMacroParameters(const TokenList& tokens, size_t macroWord) {
  macroParameters.clear();
  // Macro Name(a, b = 1): the first word of each part of the list between
  // the parentheses after the name.
  const ptrdiff_t name = tokens.FindNonBlank(ptrdiff_t(macroWord), +1, kPbscTypeAny, 1);
  // Only a "(" right after the macro's name starts a parameter list; otherwise the list stays
  // empty.
  const ptrdiff_t open = name < 0 ? -1 : tokens.FindNonBlank(name, +1, kPbscTypeAny, 1);
  if (open < 0 || !IsOther(tokens[size_t(open)], u"(")) return;
  bool expectName = true;
  // The first identifier after "(" or after each "," is a name: "(a, b = 1)" gives a and b; the
  // first ")" or a comment ends the scan.
  for (size_t i = size_t(open) + 1; i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    if (IsOther(token, u")") || token.Type == kPbscTypeComment) return;
    if (IsOther(token, u",")) {
      expectName = true;
    } else if (expectName && token.Type == kPbscTypeIdentifier) {
      macroParameters.push_back(Str(token.Text));
      expectName = false;
    }
  }
}

bool BlockTracker::IsMacroParameter(StrView word) const {
  if (!inMacro) return false;
  for (const Str& parameter : macroParameters)
    if (SameText(parameter, word)) return true;
  return false;
}

}  // namespace qblx
