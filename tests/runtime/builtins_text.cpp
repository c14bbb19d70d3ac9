// The string and number functions: strings counted in UTF-16 characters,
// numbers formatted as the built-in functions print them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "runtime/builtin_ids.h"
#include "runtime/text.h"

namespace qblx::pbrun {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The bytes a value keeps when handled as the type numbered `type`.
uint64_t Masked(uint64_t v, int64_t type) {
  // SortType maps the type number to a basic type. Bt::None keeps all 8 bytes. Widths of 8 or more
  // return v unmasked, because a 64-bit shift would not be defined. For a one-byte type, v = 0x1FF
  // gives 0xFF.
  const Bt bt = SortType(type);
  const size_t width = bt == Bt::None ? 8 : BasicSize(bt);
  return width >= 8 ? v : v & ((uint64_t(1) << (8 * width)) - 1);
}

// The result is a 0-based position in UTF-16 units, or npos. With noCase, lowered copies of both
// strings are searched, so the case of either side does not matter.
size_t Find(const std::u16string& s, const std::u16string& f, size_t from, bool noCase) {
  if (!noCase) return s.find(f, from);
  return Lower(s).find(Lower(f), from);
}

// ReplaceString and RemoveString: `count` below zero replaces every one.
std::u16string Replace(Machine& m, const std::u16string& s, const std::u16string& f, const std::u16string& r,
                       bool noCase, int64_t start, int64_t count) {
  // An empty search string returns the text unchanged. Without this return, the loop would match
  // the same position forever.
  if (f.empty()) return s;
  // start is 1-based. Anything below 1 means the first character, and a start past the end leaves
  // nothing to replace.
  if (start < 1) start = 1;
  if (size_t(start) > s.size()) return s;
  // Matches are located in hay, but the text copied into out is always taken from s at the same
  // positions, so unmatched parts keep their case.
  const std::u16string hay = noCase ? Lower(s) : s, needle = noCase ? Lower(f) : f;
  std::u16string out = s.substr(0, size_t(start - 1));
  size_t from = size_t(start - 1);
  // A negative count never reaches zero, so every match is replaced. For example, s = "aaa", f =
  // "a", r = "b", start 2, count 1: out begins "a", the match at 1 becomes "b", the count hits 0,
  // and the tail "a" gives "aba".
  for (size_t at = hay.find(needle, from); at != std::u16string::npos && count != 0;
       at = hay.find(needle, from)) {
    out.append(s, from, at - from);
    // Each replacement may lengthen the text: it stops at a string's limit.
    if (out.size() + r.size() > Machine::kMaxString) m.Fail("String too long.");
    out += r;
    // The search resumes after the whole match, so matches never overlap.
    from = at + f.size();
    if (count > 0) --count;
  }
  out.append(s, from, std::u16string::npos);
  return out;
}

// Whole repeats of c, which may be several units long, are stripped from the chosen ends. For s =
// "xyxyAxy" and c = "xy" on both sides, b moves to 4 and e to 5, giving "A". An empty c returns s
// so the loops cannot stall.
std::u16string Trimmed(const std::u16string& s, const std::u16string& c, bool left, bool right) {
  size_t b = 0, e = s.size();
  if (c.empty()) return s;
  if (left)
    while (b + c.size() <= e && s.compare(b, c.size(), c) == 0) b += c.size();
  if (right)
    while (e >= b + c.size() && s.compare(e - c.size(), c.size(), c) == 0) e -= c.size();
  return s.substr(b, e - b);
}

std::string Escaped(const std::string& text, int64_t mode) {
  const std::u16string s = ToUnits(text);
  std::u16string out;
  // Appends an ASCII escape sequence one unit at a time.
  auto put = [&](const char* t) {
    for (; *t; ++t) out += char16_t(*t);
  };
  for (char16_t c : s) {
    if (mode == kEscapeXml) {
      switch (c) {
        case '&': put("&amp;"); break;
        case '<': put("&lt;"); break;
        case '>': put("&gt;"); break;
        case '"': put("&quot;"); break;
        case '\'': put("&apos;"); break;
        default: out += c;
      }
      // XML mode must not fall into the backslash table below.
      continue;
    }
    switch (c) {
      case '\a': put(mode == kEscapeJson ? "\\u0007" : "\\a"); break;
      case '\b': put("\\b"); break;
      case '\f': put("\\f"); break;
      case '\n': put("\\n"); break;
      case '\r': put("\\r"); break;
      case '\t': put("\\t"); break;
      case '\v': put(mode == kEscapeJson ? "\\u000B" : "\\v"); break;
      case '"': put("\\\""); break;
      case '\\': put("\\\\"); break;
      default:
        if (mode == kEscapeJson && c < 0x20) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\u%04X", unsigned(c));
          put(hex);
        } else {
          out += c;
        }
    }
  }
  return FromUnits(out);
}

