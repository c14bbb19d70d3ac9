// qblx_pbrun [--max-steps N] FILE.pb: runs a PureBasic program of the kind
// translated class programs are, printing its Debug lines.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "runtime/pbrun.h"

int main(int argc, char** argv) {
  qblx::pbrun::RunOptions options;
  std::string file;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--max-steps") == 0 && i + 1 < argc) {
      char* end = nullptr;
      options.maxSteps = std::strtoull(argv[++i], &end, 10);
      if (!end || *end) {
        std::fputs("qblx_pbrun: --max-steps needs a number\n", stderr);
        return 2;
      }
    } else if (file.empty() && argv[i][0] != '-') {
      file = argv[i];
    } else {
      file.clear();
      break;
    }
  }
  if (file.empty()) {
    std::fputs("usage: qblx_pbrun [--max-steps N] FILE.pb\n", stderr);
    return 2;
  }
  // Each Debug line goes out as it is printed.
  options.onLine = [](std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
  };
  const qblx::pbrun::RunResult r = qblx::pbrun::RunFile(file, options);
  std::fwrite(r.err.data(), 1, r.err.size(), stderr);
  return r.exitCode;
}
