#include "foundation/text_file.h"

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

Str DecodeBody(Platform& platform, std::string_view body, TextFormat format) {
  switch (format) {
    case TextFormat::Utf8: return FromUtf8(body);
    case TextFormat::Ansi: return platform.AnsiToText(body);
    case TextFormat::Utf16: break;
  }
  Str text;
  text.resize((body.size() + 1) / 2);
  for (size_t i = 0, k = 0; i < body.size(); i += 2, ++k) {
    const uint8_t lo = uint8_t(body[i]);
    // A dangling last byte becomes a code unit of its own.
    const uint8_t hi = i + 1 < body.size() ? uint8_t(body[i + 1]) : 0;
    text[k] = char16_t(lo | (hi << 8));
  }
  return text;
}

}  // namespace

void ForEachLine(Platform& platform, std::string_view bytes, TextFormat format,
                 const std::function<void(StrView)>& line) {
  const Str text = DecodeBody(platform, bytes, format);
  const StrView all(text);
  size_t start = 0;
  const size_t n = all.size();
  while (start < n) {
    size_t end = start;
    while (end < n && all[end] != u'\r' && all[end] != u'\n') ++end;
    line(all.substr(start, end - start));
    if (end < n && all[end] == u'\r' && end + 1 < n && all[end + 1] == u'\n') ++end;
    start = end + 1;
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
    case TextFormat::Utf16:
      for (char16_t c : line) {
        out.push_back(char(c & 0xFF));
        out.push_back(char(c >> 8));
      }
      out += std::string_view("\r\0\n\0", 4);
      return;
  }
}

}  // namespace qblx
