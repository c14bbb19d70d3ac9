/*
 * Implements the UTF-16 text helpers: case folding one code unit at a time, case-blind comparison
 * and search built on LowerChar, trimming and dropping, an edit distance, Base64 packed into code
 * units, and conversions between Str and UTF-8 or Windows-1252 bytes. Comparisons and searches
 * fold both sides unit by unit instead of building lowered copies; only Lower and EditDistance
 * make copies. The UTF-8 pair sends each invalid byte to a unit in 0xDC80..0xDCFF and back, and
 * the Windows-1252 pair shares kCp1252High, so each pair is the inverse of the other. With SSE2,
 * FindChar and FromCp1252 work on 16-byte blocks and a scalar loop finishes the rest.
 */
#include "text/text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qblx {

// Folds by range. Some blocks lie a fixed 32 or 80 units above their small letters and are
// shifted. In the blocks where capitals and small letters alternate, the low bit tells which is
// which. Example: 0x100 has bit 0 clear, so c | 1 differs and 0x101 is returned, while 0x101 comes
// back unchanged. The parity flips between blocks, which is why the three alternating ranges test
// it differently.
char16_t LowerNonAsciiChar(char16_t c) {
  // 0xD7 lies inside the shifted range but is left as it is.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return char16_t(c + 32);
  if (c >= 0x100 && c <= 0x137) return char16_t(c | 1) == c ? c : char16_t(c + 1);
  if (c >= 0x139 && c <= 0x148) return (c & 1) ? char16_t(c + 1) : c;
  if (c >= 0x14A && c <= 0x177) return (c & 1) ? c : char16_t(c + 1);
  if (c == 0x178) return 0xFF;
  if (c >= 0x179 && c <= 0x17E) return (c & 1) ? char16_t(c + 1) : c;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return char16_t(c + 32);
  if (c >= 0x410 && c <= 0x42F) return char16_t(c + 32);
  if (c >= 0x400 && c <= 0x40F) return char16_t(c + 80);
  return c;
}

size_t FindChar(StrView text, char16_t c, size_t from) {
  const size_t n = text.size();
  const char16_t* data = text.data();
  size_t i = from;
#if defined(__SSE2__)
  // Every lane holds c, so one compare tests eight units. The byte mask has two bits per matching
  // unit, so the lowest set bit divided by two is the lane. Example: a match in lane 3 sets bits 6
  // and 7, and i + 3 is returned.
  const __m128i wanted = _mm_set1_epi16(short(c));
  for (; i + 8 <= n; i += 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const uint32_t bits = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi16(units, wanted)));
    if (bits != 0) return i + size_t(std::countr_zero(bits)) / 2;
  }
#endif
  // Handles the tail of fewer than eight units. When from is past the end neither loop runs and
  // npos is returned.
  for (; i < n; ++i)
    if (data[i] == c) return i;
  return StrView::npos;
}

Str Lower(StrView s) {
  Str out(s);
  for (auto& c : out) c = LowerChar(c);
  return out;
}

bool SameTextOfEqualLength(StrView a, StrView b) {
  auto sameChars = [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      const char16_t x = a[i];
      const char16_t y = b[i];
      if (x != y && LowerChar(x) != LowerChar(y)) return false;
    }
    return true;
  };
  // Four characters at a time while they are equal as they stand, as they
  // mostly are; a block that differs is compared character by character.
  const size_t size = a.size();
  size_t i = 0;
  for (; i + 4 <= size; i += 4) {
    // Each 8-byte load covers four UTF-16 units.
    uint64_t x, y;
    std::memcpy(&x, a.data() + i, sizeof x);
    std::memcpy(&y, b.data() + i, sizeof y);
    if (x != y && !sameChars(i, i + 4)) return false;
  }
  // Handles the 0 to 3 units left over after the four-unit blocks.
  return sameChars(i, size);
}

