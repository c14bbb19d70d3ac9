// Entry of the preprocessor program.
#include <memory>
#include <vector>

#include "foundation/line_store.h"
#include "foundation/run_context.h"
#include "foundation/text.h"
#include "platform/platform.h"
#include "preprocessor/file_names.h"

namespace qblx {
namespace {

int Run(Platform& platform, const std::vector<Str>& args) {
  RunContext ctx(platform, kPreprocessorTitle);
  if (args.empty()) return 0;
  const Str source = args[0];
  const TextFormat format = LoadSourceLines(ctx, source);
  for (size_t i = 0; i < ctx.SourceLines.size(); ++i) {
    if (TokenizeLine(ctx, ctx.SourceLines[i].Text)) JoinTokens(ctx, i);
  }
  SaveSourceLines(ctx, StandaloneDestination(source), format);
  return 0;
}

}  // namespace
}  // namespace qblx

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  std::vector<qblx::Str> args;
  for (int i = 1; i < argc; ++i)
    args.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
#else
int main(int argc, char** argv) {
  std::vector<qblx::Str> args;
  for (int i = 1; i < argc; ++i) args.push_back(qblx::FromUtf8(argv[i]));
#endif
  auto platform = qblx::CreateSystemPlatform();
  try {
    return qblx::Run(*platform, args);
  } catch (const qblx::ProgramExit&) {
    return 0;
  }
}
