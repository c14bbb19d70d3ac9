/*
 * Formats a placed error in two ways: as the text of a message box and as a compiler-style console
 * line. It also maps a pass's column onto the file as the user wrote it. SourceColumns caches each
 * file's lines and encoding by path, read through the platform or through an injected reader, so
 * many errors in one file read it only once. Keep seeds that cache with a file already read, and
 * try_emplace leaves an earlier entry for the same path as it is. InSource and InCharacters both
 * go through Read, so they share the cache.
 */
#include "preprocessor/error_places.h"

#include <algorithm>
#include <utility>

#include "foundation/run_context.h"
#include "platform/platform.h"

namespace qblx {

Str ErrorBoxText(const PlacedError& error) {
  // The stored line is zero-based and is shown one-based: a line of 3 is printed as "4".
  const Str line = NumberText(error.line + 1);
  const Str message = error.note.empty() ? error.text : error.text + u"\n" + error.note;
  if (error.compileFile) return message + u"\n\nLine " + line + u" of the source being compiled";
  return message + u"\n\nFile: " + error.file + u", line " + line;
}

std::string ErrorLine(const PlacedError& error) {
  // Only the line is shifted by one; the column is printed as stored, since it is already
  // one-based.
  const std::string place = ToUtf8(error.file) + ':' + std::to_string(error.line + 1) + ':' +
                            std::to_string(error.column);
  std::string out = place + ": error: " + ToUtf8(error.text) + '\n';
  if (!error.note.empty()) out += place + ": note: " + ToUtf8(error.note) + '\n';
  return out;
}

SourceColumns::SourceColumns(Platform& platform, Reader read)
    : platform_(platform), read_(std::move(read)) {
  if (!read_) read_ = [this](StrView path, std::string& bytes) {
    return platform_.ReadWholeFile(path, bytes);
  };
}

const WrittenFile& SourceColumns::Read(StrView file) {
  auto found = files_.find(Str(file));
  if (found != files_.end()) return *found->second;
  RunContext ctx(platform_, kPreprocessorTitle);
  std::string bytes;
  auto read = std::make_shared<WrittenFile>();
  // A failed read is cached as well, with format left at Ansi, so the file is not read again.
  if (read_(file, bytes)) read->format = AppendSourceLines(ctx, bytes);
  read->lines = std::move(ctx.SourceLines);
  return *files_.emplace(Str(file), std::move(read)).first->second;
}

const SourceLineList& SourceColumns::Lines(StrView file) { return Read(file).lines; }

void SourceColumns::Keep(StrView file, std::shared_ptr<const WrittenFile> written) {
  files_.try_emplace(Str(file), std::move(written));
}

int64_t SourceColumns::InSource(StrView file, int64_t line, int64_t column) {
  const SourceLineList& lines = Lines(file);
  // A line outside the file falls back to column 1.
  if (line < 0 || size_t(line) >= lines.size()) return 1;
  const Str& text = lines[size_t(line)].Text;
  // A column inside the written line stands; otherwise, for "  Foo" and column 7, the first
  // non-blank index 2 gives 3, and a blank line gives 1.
  if (column >= 1 && size_t(column) <= text.size()) return column;
  const size_t first = text.find_first_not_of(u" \t");
  return first == Str::npos ? 1 : int64_t(first) + 1;
}

int64_t SourceColumns::InCharacters(StrView file, int64_t line, int64_t column) {
  const WrittenFile& read = Read(file);
  // An out-of-range line or a column below 1 is returned unchanged.
  if (line < 0 || size_t(line) >= read.lines.size() || column < 1) return column;
  const StrView text = read.lines[size_t(line)].Text;
  const StrView before = text.substr(0, size_t(column - 1));
  if (read.format == TextFormat::Ansi) {
    // Read byte by byte; an editor shows a line that is valid UTF-8 as such.
    std::string bytes;
    AppendCp1252(bytes, text);
    const Str decoded = FromUtf8(bytes);
    // The line is turned back into its bytes and decoded as UTF-8; any unit from 0xDC80 to 0xDCFF
    // in the result counts as a byte that did not decode.
    const bool utf8 = std::none_of(decoded.begin(), decoded.end(),
                                   [](char16_t c) { return c >= 0xDC80 && c <= 0xDCFF; });
    // A line that does not decode keeps its byte column, and so does one whose decoded length
    // equals its byte length (no multi-byte sequence).
    if (!utf8 || decoded.size() == text.size()) return column;
    std::string head;
    AppendCp1252(head, before);
    // Counts the bytes before the column that are not continuation bytes (10xxxxxx): for bytes C3
    // A9 then x, column 3 gives 1 + 1 = 2.
    return 1 + std::count_if(head.begin(), head.end(),
                             [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  }
  // Each low surrogate that follows a high surrogate before the column takes one off: a pair then
  // x, column 3, gives 2.
  int64_t character = column;
  for (size_t i = 1; i < before.size(); ++i)
    if (before[i] >= 0xDC00 && before[i] <= 0xDFFF && before[i - 1] >= 0xD800 &&
        before[i - 1] <= 0xDBFF)
      --character;
  return character;
}

}  // namespace qblx
