// The passes leave out lines that a quick look at their text shows cannot
// concern them, and use a line's tokens again while its text stays the same.
// Translating an include file and then the file including it must give the
// same lines, class model, object variables, constants and messages with
// both shortcuts on and off. The input holds the two sources
// separated by a NUL byte (the include file first).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "foundation/class_model.h"
#include "foundation/line_store.h"
#include "foundation/run_context.h"
#include "foundation/source_passes.h"
#include "fuzz_support.h"
#include "preprocessor/driver.h"
#include "support/fake_platform.h"

using namespace qblx;

namespace {

void SetLines(RunContext& ctx, const std::string& source) {
  ctx.SourceLines.clear();
  std::istringstream in(source);
  for (std::string line; std::getline(in, line);) ctx.SourceLines.push_back({FromUtf8(line), LineKind::Code});
}

// The first reading (constants) and the passes of a translation.
void Translate(RunContext& ctx, const std::string& source, int64_t level) {
  SetLines(ctx, source);
  MarkPlainLines(ctx);
  CollectConstants(ctx);
  SetLines(ctx, source);
  TranslateLines(ctx, level);
}

std::string Outcome(const RunContext& ctx, const FakePlatform& platform) {
  std::string out;
  for (const SourceLine& line : ctx.SourceLines) out += ToUtf8(line.Text) + "\n";
  for (const ClassEntry& entry : ctx.ClassEntries) {
    out += "class " + ToUtf8(entry.Name) + " " + ToUtf8(entry.Parent) + " " +
           std::to_string(entry.Singleton) + "\n";
    for (const auto* members : {&entry.Members, &entry.AllMembers})
      for (const MemberEntry& member : *members) out += "  " + ToUtf8(PackMember(member, 7)) + "\n";
  }
  for (const ObjectVariable& v : ctx.ObjectVariables)
    out += "variable " + ToUtf8(v.VarName) + " " + ToUtf8(v.ClassName) + " " +
           std::to_string(v.LineIndex) + " " + std::to_string(v.TokenIndex) + " " +
           std::to_string(v.InRoutine) + " " + ToUtf8(v.EnclosingClass) + " " +
           std::to_string(v.IsGlobal) + " " + std::to_string(v.Depth) + "\n";
  for (const ConstantEntry& constant : ctx.SourceConstants)
    out += "constant " + ToUtf8(constant.Name) + " " + ToUtf8(constant.Value) + "\n";
  return out + platform.BoxLog();
}

std::string Run(const std::string& include, const std::string& top, bool skip) {
  FakePlatform platform;
  RunContext ctx(platform, kPreprocessorTitle);
  ctx.skipIrrelevantLines = skip;
  ctx.keepLineTokens = skip;
  Translate(ctx, include, 2);
  std::string outcome = Outcome(ctx, platform);
  Translate(ctx, top, 1);
  return outcome + "----\n" + Outcome(ctx, platform);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  const std::string include = input.substr(0, split);
  const std::string top = split == std::string::npos ? "" : input.substr(split + 1);
  if (Run(include, top, true) != Run(include, top, false))
    fuzz::Fail("skipping lines changes nothing", input);
  return 0;
}
