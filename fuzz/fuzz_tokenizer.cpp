// TokenizeLine then JoinTokens gives every line back, and no contract fails.
#include <cstddef>
#include <cstdint>

#include "foundation/line_store.h"
#include "foundation/run_context.h"
#include "fuzz_support.h"
#include "support/fake_platform.h"

using namespace qblx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FakePlatform platform;
  static RunContext ctx(platform, kPreprocessorTitle);
  // The input is UTF-16 code units; a line holds no line break.
  Str text;
  for (size_t i = 0; i + 1 < size; i += 2) text.push_back(char16_t(data[i] | (data[i + 1] << 8)));
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of(u"\r\n", start);
    if (end == Str::npos) end = text.size();
    const Str line = text.substr(start, end - start);
    TokenizeLine(ctx, line);
    if (JoinedTokens(ctx.LineTokens) != line) fuzz::Fail("lossless tokenizer", ToUtf8(line));
    for (const Token& token : ctx.LineTokens.items)
      if (token.Text.empty() || token.Type < 0 || token.Type > 5)
        fuzz::Fail("token text and type", ToUtf8(line));
    start = end + 1;
  }
  if (!platform.boxes.empty()) fuzz::Fail("no contract fails", platform.BoxLog());
  return 0;
}
