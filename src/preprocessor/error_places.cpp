#include "preprocessor/error_places.h"

#include <utility>

#include "foundation/run_context.h"
#include "platform/platform.h"

namespace qblx {

Str ErrorBoxText(const PlacedError& error) {
  const Str line = NumberText(error.line + 1);
  if (error.compileFile) return error.text + u"\n\nLine " + line + u" of the source being compiled";
  return error.text + u"\n\nFile: " + error.file + u", line " + line;
}

std::string ErrorLine(const PlacedError& error) {
  return ToUtf8(error.file) + ':' + std::to_string(error.line + 1) + ':' +
         std::to_string(error.column) + ": error: " + ToUtf8(error.text) + '\n';
}

SourceColumns::SourceColumns(Platform& platform, Reader read)
    : platform_(platform), read_(std::move(read)) {
  if (!read_) read_ = [this](StrView path, std::string& bytes) {
    return platform_.ReadWholeFile(path, bytes);
  };
}

const SourceLineList& SourceColumns::Lines(StrView file) {
  auto found = lines_.find(Str(file));
  if (found != lines_.end()) return found->second;
  RunContext ctx(platform_, kPreprocessorTitle);
  std::string bytes;
  if (read_(file, bytes)) AppendSourceLines(ctx, bytes);
  return lines_.emplace(Str(file), std::move(ctx.SourceLines)).first->second;
}

int64_t SourceColumns::InSource(StrView file, int64_t line, int64_t column) {
  const SourceLineList& lines = Lines(file);
  if (line < 0 || size_t(line) >= lines.size()) return 1;
  const Str& text = lines[size_t(line)].Text;
  if (column >= 1 && size_t(column) <= text.size()) return column;
  const size_t first = text.find_first_not_of(u" \t");
  return first == Str::npos ? 1 : int64_t(first) + 1;
}

}  // namespace qblx
