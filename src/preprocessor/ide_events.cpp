#include "preprocessor/ide_events.h"

#include "foundation/line_store.h"
#include "foundation/run_context.h"
#include "platform/platform.h"
#include "preprocessor/file_names.h"

namespace qblx {

int RunPreprocessor(Platform& platform, const std::vector<Str>& args) {
  try {
    RunContext ctx(platform, kPreprocessorTitle);
    if (args.empty()) return 0;
    const Str& source = args[0];
    const TextFormat format = LoadSourceLines(ctx, source);
    for (size_t i = 0; i < ctx.SourceLines.size(); ++i)
      if (TokenizeLine(ctx, ctx.SourceLines[i].Text)) JoinTokens(ctx, i);
    SaveSourceLines(ctx, StandaloneDestination(source), format);
  } catch (const ProgramExit&) {
  }
  return 0;
}

}  // namespace qblx
