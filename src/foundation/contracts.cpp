/*
 * Builds the text of a failed contract check and shows it in a box, and sends errors in the user's
 * code to the run's observer or, when it does not take them, to an error box. The token overload
 * turns a token index into a column first.
 */
#include "foundation/contracts.h"

#include "foundation/run_context.h"
#include "foundation/source_walk.h"
#include "platform/platform.h"

namespace qblx {

Str ContractMessage(const Contract& contract) {
  return Str(contract.description) + u": Line " + NumberText(contract.check) +
         u": Contract violated " + contract.expression + u" is false";
}

void ContractFailed(Platform& platform, const Contract& contract) {
  platform.MessageBox(kContractTitle, ContractMessage(contract), BoxIcon::None, BoxButtons::Ok);
}

void ReportTranslationError(Platform& platform, StrView message) {
  platform.MessageBox(kTranslationErrorTitle, message, BoxIcon::Error, BoxButtons::Ok);
}

void ReportTranslationError(RunContext& ctx, StrView message, size_t lineIndex,
                            ptrdiff_t tokenIndex) {
  // The column of the token: the lengths of the tokens before it, plus one.
  int64_t column = 1;
  const TokenList& tokens = ctx.LineTokens;
  // A negative index gives column 1. An index past the end counts every token. For tokens "If", "
  // ", "x", index 2 gives 1+2+1 = 4.
  for (ptrdiff_t i = 0; i < tokenIndex && size_t(i) < tokens.size(); ++i)
    column += int64_t(tokens[size_t(i)].Text.size());
  ReportTranslationErrorAt(ctx, message, lineIndex, column);
}

void ReportTranslationErrorAt(RunContext& ctx, StrView message, size_t lineIndex,
                              int64_t column) {
  // A true result means the observer took the error, so no box is shown.
  if (ctx.observer && ctx.observer->TranslationError(ctx, int64_t(lineIndex), column, message))
    return;
  ReportTranslationError(ctx.platform, message);
}

}  // namespace qblx
