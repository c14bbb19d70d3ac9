// Load then save through the line store keeps every byte of a file in each
// encoding; only line breaks become CR LF.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "foundation/line_store.h"
#include "foundation/run_context.h"
#include "fuzz_support.h"
#include "support/fake_platform.h"
#include "support/line_ends.h"

using namespace qblx;


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static FakePlatform platform;
  const int kind = data[0] % 3;
  std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string mark;
  if (kind == 1) mark = "\xEF\xBB\xBF";
  if (kind == 2) {
    mark = "\xFF\xFE";
    if (body.size() % 2) body.pop_back();
  }
  // Without a mark the body must not start like one.
  if (kind == 0 && body.size() >= 2 && uint8_t(body[0]) == 0xFF && uint8_t(body[1]) == 0xFE) return 0;
  if (kind == 0 && body.compare(0, 3, "\xEF\xBB\xBF") == 0) return 0;

  const std::string in = fuzz::WorkFolder() + "in.pb";
  const std::string out = fuzz::WorkFolder() + "out.pb";
  std::ofstream(in, std::ios::binary) << mark << body;
  RunContext ctx(platform, kPreprocessorTitle);
  const TextFormat format = LoadSourceLines(ctx, U(in));
  SaveSourceLines(ctx, U(out), format);
  std::ifstream result(out, std::ios::binary);
  std::ostringstream bytes;
  bytes << result.rdbuf();
  if (bytes.str() != mark + NormalizedLineEnds(body, kind == 2 ? 2 : 1))
    fuzz::Fail("load and save keep the bytes", std::to_string(kind));
  return 0;
}
