#include "preprocessor/error_places.h"

#include "foundation/run_context.h"
#include "platform/forwarding_platform.h"

namespace qblx {
namespace {

// Reads without showing anything: a file that cannot be read again simply
// has no columns to correct.
class QuietPlatform final : public ForwardingPlatform {
 public:
  using ForwardingPlatform::ForwardingPlatform;
  BoxAnswer MessageBox(StrView, StrView, BoxIcon, BoxButtons) override { return BoxAnswer::Ok; }
};

}  // namespace

Str ErrorBoxText(const PlacedError& error) {
  const Str line = NumberText(error.line + 1);
  if (error.compileFile) return error.text + u"\n\nLine " + line + u" of the source being compiled";
  return error.text + u"\n\nFile: " + error.file + u", line " + line;
}

std::string ErrorLine(const PlacedError& error) {
  return ToUtf8(error.file) + ':' + std::to_string(error.line + 1) + ':' +
         std::to_string(error.column) + ": error: " + ToUtf8(error.text) + '\n';
}

int64_t SourceColumns::InSource(StrView file, int64_t line, int64_t column) {
  auto found = lines_.find(Str(file));
  if (found == lines_.end()) {
    QuietPlatform quiet(platform_);
    RunContext ctx(quiet, kPreprocessorTitle);
    try {
      LoadSourceLines(ctx, file);
    } catch (const ProgramExit&) {
    }
    found = lines_.emplace(Str(file), std::move(ctx.SourceLines)).first;
  }
  const SourceLineList& lines = found->second;
  if (line < 0 || size_t(line) >= lines.size()) return 1;
  const Str& text = lines[size_t(line)].Text;
  if (column >= 1 && size_t(column) <= text.size()) return column;
  const size_t first = text.find_first_not_of(u" \t");
  return first == Str::npos ? 1 : int64_t(first) + 1;
}

}  // namespace qblx