bool StartsWithNoCase(StrView s, StrView prefix) {
  // The prefix is cut from s first because SameText fails on unequal lengths.
  return s.size() >= prefix.size() && SameText(s.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(StrView s, StrView suffix) {
  return s.size() >= suffix.size() && SameText(s.substr(s.size() - suffix.size()), suffix);
}

size_t FindNoCase(StrView haystack, StrView needle) {
  // An empty needle matches at 0, even in an empty haystack.
  if (needle.empty()) return 0;
  if (needle.size() > haystack.size()) return StrView::npos;
  // The first needle unit is folded once, and the full SameText runs only at starts where the
  // first units agree.
  const char16_t first = LowerChar(needle[0]);
  for (size_t i = 0; i + needle.size() <= haystack.size(); ++i) {
    if (LowerChar(haystack[i]) == first && SameText(haystack.substr(i, needle.size()), needle))
      return i;
  }
  return StrView::npos;
}

namespace {
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == 0xA0; }
}  // namespace

StrView TrimBlanksView(StrView s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Computes the optimal string alignment distance over lowered copies. d[i][j] is the cost between
// the first i units of x and the first j units of y, and a swap of two neighbours counts as one
// step. Example: "ab" and "BA" lower to "ab" and "ba"; two substitutions would cost 2, but the
// swap rule gives d[0][0] + 1 = 1. Memory grows with the product of the two lengths.
size_t EditDistance(StrView a, StrView b) {
  const Str x = Lower(a), y = Lower(b);
  std::vector<std::vector<size_t>> d(x.size() + 1, std::vector<size_t>(y.size() + 1));
  for (size_t i = 0; i <= x.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= y.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= x.size(); ++i) {
    for (size_t j = 1; j <= y.size(); ++j) {
      const size_t cost = x[i - 1] == y[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[x.size()][y.size()];
}

Str TrimBlanks(StrView s) { return Str(TrimBlanksView(s)); }

Str DropLeft(StrView s, int64_t n) {
  // A zero or negative n keeps the whole text, so the unsigned compare below only ever sees n > 0.
  if (n <= 0) return Str(s);
  if (uint64_t(n) >= s.size()) return Str();
  return Str(s.substr(size_t(n)));
}

Str DropRight(StrView s, int64_t n) {
  if (n <= 0) return Str(s);
  if (uint64_t(n) >= s.size()) return Str();
  return Str(s.substr(0, s.size() - size_t(n)));
}

namespace {
// The index into this string is the 6-bit value; Base64Value maps a character back to it.
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  // -1 covers "=" and every other character, and DecodeText skips them.
  return -1;
}
}  // namespace

// The bytes of a text are its code units, low byte first; their Base64
// characters are packed two to a code unit, the first in the low byte.

Str EncodeText(StrView s) {
  Str out;
  if (s.empty()) return out;
  const size_t byteCount = s.size() * 2;
  // A text has two bytes per unit, and each group of three bytes gives four characters, which is
  // two output units. So (byteCount + 2) / 3 * 2 is exact: one unit is 2 bytes, one group, and two
  // units out.
  out.reserve((byteCount + 2) / 3 * 2);
  auto byteAt = [&](size_t i) -> uint32_t {
    const char16_t c = s[i / 2];
    return (i & 1) ? uint32_t(c >> 8) : uint32_t(c & 0xFF);
  };
  // Base64 gives four characters per three bytes, so they pair up exactly.
  auto putPair = [&](char low, char high) {
    out.push_back(char16_t(uint8_t(low) | (uint8_t(high) << 8)));
  };
  // The last group may hold only one or two bytes, and its missing characters become "=". Example:
  // a single unit has left = 2, so the fourth character, the high byte of the second output unit,
  // is "=".
  for (size_t i = 0; i < byteCount; i += 3) {
    const size_t left = byteCount - i;
    uint32_t v = byteAt(i) << 16;
    if (left > 1) v |= byteAt(i + 1) << 8;
    if (left > 2) v |= byteAt(i + 2);
    putPair(kBase64[(v >> 18) & 63], kBase64[(v >> 12) & 63]);
    putPair(left > 1 ? kBase64[(v >> 6) & 63] : '=', left > 2 ? kBase64[v & 63] : '=');
  }
  return out;
}

Str DecodeText(StrView encoded) {
  Str out;
  if (encoded.empty()) return out;
  out.reserve(encoded.size() * 3 / 4 + 1);
  // acc collects 6-bit values. Once 8 or more bits are held, the oldest 8 form the next byte, and
  // each pair of bytes forms a unit with the low byte first.
  uint32_t acc = 0;
  int bits = 0;
  int lowByte = -1;  // a decoded byte waiting for the high byte of its unit
  auto take = [&](uint8_t ch) {
    const int v = Base64Value(ch);
    if (v < 0) return;  // "=" fill and anything foreign
    acc = (acc << 6) | uint32_t(v);
    bits += 6;
    if (bits < 8) return;
    bits -= 8;
    const int byte = int((acc >> bits) & 0xFF);
    if (lowByte < 0) {
      lowByte = byte;
    } else {
      out.push_back(char16_t(lowByte | (byte << 8)));
      lowByte = -1;
    }
  };
  // Each unit carries two characters with the low byte first, the same order putPair writes them.
  // A lone byte still waiting at the end is dropped.
  for (char16_t c : encoded) {
    take(uint8_t(c & 0xFF));
    take(uint8_t(c >> 8));
  }
  return out;
}

Str FromUtf8(std::string_view bytes) {
  // Never more code units than bytes.
  Str out(bytes.size(), u'\0');
  char16_t* w = out.data();
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    const uint8_t b = p[i];
    if (b < 0x80) {
      *w++ = b;
      ++i;
      continue;
    }
    uint32_t cp = 0;
    size_t len = 0;
    uint32_t min = 0;
    // The lead byte fixes the sequence length and the smallest value that length may encode.
    // 0x80..0xC1 and 0xF5..0xFF leave len at 0, so they are invalid from the start.
    if (b >= 0xC2 && b <= 0xDF) { len = 2; cp = b & 0x1F; min = 0x80; }
    else if (b >= 0xE0 && b <= 0xEF) { len = 3; cp = b & 0x0F; min = 0x800; }
    else if (b >= 0xF0 && b <= 0xF4) { len = 4; cp = b & 0x07; min = 0x10000; }
    // A sequence cut off by the end of the input is invalid, and so is one with a byte that is not
    // a continuation byte.
    bool ok = len != 0 && i + len <= n;
    for (size_t k = 1; ok && k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are invalid too.
    if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    // Only the lead byte is replaced and consumed, so the byte after it is read again as a
    // possible lead. Because b is at least 0x80, the unit falls in 0xDC80..0xDCFF; a lone 0xE9,
    // for example, becomes 0xDCE9.
    if (!ok) {
      *w++ = char16_t(0xDC00 | b);
      ++i;
      continue;
    }
    // A value above U+FFFF becomes a surrogate pair made from the 20 bits left after subtracting
    // 0x10000.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      *w++ = char16_t(0xD800 | (cp >> 10));
      *w++ = char16_t(0xDC00 | (cp & 0x3FF));
    } else {
      *w++ = char16_t(cp);
    }
    i += len;
  }
  // Shrinks the string to the units actually written.
  out.resize(size_t(w - out.data()));
  return out;
}

void AppendUtf8(std::string& out, StrView s) {
  const size_t at = out.size();
  out.resize(at + s.size() * 3);  // the most a code unit takes
  char* w = out.data() + at;
  const size_t n = s.size();
  for (size_t i = 0; i < n; ++i) {
    uint32_t c = s[i];
    if (c < 0x80) {
      *w++ = char(c);
      continue;
    }
    // A high surrogate followed by a low one is joined into one code point and written as four
    // bytes. Any other surrogate falls through to the cases below.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      const uint32_t cp = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
      *w++ = char(0xF0 | (cp >> 18));
      *w++ = char(0x80 | ((cp >> 12) & 0x3F));
      *w++ = char(0x80 | ((cp >> 6) & 0x3F));
      *w++ = char(0x80 | (cp & 0x3F));
      continue;
    }
    if (c >= 0xDC80 && c <= 0xDCFF) {  // a byte that was not valid UTF-8
      *w++ = char(c & 0xFF);
      continue;
    }
    // All remaining units take two or three bytes, including unpaired surrogates outside
    // 0xDC80..0xDCFF.
    if (c < 0x800) {
      *w++ = char(0xC0 | (c >> 6));
      *w++ = char(0x80 | (c & 0x3F));
    } else {
      *w++ = char(0xE0 | (c >> 12));
      *w++ = char(0x80 | ((c >> 6) & 0x3F));
      *w++ = char(0x80 | (c & 0x3F));
    }
  }
  // Shrinks the three-bytes-per-unit buffer to what was written.
  out.resize(size_t(w - out.data()));
}

std::string ToUtf8(StrView s) {
  std::string out;
  out.reserve(s.size());
  AppendUtf8(out, s);
  return out;
}

Str U(std::string_view utf8) { return FromUtf8(utf8); }

namespace {
// 0x80..0x9F of Windows-1252; 0 marks the five bytes without a character.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

namespace {
// Every byte of Windows-1252 as its UTF-16 code unit.
constexpr std::array<char16_t, 256> kCp1252Table = [] {
  std::array<char16_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    // The table starts as the identity, so ASCII, 0xA0..0xFF and the five bytes without a
    // character map to the unit of the same value. Only the assigned entries in 0x80..0x9F are
    // replaced.
    table[size_t(b)] = char16_t(b);
    if (b >= 0x80 && b <= 0x9F && kCp1252High[size_t(b - 0x80)] != 0)
      table[size_t(b)] = kCp1252High[size_t(b - 0x80)];
  }
  return table;
}();
}  // namespace

Str FromCp1252(std::string_view bytes) {
  const size_t n = bytes.size();
  Str out(n, u'\0');
  char16_t* w = out.data();
  size_t i = 0;
#if defined(__SSE2__)
  // Plain ASCII, the usual text, widens sixteen bytes at a time up to the
  // first byte with the high bit set.
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i));
    // A block with any high bit set ends the fast loop at that block. Unpacking against zero
    // widens each byte to a code unit.
    if (_mm_movemask_epi8(block) != 0) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(w + i), _mm_unpacklo_epi8(block, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(w + i + 8), _mm_unpackhi_epi8(block, zero));
  }
