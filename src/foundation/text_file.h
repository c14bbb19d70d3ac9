// Source files on disk: the byte-order mark decides the encoding, lines end
// at CR, LF or CR LF, and writing ends every line with CR LF.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "text/text.h"

namespace qblx {

class Platform;

// The encoding a file was read in; a translation is written back in it.
enum class TextFormat { Ansi, Utf8, Utf16 };

// Byte-order marks: EF BB BF is UTF-8, FF FE is UTF-16 little-endian, no mark
// (or any other) is the system ANSI code page. Returns the format and the
// length of the mark.
TextFormat DetectFormat(std::string_view bytes, size_t* markLength);

// Decodes the bytes after the mark and hands every line, without its break,
// to `line` in file order. A final line break adds no empty line.
void ForEachLine(Platform& platform, std::string_view bytes, TextFormat format,
                 const std::function<void(Str&&)>& line);

// Appends the mark of `format` / one line in `format` followed by CR LF.
void AppendMark(std::string& out, TextFormat format);
void AppendLine(Platform& platform, std::string& out, StrView line, TextFormat format);

}  // namespace qblx
