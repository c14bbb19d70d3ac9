// Contract checks of the tokenizer and the error box for mistakes in the
// user's code. A failed contract is reported and the operation goes on.
#pragma once

#include <cstddef>

#include "text/text.h"

namespace qblx {

class Platform;
struct RunContext;

// One check: its fixed number, its description (often empty) and the
// condition as PureBasic source text, as the user sees them in the box.
struct Contract {
  int check;
  const char16_t* description;
  const char16_t* expression;
};

// The box "Contract violated": description + ": Line " + check +
// ": Contract violated " + expression + " is false", OK, no icon.
void ContractFailed(Platform& platform, const Contract& contract);
Str ContractMessage(const Contract& contract);

// The box "Quorbelix - Preprocessor - Error" with the error icon.
void ReportTranslationError(Platform& platform, StrView message);
// The same for an error found at token `tokenIndex` of ctx.LineTokens, which
// hold line `lineIndex` of ctx.SourceLines: handed with its place to the
// run's observer (ctx.observer) when it takes it, else shown in the box.
void ReportTranslationError(RunContext& ctx, StrView message, size_t lineIndex,
                            ptrdiff_t tokenIndex);
// The same for an error at one-based column `column` of line `lineIndex`.
void ReportTranslationErrorAt(RunContext& ctx, StrView message, size_t lineIndex,
                              int64_t column);

inline constexpr char16_t kContractTitle[] = u"Contract violated";
inline constexpr char16_t kTranslationErrorTitle[] = u"Quorbelix - Preprocessor - Error";

// Every check of the tokenizer, named after its operation and number.
namespace contract {
inline constexpr Contract CreateScanner680{680, u"couldn't create object", u"*obj <> 0"};
inline constexpr Contract LoadFile122{122, u"", u"*this <> 0"};
inline constexpr Contract LoadFile123{
    123, u"",
    u"Len(FileName) <> 0 And FileSize(FileName) <> -1 And FileSize(FileName) <> -2"};
inline constexpr Contract LoadFile154{154, u"", u"Result = #False Or Result = #True"};
inline constexpr Contract LoadString160{160, u"", u"*this <> 0"};
inline constexpr Contract LoadString161{161, u"", u"Len(FileAsString) <> 0"};
inline constexpr Contract LoadString171{171, u"", u"*this\\FileMaxLine >= *this\\FileLine"};
inline constexpr Contract SetLine177{177, u"", u"*this <> 0"};
inline constexpr Contract SetLine178{178, u"", u"Line <= *this\\FileMaxLine + 1"};
inline constexpr Contract HasMoreTokens194{194, u"", u"*this <> 0"};
inline constexpr Contract HasMoreTokens195{195, u"no file loaded", u"*this\\File"};
inline constexpr Contract NextToken591{591, u"", u"*this <> 0"};
inline constexpr Contract NextToken592{592, u"searching outside of file",
                                       u"*this\\FileLine <= *this\\FileMaxLine + 1"};
inline constexpr Contract GetLine630{630, u"", u"*this <> 0"};
inline constexpr Contract GetLine631{631, u"no string loaded", u"*this\\FileMaxLine > 0"};
inline constexpr Contract GetLine641{641, u"", u"Result > 0 And Result <= *this\\FileMaxLine"};
inline constexpr Contract GetType647{647, u"", u"*this <> 0"};
inline constexpr Contract GetType652{652, u"", u"Result >= 0 And Result < #PBSC_TypeEnumerationEnd"};
inline constexpr Contract Close658{658, u"", u"*this <> 0"};
inline constexpr Contract Close659{659, u"", u"Len(*this\\File) <> 0"};
inline constexpr Contract PushToken87{87, u"", u"*this <> 0 And Len(s) <> 0"};
inline constexpr Contract PushToken95{95, u"", u"*this\\LastToken = s"};
inline constexpr Contract PushType101{101, u"", u"Type >= -1 And Type < #PBSC_TypeEnumerationEnd"};
inline constexpr Contract PushType102{102, u"", u"*this <> 0"};
inline constexpr Contract ReadNextLine210{210, u"", u"*this <> 0"};
inline constexpr Contract ReadNextLine211{211, u"no file loaded", u"*this\\File"};
inline constexpr Contract TrimSpaceTab227{227, u"", u"*this <> 0"};
inline constexpr Contract TrimSpaceTab250{250, u"l-trimming failed",
                                          u"PeekC(@Result) <> ' ' And PeekC(@Result) <> #TAB"};
inline constexpr Contract TrimSpaceTab251{
    251, u"r-trimming failed",
    u"PeekC(@Result + (Len(Result) - 1)*SizeOf(CHARACTER)) <> ' ' And "
    u"PeekC(@Result + (Len(Result) - 1)*SizeOf(CHARACTER)) <> #TAB"};
inline constexpr Contract ScanWord257{257, u"", u"*this <> 0"};
inline constexpr Contract ScanWord258{258, u"", u"Len(s) <> 0"};
inline constexpr Contract ScanQuoted374{374, u"", u"*this <> 0"};
inline constexpr Contract ScanQuoted375{375, u"", u"Len(s) <> 0"};
inline constexpr Contract ScanNumber424{424, u"", u"*this"};
inline constexpr Contract ScanNumber425{425, u"", u"Len(s) <> 0"};
inline constexpr Contract ScanTwoCharOperator520{520, u"", u"*this <> 0"};
inline constexpr Contract ScanTwoCharOperator521{521, u"", u"Len(s) <> 0"};
inline constexpr Contract ScanTwoCharOperator538{538, u"", u"Result = 2 Or Result = 0"};
inline constexpr Contract ScanToken544{544, u"", u"*this <> 0"};
inline constexpr Contract ScanToken545{545, u"", u"Len(s) <> 0"};
inline constexpr Contract ScanToken585{585, u"", u"RetVal > 0"};
}  // namespace contract

}  // namespace qblx
