// The tests' PureBasic runtime on arbitrary bytes as a program: it is read
// and checked, and what it accepts runs for a few thousand steps in a small
// memory. Every input ends in a result (run, refused or stopped, with its
// message), never in a crash, a hang or a sanitizer finding.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "runtime/pbrun.h"

using namespace qblx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WorkFolder() + "main.pb";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  pbrun::RunOptions options;
  options.maxSteps = 5000;
  options.maxMemory = uint64_t(64) << 20;
  size_t printed = 0;
  options.onLine = [&printed](std::string_view line) { printed += line.size(); };
  const pbrun::RunResult r = pbrun::RunFile(path, options);
  if (r.exitCode == 0 && !r.err.empty()) fuzz::Fail("a run that ends well says nothing on errors", r.err);
  if (r.exitCode == 1 && (r.err.find(": error: ") == std::string::npos || r.err.back() != '\n'))
    fuzz::Fail("a refusal or stop is one error line", r.err);
  if (r.exitCode != 0 && r.exitCode != 1) fuzz::Fail("the exit code is 0 or 1", r.err);
  if (printed != r.out.size()) fuzz::Fail("every Debug line is handed out as it comes", r.out);
  return 0;
}