#endif
  for (; i < n; ++i) w[i] = kCp1252Table[uint8_t(bytes[i])];
  return out;
}

void AppendCp1252(std::string& out, StrView s) {
  const size_t at = out.size();
  out.resize(at + s.size());  // one byte per code unit
  char* w = out.data() + at;
  // Plain ASCII, the usual line, narrows without looking up anything.
  char16_t high = 0;
  // OR-ing all units together shows in one pass whether any unit is 0x80 or above.
  for (char16_t c : s) high |= c;
  if (high < 0x80) {
    for (char16_t c : s) *w++ = char(c);
    return;
  }
  for (char16_t c : s) {
    // These units are their own byte: ASCII, 0xA0..0xFF, and the unassigned 0x80..0x9F values that
    // FromCp1252 produces from the same bytes.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF) ||
        (c <= 0x9F && kCp1252High[c - 0x80] == 0)) {
      *w++ = char(c);
      continue;
    }
    // Any other unit is searched for in kCp1252High to find its byte. A unit not found there, such
    // as one beyond 0xFF that is not in the code page, becomes "?".
    char mapped = '?';
    for (size_t k = 0; k < kCp1252High.size(); ++k) {
      if (kCp1252High[k] == c) {
        mapped = char(0x80 + k);
        break;
      }
    }
    *w++ = mapped;
  }
}

Str NumberText(int64_t n) {
  const std::string s = std::to_string(n);
  // to_string gives only ASCII digits and "-", so widening each char is enough.
  return Str(s.begin(), s.end());
}

Str FolderPart(StrView path) {
  const size_t p = path.find_last_of(u"\\/");
  // Example: "dir/sub\\x.pb" gives "dir/sub\\"; the separator is kept.
  return p == StrView::npos ? Str() : Str(path.substr(0, p + 1));
}

Str FilePart(StrView path) {
  const size_t p = path.find_last_of(u"\\/");
  // A path without a separator is all file part, and a path ending in a separator gives "".
  return p == StrView::npos ? Str(path) : Str(path.substr(p + 1));
}

}  // namespace qblx
