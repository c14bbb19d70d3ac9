/*
 * Reads and writes source text in the three TextFormat encodings. DetectFormat strips the mark
 * from a file's bytes, ForEachLine splits the rest into lines and decodes each, and AppendMark
 * plus one AppendLine per line builds the bytes to write back. ANSI goes through the Platform's
 * code-page conversion, UTF-8 through the text library, and UTF-16 little-endian is handled here
 * byte by byte.
 */
#include "foundation/text_file.h"

#include <cstring>

#include "platform/platform.h"

namespace qblx {

TextFormat DetectFormat(std::string_view bytes, size_t* markLength) {
  if (bytes.size() >= 3 && uint8_t(bytes[0]) == 0xEF && uint8_t(bytes[1]) == 0xBB &&
      uint8_t(bytes[2]) == 0xBF) {
    *markLength = 3;
    return TextFormat::Utf8;
  }
  if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xFE) {
    *markLength = 2;
    return TextFormat::Utf16;
  }
  *markLength = 0;
  return TextFormat::Ansi;
}

namespace {

Str DecodeUtf16(std::string_view bytes) {
  // Odd byte counts round up: 5 bytes give 3 code units, the last holding only its low byte.
  Str text((bytes.size() + 1) / 2, u'\0');
  for (size_t i = 0, k = 0; i < bytes.size(); i += 2, ++k) {
    const uint8_t lo = uint8_t(bytes[i]);
    // A dangling last byte becomes a code unit of its own.
    const uint8_t hi = i + 1 < bytes.size() ? uint8_t(bytes[i + 1]) : 0;
    text[k] = char16_t(lo | (hi << 8));
  }
  return text;
}

}  // namespace

void ForEachLine(Platform& platform, std::string_view bytes, TextFormat format,
                 const std::function<void(Str&&)>& line) {
  const size_t unit = format == TextFormat::Utf16 ? 2 : 1;
  const size_t n = bytes.size();
  // Line breaks are found on code units; a CR or LF byte is never part of
  // a multi-byte UTF-8 sequence, so the bytes can be split before decoding.
  auto at = [&](size_t i) -> uint32_t {
    // A UTF-16 unit is two bytes read low byte first; a lone last byte reads as if its high byte
    // were zero.
    return unit == 1 ? uint8_t(bytes[i])
                     : uint32_t(uint8_t(bytes[i]) | (i + 1 < n ? uint8_t(bytes[i + 1]) << 8 : 0));
  };
  size_t start = 0;
  while (start < n) {
    size_t end = start;
    if (unit == 1) {
      // The first LF, then a CR before it, both found with memchr.
      const char* base = bytes.data();
      const void* lf = std::memchr(base + start, '\n', n - start);
      end = lf ? size_t(static_cast<const char*>(lf) - base) : n;
      // Searching for CR only up to the LF lets a lone CR end a line too: in "a\rb\nc" the first
      // line is "a".
      const void* cr = std::memchr(base + start, '\r', end - start);
      if (cr) end = size_t(static_cast<const char*>(cr) - base);
    } else {
      while (end < n && at(end) != u'\r' && at(end) != u'\n') end += 2;
      // With an odd byte count the step of two can pass n by one, so end is pulled back to n.
      if (end > n) end = n;
    }
    const std::string_view segment = bytes.substr(start, end - start);
    switch (format) {
      case TextFormat::Ansi: line(platform.AnsiToText(segment)); break;
      case TextFormat::Utf8: line(FromUtf8(segment)); break;
      case TextFormat::Utf16: line(DecodeUtf16(segment)); break;
    }
    // CR followed by LF is a single break, so the LF is skipped; for "a\r\n" start lands on n and
    // no empty last line follows, while "a\n\nb" still yields an empty middle line.
    if (end < n && at(end) == u'\r' && end + unit < n && at(end + unit) == u'\n') end += unit;
    start = end + unit;
  }
}

void AppendMark(std::string& out, TextFormat format) {
  if (format == TextFormat::Utf8) out += "\xEF\xBB\xBF";
  else if (format == TextFormat::Utf16) out += "\xFF\xFE";
}

void AppendLine(Platform& platform, std::string& out, StrView line, TextFormat format) {
  switch (format) {
    case TextFormat::Utf8:
      AppendUtf8(out, line);
      out += "\r\n";
      return;
    case TextFormat::Ansi:
      platform.AppendAnsi(out, line);
      out += "\r\n";
      return;
    case TextFormat::Utf16: {
      const size_t at = out.size();
      out.resize(at + line.size() * 2);
      char* p = out.data() + at;
      for (char16_t c : line) {
        *p++ = char(c & 0xFF);
        *p++ = char(c >> 8);
      }
      // The length is given because the little-endian CR LF holds zero bytes that would end a
      // plain C string.
      out += std::string_view("\r\0\n\0", 4);
      return;
    }
  }
}

}  // namespace qblx
