// Str helpers shared by every pass. Str is UTF-16 (std::u16string) inside
// the programs; conversions happen only at the edges (files, system calls).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qblx {

using Str = std::u16string;
using StrView = std::u16string_view;

// LowerChar for a code unit beyond ASCII.
char16_t LowerNonAsciiChar(char16_t c);
// Lower-cases one UTF-16 code unit: ASCII, Latin-1, Latin Extended-A,
// Greek and Cyrillic capitals. Everything else is returned unchanged.
// ASCII, by far the most frequent, is handled in line.
inline char16_t LowerChar(char16_t c) {
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
  return LowerNonAsciiChar(c);
}
Str Lower(StrView s);

// SameText of two texts known to have the same length.
bool SameTextOfEqualLength(StrView a, StrView b);
// Equality ignoring letter case (both sides lower-cased). Most comparisons
// fail on the lengths, which is tested in line.
inline bool SameText(StrView a, StrView b) {
  return a.size() == b.size() && SameTextOfEqualLength(a, b);
}
// The same against a literal, whose length is known when compiling (turned
// into a view at run time, it would be counted out character by character).
template <size_t N>
inline bool SameText(StrView a, const char16_t (&literal)[N]) {
  return SameText(a, StrView(literal, N - 1));
}
// A hash that ignores letter case as SameText does: texts that are the same
// text give the same hash. A hash may be carried on over a further text
// (`seed`), which hashes the two as one.
inline constexpr size_t kNoCaseHashSeed = 14695981039346656037u;
inline size_t NoCaseHash(StrView text, size_t seed = kNoCaseHashSeed) {
  for (const char16_t c : text) seed = (seed ^ LowerChar(c)) * 1099511628211u;
  return seed;
}
bool StartsWithNoCase(StrView s, StrView prefix);
bool EndsWithNoCase(StrView s, StrView suffix);
template <size_t N>
inline bool StartsWithNoCase(StrView s, const char16_t (&prefix)[N]) {
  return StartsWithNoCase(s, StrView(prefix, N - 1));
}
template <size_t N>
inline bool EndsWithNoCase(StrView s, const char16_t (&suffix)[N]) {
  return EndsWithNoCase(s, StrView(suffix, N - 1));
}
// Position of `needle` in `haystack` compared without letter case, or npos.
size_t FindNoCase(StrView haystack, StrView needle);
// Position of the first `c` in `text` at or after `from`; npos when there is
// none. Compares eight code units at a time where the processor can.
size_t FindChar(StrView text, char16_t c, size_t from = 0);

// How many insertions, deletions, substitutions and swaps of two neighbours
// turn one text into the other, letter case ignored.
size_t EditDistance(StrView a, StrView b);

// Without leading and trailing tabs, blanks and no-break spaces (U+00A0).
Str TrimBlanks(StrView s);
// The same as a view into `s`.
StrView TrimBlanksView(StrView s);
// Without the first / last n characters ("" when n >= length).
Str DropLeft(StrView s, int64_t n);
Str DropRight(StrView s, int64_t n);

// Base64 of the UTF-16 LE bytes, packed two Base64 characters per code unit:
// the result never holds "|" or "^".
Str EncodeText(StrView s);
Str DecodeText(StrView encoded);

// Conversions at the edges. UTF-8 decoding maps each byte of an invalid
// sequence to the lone surrogate U+DC80..U+DCFF and encoding maps those back,
// so any byte string survives a round trip.
Str FromUtf8(std::string_view bytes);
std::string ToUtf8(StrView s);
void AppendUtf8(std::string& out, StrView s);
// Plain ASCII / UTF-8 literal to Str, for readable code and tests.
Str U(std::string_view utf8);

// Windows-1252 where every byte round-trips: the five bytes without a
// character map to the C1 control of the same value and back.
Str FromCp1252(std::string_view bytes);
void AppendCp1252(std::string& out, StrView s);

// Decimal text of a number.
Str NumberText(int64_t n);

// Folder part of a path: everything up to and including its last backslash
// or slash ("" when there is none).
Str FolderPart(StrView path);
// File part: the text after the last backslash or slash.
Str FilePart(StrView path);

}  // namespace qblx
