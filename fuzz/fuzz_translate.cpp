// A whole translation of a source with one include file: no crash, no hang,
// and every written file has as many lines as its source. The input holds
// the two files separated by a NUL byte.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "foundation/run_context.h"
#include "fuzz_support.h"
#include "platform/platform.h"
#include "preprocessor/driver.h"
#include "support/fake_platform.h"

using namespace qblx;

namespace {

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FakePlatform platform;
  static const bool inFolder = chdir(fuzz::WorkFolder().c_str()) == 0;
  if (!inFolder) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  const std::string top = "XIncludeFile \"inc.pbi\"\n" + input.substr(0, split);
  const std::string include = split == std::string::npos ? "" : input.substr(split + 1);
  const std::string folder = fuzz::WorkFolder();
  std::ofstream(folder + "main.pb", std::ios::binary) << top;
  std::ofstream(folder + "inc.pbi", std::ios::binary) << include;
  std::remove((folder + "main_out.pb").c_str());
  std::remove((folder + "inc_QBLX_INCLUDE.pbi").c_str());

  RunContext ctx(platform, kPreprocessorTitle);
  platform.boxes.clear();
  bool ended = false;
  try {
    TranslateFile(ctx, U(folder + "main.pb"), U(folder + "main_out.pb"), 0, u"");
  } catch (const ProgramExit&) {
    ended = true;  // the source names a file that cannot be read
  }
  // A run that ended early (a file it names cannot be read) may not have
  // come to the copy; every file it wrote must be whole.
  const std::string copyPath = folder + "inc_QBLX_INCLUDE.pbi";
  if (!ended && !Exists(copyPath)) fuzz::Fail("the include copy is written", include);
  if (Exists(copyPath) && fuzz::LineCountOf(ReadFile(copyPath)) != fuzz::LineCountOf(include))
    fuzz::Fail("include copy keeps its line count", include);
  if (!ended && fuzz::LineCountOf(ReadFile(folder + "main_out.pb")) != fuzz::LineCountOf(top))
    fuzz::Fail("translation keeps its line count", top);
  for (const auto& box : platform.boxes)
    if (box.title == u"Contract violated") fuzz::Fail("no contract fails", platform.BoxLog());
  return 0;
}