// Undoes Escaped. In XML mode each position tries the five entities, and an unknown entity is
// copied as it stands.
std::string Unescaped(const std::string& text, int64_t mode) {
  const std::u16string s = ToUnits(text);
  std::u16string out;
  for (size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (mode == kEscapeXml) {
      static const std::pair<const char*, char16_t> kEntities[] = {
          {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
      bool done = false;
      for (const auto& [name, value] : kEntities) {
        const size_t n = std::strlen(name);
        if (s.compare(i, n, ToUnits(name)) == 0) {
          out += value;
          // n - 1 because the for loop adds the last 1, leaving i just past the entity.
          i += n - 1;
          done = true;
          break;
        }
      }
      if (!done) out += c;
      continue;
    }
    // A backslash that ends the text is kept as it is.
    if (c != '\\' || i + 1 >= s.size()) {
      out += c;
      continue;
    }
    const char16_t e = s[++i];
    switch (e) {
      case 'a': out += u'\a'; break;
      case 'b': out += u'\b'; break;
      case 'f': out += u'\f'; break;
      case 'n': out += u'\n'; break;
      case 'r': out += u'\r'; break;
      case 't': out += u'\t'; break;
      case 'v': out += u'\v'; break;
      case '"': out += u'"'; break;
      case '\\': out += u'\\'; break;
      case '/': out += u'/'; break;
      case 'u':
        if (mode == kEscapeJson && i + 4 < s.size()) {
          out += char16_t(ParseInteger("$" + FromUnits(s.substr(i + 1, 4))));
          i += 4;
          break;
        }
        [[fallthrough]];
      // Any other escape keeps both characters, so "\q" stays "\q".
      default:
        out += u'\\';
        out += e;
    }
  }
  return FromUnits(out);
}

// Infinities and NaN are printed by DecimalText unchanged. Otherwise the absolute value is printed
// with at least zero decimals, and its whole digits are grouped in threes from the right. For
// fixed = "1234567.89", a separator goes before k = 1 and k = 4, giving "1,234,567.89", and a
// negative v then gives "-1,234,567.89".
std::string NumberFormat(double v, int64_t decimals, const std::string& point, const std::string& separator) {
  if (!std::isfinite(v)) return DecimalText(v, -1);
  std::string fixed = DecimalText(std::fabs(v), std::max<int64_t>(decimals, 0));
  const size_t dot = fixed.find('.');
  const std::string whole = fixed.substr(0, dot);
  std::string out;
  for (size_t k = 0; k < whole.size(); ++k) {
    if (k > 0 && (whole.size() - k) % 3 == 0) out += separator;
    out += whole[k];
  }
  if (dot != std::string::npos) out += point + fixed.substr(dot + 1);
  // A value whose printed digits are all zero, such as "0.00", gets no minus sign.
  const bool zero = fixed.find_first_not_of("0.") == std::string::npos;
  return (v < 0 && !zero ? "-" : "") + out;
}

// Text in memory at `p` in the format of `flags` (#PB_Unicode by default).
std::u16string ReadText(Machine& m, uint64_t p, int64_t length, int64_t flags) {
  // The low byte of flags selects the encoding. In UTF-8 with kByteLength, length counts bytes.
  // Otherwise it counts UTF-16 units. A negative length reads up to the zero byte.
  const int64_t format = flags & 0xFF;
  if (format == kFormatUtf8) {
    std::string bytes;
    const bool byLength = (flags & kByteLength) != 0;
    std::u16string units;
    for (uint64_t k = 0;; ++k) {
      if (byLength && length >= 0 && int64_t(k) >= length) break;
      const uint8_t c = *m.At(p + k, 1);
      if (c == 0) break;
      bytes += char(c);
      // Only at a byte that is not a continuation byte (not 10xxxxxx) are the units decoded so far
      // counted. With length 1 and bytes C3 A9 'x', the 'x' finds "é" already complete, so 'x' is
      // dropped and "é" is returned.
      if (!byLength && length >= 0 && (c & 0xC0) != 0x80) {
        // A new character starts: stop when `length` are complete.
        if (int64_t(ToUnits(bytes.substr(0, bytes.size() - 1)).size()) >= length) {
          bytes.pop_back();
          break;
        }
      }
    }
    return ToUnits(bytes);
  }
  // Each byte becomes one unit, and length counts bytes.
  if (format == 2) {  // #PB_Ascii: one byte a character
    std::u16string out;
    for (uint64_t k = 0; length < 0 || int64_t(k) < length; ++k) {
      const uint8_t c = *m.At(p + k, 1);
      if (c == 0) break;
      out += char16_t(c);
    }
    return out;
  }
  // Any other format is read as UTF-16 by the machine.
  return m.ReadUnits(p, length);
}

// Writes `s` at `p`; the bytes written, the terminating zero left out.
int64_t WriteText(Machine& m, uint64_t p, std::u16string s, int64_t length, int64_t flags) {
  // The text is cut to length units before encoding. UTF-16 is written low byte first. ASCII turns
  // units above 255 into '?'. Writing "ab" as UTF-16 with its terminator stores 6 bytes and
  // returns 4.
  if (length >= 0 && size_t(length) < s.size()) s.resize(size_t(length));
  const int64_t format = flags & 0xFF;
  std::string bytes;
  if (format == kFormatUtf8) {
    bytes = FromUnits(s);
    if (!(flags & kNoZero)) bytes += '\0';
  } else if (format == 2) {
    for (char16_t c : s) bytes += char(c < 256 ? c : '?');
    if (!(flags & kNoZero)) bytes += '\0';
  } else {
    for (char16_t c : s) {
      bytes += char(c & 0xFF);
      bytes += char(c >> 8);
    }
    if (!(flags & kNoZero)) bytes.append(2, '\0');
  }
  if (!bytes.empty()) std::memcpy(m.At(p, bytes.size()), bytes.data(), bytes.size());
  const size_t zero = (flags & kNoZero) ? 0 : format == kFormatUtf8 || format == 2 ? 1 : 2;
  return int64_t(bytes.size() - zero);
}

uint64_t Buffer(Machine& m, const std::string& bytes) {
  // The block is one byte larger than the bytes copied. That last byte is not written here.
  const uint64_t p = m.NewBlock(bytes.size() + 1);
  if (!bytes.empty()) std::memcpy(m.At(p, bytes.size()), bytes.data(), bytes.size());
  return p;
}

// A float result of a function of floats keeps their precision: single
// when every float argument is single, double when one is double or none is
// a float.
double Precision(Args& a, double v) {
  // Returns v untouched as soon as a double float argument appears. When at least one argument is
  // single and none is double, v is rounded through float, so Sqr of a single 2.0 gives
  // float(1.41421356...).
  bool single = false;
  for (Expr* e : a.a) {
    if (e->et == Et::Float && !IsSingle(*e)) return v;
    if (e->et == Et::Float) single = true;
  }
  return single ? double(float(v)) : v;
}

}  // namespace

bool SingleBuiltin(const BuiltinCall& call) {
  // ValF and PeekF are always single, and ValD, PeekD, Infinity and NaN are always double. Other
  // float calls follow the same rule as Precision.
  switch (call.id) {
    case kValF:
    case kPeekF:
      return true;
    case kValD:
    case kPeekD:
    case kInfinity:
    case kNaN:
      return false;
  }
  if (call.et != Et::Float) return false;
  bool single = false;
  for (const Expr* e : call.args) {
    if (e->et == Et::Float && !IsSingle(*e)) return false;
    if (e->et == Et::Float) single = true;
  }
  return single;
}

// Returns false for ids handled elsewhere, and out is set only when true is returned.
bool TextInteger(int id, Args& a, int64_t& out) {
  Machine& m = a.m;
  switch (id) {
    case kVal: out = ParseInteger(a.S(0)); return true;
    case kLen: out = int64_t(UnitCount(a.S(0))); return true;
    case kAsc: {
      const std::u16string s = ToUnits(a.S(0));
      // This is the first UTF-16 unit, or 0 for an empty string.
      out = s.empty() ? 0 : s[0];
      return true;
    }
    case kFindString: {
      const std::u16string s = ToUnits(a.S(0)), f = ToUnits(a.S(1));
      int64_t start = a.I(2, 1);
      const bool noCase = (a.I(3, 0) & kNoCase) != 0;
      if (start < 1) start = 1;
      out = 0;
      // The result is 1-based, with 0 for no match, an empty search string or a start past the
      // end. FindString("abcabc", "c", 4) searches from index 3, finds 5 and returns 6.
      if (f.empty() || size_t(start) > s.size()) return true;
      const size_t at = Find(s, f, size_t(start - 1), noCase);
      out = at == std::u16string::npos ? 0 : int64_t(at + 1);
      return true;
    }
    case kCountString: {
      const std::u16string s = ToUnits(a.S(0)), f = ToUnits(a.S(1));
      out = 0;
      if (f.empty()) return true;
      // Case-sensitive and non-overlapping: "aa" in "aaaa" counts 2, and an empty search string
      // counts 0.
      for (size_t at = s.find(f); at != std::u16string::npos; at = s.find(f, at + f.size())) ++out;
      return true;
    }
    case kStringByteLength: {
      const std::string s = a.S(0);
      const int64_t format = a.I(1, 4);
      // UTF-8 counts the encoded bytes, the ASCII format one byte a unit, and anything else two
      // bytes a unit. None of them counts a terminator.
      if (format == kFormatUtf8) out = int64_t(FromUnits(ToUnits(s)).size());
      else if (format == 2) out = int64_t(UnitCount(s));
      else out = 2 * int64_t(UnitCount(s));
      return true;
    }
    case kInt:
    case kIntQ: {
      const double v = a.D(0);
      // Clamping to about ±9.2e18 keeps the conversion to int64 in range. Infinities and NaN give
      // 0, and truncation sends -2.7 to -2.
      out = std::isfinite(v) ? int64_t(std::trunc(std::fmax(std::fmin(v, 9.2e18), -9.2e18))) : 0;
      return true;
    }
    case kSign: {
      const double v = a.D(0);
      // NaN fails both comparisons and gives 0.
      out = v > 0 ? 1 : v < 0 ? -1 : 0;
      return true;
    }
    case kRandom: {
      // A fixed sequence, so that runs repeat.
      const int64_t hi = a.I(0), lo = a.I(1, 0);
      uint64_t& seed = m.randomSeed;
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      const int64_t span = hi - lo + 1;
      out = span <= 0 ? lo : lo + int64_t((seed >> 33) % uint64_t(span));
      return true;
    }
    // Setting the state makes the Random calls that follow repeat.
    case kRandomSeed: m.randomSeed = uint64_t(a.I(0)); out = 0; return true;
    // Elapsed counts executed machine steps, not time.
    case kElapsed: out = int64_t(m.steps); return true;
    // Length -1 writes the whole string, and the returned count leaves out the terminator.
    case kPokeS: out = WriteText(m, uint64_t(a.I(0)), ToUnits(a.S(1)), a.I(2, -1), a.I(3, 4)); return true;
    case kMemoryStringLength: {
      const int64_t flags = a.I(1, 4);
      const std::u16string s = ReadText(m, uint64_t(a.I(0)), -1, flags);
      // Only UTF-8 with kByteLength counts bytes. Every other case counts UTF-16 units.
      out = (flags & 0xFF) == kFormatUtf8 && (flags & kByteLength) ? int64_t(FromUnits(s).size())
                                                                   : int64_t(s.size());
      return true;
    }
    case kCompareMemoryString: {
      const int64_t mode = a.I(2, 0), length = a.I(3, -1), flags = a.I(4, 4);
      std::u16string x = ReadText(m, uint64_t(a.I(0)), length, flags);
      std::u16string y = ReadText(m, uint64_t(a.I(1)), length, flags);
      if (mode != 0) {
        x = Lower(std::move(x));
        y = Lower(std::move(y));
      }
      // Units are compared by value, and the result is reduced to -1, 0 or 1.
      const int c = x.compare(y);
      out = c < 0 ? -1 : c > 0 ? 1 : 0;
      return true;
    }
    case kCopyMemoryString: {
      // The text goes to *Destination (the variable at the second argument),
      // or after the text copied before; the variable then points at its end.
      const std::u16string s =
          a.a[0]->et == Et::Str ? ToUnits(a.S(0)) : m.ReadUnits(uint64_t(a.I(0)), -1);
      // The cursor lives on the Machine across calls. Each call reloads it from the saved
      // variable, so the program's own changes to that variable are seen.
      if (a.Has(1)) {
        m.stringCursorVar = uint64_t(a.I(1));
        m.stringCursor = uint64_t(m.LoadI(m.stringCursorVar, Bt::I));
      } else if (m.stringCursorVar) {
        m.stringCursor = uint64_t(m.LoadI(m.stringCursorVar, Bt::I));
      }
      if (m.stringCursor == 0) m.Fail("CopyMemoryString: no destination given.");
      WriteText(m, m.stringCursor, s, -1, 4);
      // The terminator is written, but the cursor stops on it, so the next copy overwrites it.
      // Copying "ab" at 1000 writes 6 bytes and leaves the cursor at 1004.
      m.stringCursor += 2 * s.size();
      if (m.stringCursorVar) m.StoreI(m.stringCursorVar, Bt::I, int64_t(m.stringCursor));
      out = int64_t(m.stringCursor);
      return true;
    }
    case kAscii: {
      std::string bytes;
      // Units above 255 become '?', and the result is the address of a new block.
      for (char16_t c : ToUnits(a.S(0))) bytes += char(c < 256 ? c : '?');
      out = int64_t(Buffer(m, bytes));
      return true;
    }
    case kUTF8: out = int64_t(Buffer(m, FromUnits(ToUnits(a.S(0))))); return true;
  }
  return false;
}

bool TextReal(int id, Args& a, double& out) {
  switch (id) {
    // The parsed value is rounded through float, so ValF keeps single precision.
    case kValF: out = double(float(ParseReal(a.S(0)))); return true;
    case kValD: out = ParseReal(a.S(0)); return true;
    case kInfinity: out = HUGE_VAL; return true;
    case kNaN: out = std::nan(""); return true;
    case kRound: {
      const double v = a.D(0);
      const int64_t mode = a.I(1);
      // Mode 0 rounds down, mode 1 up, and any other mode to nearest with halves away from zero:
      // 2.5 gives 3 and -2.5 gives -3.
      out = mode == 0 ? std::floor(v) : mode == 1 ? std::ceil(v) : std::round(v);
      return true;
    }
    case kIsInfinity: out = std::isinf(a.D(0)) ? 1 : 0; return true;
    case kIsNaN: out = std::isnan(a.D(0)) ? 1 : 0; return true;
  }
  // Every function below passes through Precision, so single arguments give single results.
  double v;
  switch (id) {
    case kAbs: v = std::fabs(a.D(0)); break;
    case kSqr: v = std::sqrt(a.D(0)); break;
    case kPow: v = std::pow(a.D(0), a.D(1)); break;
    case kMod: v = std::fmod(a.D(0), a.D(1)); break;
    case kACos: v = std::acos(a.D(0)); break;
    case kACosH: v = std::acosh(a.D(0)); break;
    case kASin: v = std::asin(a.D(0)); break;
    case kASinH: v = std::asinh(a.D(0)); break;
    case kATan: v = std::atan(a.D(0)); break;
    case kATan2: {
      // The first argument is taken as x and the second as y, and they are passed to atan2 as (y,
      // x).
      const double x = a.D(0), y = a.D(1);
      v = std::atan2(y, x);
      break;
    }
    case kATanH: v = std::atanh(a.D(0)); break;
    case kCos: v = std::cos(a.D(0)); break;
    case kCosH: v = std::cosh(a.D(0)); break;
    case kDegree: v = a.D(0) * 180.0 / kPi; break;
    case kExp: v = std::exp(a.D(0)); break;
    case kLog: v = std::log(a.D(0)); break;
    case kLog10: v = std::log10(a.D(0)); break;
    case kRadian: v = a.D(0) * kPi / 180.0; break;
    case kSin: v = std::sin(a.D(0)); break;
    case kSinH: v = std::sinh(a.D(0)); break;
    case kTan: v = std::tan(a.D(0)); break;
    case kTanH: v = std::tanh(a.D(0)); break;
    default: return false;
  }
  out = Precision(a, v);
  return true;
}

bool TextString(int id, Args& a, std::string& out) {
  Machine& m = a.m;
  switch (id) {
    case kStr: {
      // Str takes a quad: a float is rounded to it first.
      out = std::to_string(a.I(0));
      return true;
    }
    case kStrF:
    case kStrD: {
      const double v = a.D(0);
      // StrF rounds to float before printing. Decimals default to -1, which is handed to
      // DecimalText.
      out = DecimalText(id == kStrF ? double(float(v)) : v, a.I(1, -1));
      return true;
    }
    // The value is masked to the width of the type given (default 8). Hex(-1) with a one-byte type
    // prints the digits of 0xFF.
    case kStrU: out = std::to_string(Masked(uint64_t(a.I(0)), a.I(1, 8))); return true;
    case kHex: out = DigitsText(Masked(uint64_t(a.I(0)), a.I(1, 8)), 16); return true;
    case kBin: out = DigitsText(Masked(uint64_t(a.I(0)), a.I(1, 8)), 2); return true;
    case kFormatNumber: out = NumberFormat(a.D(0), a.I(1, 2), a.S(2, "."), a.S(3, ",")); return true;
    case kLeft: {
      const std::u16string s = ToUnits(a.S(0));
      const int64_t k = a.I(1);
      // substr clamps a count longer than the text, so Left returns the whole string.
      out = k <= 0 ? std::string() : FromUnits(s.substr(0, size_t(k)));
      return true;
    }
    case kRight: {
      const std::u16string s = ToUnits(a.S(0));
      const int64_t k = a.I(1);
      out = k <= 0 ? std::string() : size_t(k) >= s.size() ? FromUnits(s) : FromUnits(s.substr(s.size() - size_t(k)));
      return true;
    }
    case kMid: {
      const std::u16string s = ToUnits(a.S(0));
      int64_t start = a.I(1);
      // Without a length the rest of the text is taken, and a negative length gives an empty
      // result. Mid("hello", 2, 3) gives "ell".
      const int64_t length = a.Has(2) ? std::max<int64_t>(a.I(2), 0) : -1;
      if (start < 1) start = 1;
      out = size_t(start) > s.size() ? std::string()
            : FromUnits(length < 0 ? s.substr(size_t(start - 1)) : s.substr(size_t(start - 1), size_t(length)));
      return true;
    }
    case kUCase: out = FromUnits(Upper(ToUnits(a.S(0)))); return true;
    case kLCase: out = FromUnits(Lower(ToUnits(a.S(0)))); return true;
    case kTrim:
    case kLTrim:
    case kRTrim:
      // Trim strips both ends, LTrim only the left and RTrim only the right. The characters
      // removed default to a single space.
      out = FromUnits(Trimmed(ToUnits(a.S(0)), ToUnits(a.S(1, " ")), id != kRTrim, id != kLTrim));
      return true;
    case kReplaceString:
    case kRemoveString: {
      const bool replace = id == kReplaceString;
      const size_t o = replace ? 1 : 0;  // options follow the replacement
      const std::u16string s = ToUnits(a.S(0)), f = ToUnits(a.S(1));
      const std::u16string r = replace ? ToUnits(a.S(2)) : std::u16string();
      // Options follow the search string for RemoveString and the replacement for ReplaceString.
      // start defaults to 1, and a missing count means every match.
      const int64_t mode = a.I(2 + o, 0);
      const std::u16string result =
          Replace(m, s, f, r, (mode & kNoCase) != 0, a.I(3 + o, 1), a.Has(4 + o) ? a.I(4 + o) : -1);
      out = FromUnits(result);
      if (replace && (mode & kInPlace)) {
        // The string itself changes; the replacement keeps its length.
        if (f.size() != r.size()) m.Fail("ReplaceString: in place, both strings must have the same length.");
        if (!a.a[0]->IsPlace()) m.Fail("ReplaceString: in place needs a string variable.");
        Place* p = static_cast<Place*>(a.a[0]);
        // The result is stored back into the first argument's variable as well as being returned.
        m.StoreS(p->Addr(m), out);
      }
      return true;
    }
    case kSpace: {
      const int64_t k = a.I(0);
      // Lengths above 2^24 fail, and negative lengths give an empty string.
      if (k > (int64_t(1) << 24)) m.Fail("String too long.");
      out = std::string(size_t(std::max<int64_t>(k, 0)), ' ');
      return true;
    }
    case kChr: {
      const int64_t c = a.I(0);
      // Zero, the surrogate range and values above 0xFFFF give an empty string, so the result is
      // always one unit or nothing.
      const bool valid = (c > 0 && c < 0xD800) || (c >= 0xE000 && c <= 0xFFFF);
      out = valid ? FromUnits(std::u16string(1, char16_t(c))) : std::string();
      return true;
    }
    case kStringField: {
      // Works on the std::string bytes directly, with a 1-based index. StringField("a,b,c", 2,
      // ",") skips one separator and returns "b". An index past the last field gives an empty
      // string.
      const std::string s = a.S(0), sep = a.S(2);
      int64_t index = a.I(1);
      out.clear();
      if (index < 1) return true;
      if (sep.empty()) {
        if (index == 1) out = s;
        return true;
      }
      size_t from = 0;
      while (--index > 0) {
        const size_t at = s.find(sep, from);
        if (at == std::string::npos) return true;
        from = at + sep.size();
      }
      const size_t end = s.find(sep, from);
      out = s.substr(from, end == std::string::npos ? std::string::npos : end - from);
      return true;
    }
    case kInsertString: {
      std::u16string s = ToUnits(a.S(0));
      const std::u16string ins = ToUnits(a.S(1));
      int64_t at = a.I(2);
      if (at < 1) at = 1;
      // The position is clamped to 1..length+1, so a large position appends.
      if (size_t(at) > s.size() + 1) at = int64_t(s.size()) + 1;
      s.insert(size_t(at - 1), ins);
      out = FromUnits(s);
      return true;
    }
    case kReverseString: {
      std::u16string s = ToUnits(a.S(0));
      // Reversal is done unit by unit.
      std::reverse(s.begin(), s.end());
      out = FromUnits(s);
      return true;
    }
    case kLSet:
    case kRSet: {
      const std::u16string s = ToUnits(a.S(0));
      // A negative width counts as 0. The fill is the first unit of the third argument, or a
      // space. LSet("ab", 4, "*") gives "ab**" and RSet gives "**ab".
      const int64_t width = std::max<int64_t>(a.I(1), 0);
      if (width > (int64_t(1) << 24)) m.Fail("String too long.");
      const std::u16string fill = ToUnits(a.S(2, " "));
      const char16_t c = fill.empty() ? u' ' : fill[0];
      // A longer string keeps its first characters, on either side.
      if (s.size() >= size_t(width)) out = FromUnits(s.substr(0, size_t(width)));
      else if (id == kLSet) out = FromUnits(s + std::u16string(size_t(width) - s.size(), c));
      else out = FromUnits(std::u16string(size_t(width) - s.size(), c) + s);
      return true;
    }
    case kEscapeString: out = Escaped(a.S(0), a.I(1, 0)); return true;
    case kUnescapeString: out = Unescaped(a.S(0), a.I(1, 0)); return true;
    // By default length -1 reads up to the terminator, with flags 4.
    case kPeekS: out = FromUnits(ReadText(m, uint64_t(a.I(0)), a.I(1, -1), a.I(2, 4))); return true;
  }
  return false;
}

}  // namespace qblx::pbrun
