// Strings as the running program sees them: sequences of UTF-16 characters.
// Values travel through the runtime as UTF-8 (converted as the tokenizer
// does, text/text.h); these helpers convert, compare and format numbers the
// way the built-in functions print them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qblx::pbrun {

std::u16string ToUnits(std::string_view text);
std::string FromUnits(std::u16string_view units);
// Characters in `text`.
size_t UnitCount(std::string_view text);

char16_t UpperUnit(char16_t c);
char16_t LowerUnit(char16_t c);
std::u16string Lower(std::u16string s);
std::u16string Upper(std::u16string s);

// -1, 0 or 1, character by character as the compiled program compares.
int CompareText(std::string_view a, std::string_view b, bool noCase = false);

// A float as Debug shows it: the fewest digits, up to 15 (7 of single
// precision when `single`), that read back as the same value, without an
// exponent, and with ".0" when it is whole.
std::string DebugFloat(double v, bool single);
// StrF and StrD: `decimals` places; below zero, ten places without the
// trailing zeros (and without the point when nothing is left after it).
std::string DecimalText(double v, int64_t decimals);
// The digits of an unsigned value in base 2 or 16, or in base 10.
std::string DigitsText(uint64_t v, int base);

// Val, ValD and ValF: the number at the start of the text.
int64_t ParseInteger(std::string_view text);
double ParseReal(std::string_view text);

}  // namespace qblx::pbrun
