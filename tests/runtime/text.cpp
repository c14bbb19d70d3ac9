/*
 * Converts string values between the runtime's UTF-8 and the UTF-16 units a program sees, maps
 * letter case for a fixed set of scripts, compares strings, and formats and parses numbers for the
 * built-in functions. CompareText uses the case mapping through Lower for case-free comparisons,
 * and it compares raw bytes only when that gives the same order as UTF-16. DebugFloat and
 * DecimalText both print through Printed and return SpecialText for NaN and infinities.
 * ParseInteger and ParseReal read only the number at the start of a text and ignore the rest. No
 * function keeps state between calls.
 */
#include "runtime/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "text/text.h"

namespace qblx::pbrun {

std::u16string ToUnits(std::string_view text) { return FromUtf8(text); }
std::string FromUnits(std::u16string_view units) { return ToUtf8(units); }

// ASCII text has one unit per byte, so converting is skipped. The first byte of 0x80 or above
// makes the whole text convert: "ü" is two bytes but one unit.
size_t UnitCount(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return ToUnits(s).size();
  return s.size();
}

// Letters with a case: ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic.
char16_t UpperUnit(char16_t c) {
  if (c < 0x80) return c >= 'a' && c <= 'z' ? char16_t(c - 32) : c;
  // Latin-1 small letters lie 0x20 above their capitals. 0xF7 sits among them but has no case.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return char16_t(c - 0x20);
  // ÿ's capital lies outside Latin-1, at U+0178.
  if (c == 0xFF) return 0x178;
  // In these ranges capitals are even and small letters odd, so clearing the low bit gives the
  // capital: 0x101 becomes 0x100.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return char16_t(c & ~1u);
  // Here pairs start on an odd code, so an even unit is small and steps down one: 0x13A becomes
  // 0x139.
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c % 2 == 0 ? char16_t(c - 1) : c;
  // Final sigma 0x3C2 has the same capital as σ, 0x3A3.
  if (c >= 0x3B1 && c <= 0x3C9) return c == 0x3C2 ? char16_t(0x3A3) : char16_t(c - 0x20);
  if (c >= 0x430 && c <= 0x44F) return char16_t(c - 0x20);
  // 0x450..0x45F map to 0x400..0x40F, 0x50 below.
  if (c >= 0x450 && c <= 0x45F) return char16_t(c - 0x50);
  return c;
}

char16_t LowerUnit(char16_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c;
  // 0xD7 lies among the Latin-1 capitals but has no case.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return char16_t(c + 0x20);
  if (c == 0x178) return 0xFF;
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return char16_t(c | 1u);
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c % 2 == 1 ? char16_t(c + 1) : c;
  // 0x3A2 is skipped so that nothing lowers onto final sigma 0x3C2.
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return char16_t(c + 0x20);
  if (c >= 0x410 && c <= 0x42F) return char16_t(c + 0x20);
  if (c >= 0x400 && c <= 0x40F) return char16_t(c + 0x50);
  return c;
}

std::u16string Lower(std::u16string s) {
  for (char16_t& c : s) c = LowerUnit(c);
  return s;
}
std::u16string Upper(std::u16string s) {
  for (char16_t& c : s) c = UpperUnit(c);
  return s;
}

// Only the sign of the difference is returned. With noCase, both sides are lowered and compared
// unit by unit.
int CompareText(std::string_view a, std::string_view b, bool noCase) {
  if (!noCase) {
    // UTF-8 orders as the characters do, except characters beyond U+FFFF,
    // which come before U+E000..U+FFFF as UTF-16.
    bool plain = true;
    for (std::string_view s : {a, b})
      for (char c : s)
        if (static_cast<unsigned char>(c) >= 0xEE) plain = false;
    if (plain) {
      const int c = a.compare(b);
      return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
  }
  // Here surrogates (0xD800..0xDFFF) sort below U+E000, as UTF-16 orders them.
  std::u16string x = ToUnits(a), y = ToUnits(b);
  if (noCase) {
    x = Lower(std::move(x));
    y = Lower(std::move(y));
  }
  const int c = x.compare(y);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

namespace {

std::string Printed(const char* format, int precision, double v) {
  // The first call only measures. The buffer adds room for the terminator, and a negative count
  // gives an empty string.
  const int n = std::snprintf(nullptr, 0, format, precision, v);
  std::vector<char> buffer(size_t(n > 0 ? n : 0) + 1);
  std::snprintf(buffer.data(), buffer.size(), format, precision, v);
  return std::string(buffer.data());
}

std::string SpecialText(double v) {
  if (std::isnan(v)) return "NaN";
  return v > 0 ? "+Infinity" : "-Infinity";
}

}  // namespace

std::string DebugFloat(double v, bool single) {
  if (!std::isfinite(v)) return SpecialText(v);
  // -0.0 equals 0 too, so a sign is never shown for zero.
  if (v == 0) return "0.0";
  // The fewest significant digits that read back as the value, at most 15
  // (7 for a float): the last bits of a sum are not shown.
  std::string e;
  const int most = single ? 7 : 15;
  // Float 10.54 is 10.5399999619…; at four digits "1.054e+01" reads back as the same float, so
  // Debug shows 10.54. If no count matches, e keeps the widest form.
  for (int digits = 1; digits <= most; ++digits) {
    e = Printed("%.*e", digits - 1, v);
    const double back = std::strtod(e.c_str(), nullptr);
    if (single ? float(back) == float(v) : back == v) break;
  }
  const bool negative = e[0] == '-';
  const size_t mark = e.find('e');
  std::string digits;
  for (size_t k = negative ? 1 : 0; k < mark; ++k)
    if (e[k] != '.') digits += e[k];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int exponent = std::atoi(e.c_str() + mark + 1);
  std::string whole, fraction;
  // 1e20 gives digits "1" and exponent 20: whole is padded to 21 digits and fraction becomes "0".
  // 123.5e-20 gives "1235" at exponent -18, so seventeen zeros precede it after the point.
  if (exponent >= 0) {
    const size_t w = size_t(exponent) + 1;
    whole = digits.substr(0, std::min(w, digits.size()));
    if (whole.size() < w) whole.append(w - whole.size(), '0');
    if (digits.size() > w) fraction = digits.substr(w);
  } else {
    whole = "0";
    fraction = std::string(size_t(-exponent - 1), '0') + digits;
  }
  if (fraction.empty()) fraction = "0";
  return (negative ? "-" : "") + whole + "." + fraction;
}

std::string DecimalText(double v, int64_t decimals) {
  if (!std::isfinite(v)) return SpecialText(v);
  const bool trim = decimals < 0;
  // 1.0 / 3 gives "0.3333333333". Trimming then removes zeros, and the point when nothing follows
  // it.
  if (trim) decimals = 10;
  if (decimals > 30) decimals = 30;
  std::string s = Printed("%.*f", int(decimals), v);
  if (trim && s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  // -0.001 at two places prints "-0.00", and the sign is dropped.
  if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') s.erase(0, 1);  // no "-0"
  return s;
}

// The digit table limits base to 16 at most. Digits come least significant first and are reversed:
// 32 in base 2 gives "100000".
std::string DigitsText(uint64_t v, int base) {
  if (v == 0) return "0";
  std::string out;
  while (v) {
    out += "0123456789ABCDEF"[v % uint64_t(base)];
    v /= uint64_t(base);
  }
  return std::string(out.rbegin(), out.rend());
}

int64_t ParseInteger(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  int base = 10;
  if (i < s.size() && (s[i] == '$' || s[i] == '%')) base = s[i++] == '$' ? 16 : 2;
  uint64_t v = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    // 99 marks any non-digit, so it always ends the number. "12abc" stops at 'a' (10 ≥ 10) and
    // gives 12. "$10FFFFFFFF" gives 73014444031. Overflow wraps in uint64_t.
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99;
    if (d >= base) break;
    v = v * uint64_t(base) + uint64_t(d);
  }
  return int64_t(negative ? 0 - v : v);
}

double ParseReal(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  const size_t start = i;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  const std::string_view rest = s.substr(i);
  const bool negative = i > start && s[start] == '-';
  // The words are matched case-sensitively, right after an optional sign.
  if (rest.substr(0, 3) == "NaN") return std::nan("");
  if (rest.substr(0, 8) == "Infinity") return negative ? -HUGE_VAL : HUGE_VAL;
  const size_t digitsFrom = i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  }
  // Without a digit there is no number: ".", "-." and "x" give 0. "0x10" stops at 'x' and gives 0.
  if (i == digitsFrom || (i == digitsFrom + 1 && s[digitsFrom] == '.')) return 0;
  // An exponent counts only when a digit follows it, so "1e" reads as 1.
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
    if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
      while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
      i = j;
    }
  }
  // strtod sees only the scanned slice, so its own hex and "inf" forms never apply.
  return std::strtod(std::string(s.substr(start, i - start)).c_str(), nullptr);
}

}  // namespace qblx::pbrun
