// qblx_pbrun: a small interpreter for the part of PureBasic that translated
// class programs use. It checks a whole program first, as the compiler
// would, then runs it and collects its Debug output. A test tool only.
#pragma once

#include <cstdint>
#include <string>

namespace qblx::pbrun {

struct RunOptions {
  uint64_t maxSteps = 50'000'000;
};

struct RunResult {
  int exitCode = 0;  // 0: ran to the end; 1: refused or stopped by an error
  std::string out;   // the Debug lines, UTF-8, each ending in "\n"
  std::string err;   // "file:line: error: text" lines
};

// Reads, checks and runs the program in `path` with its include files.
RunResult RunFile(const std::string& path, const RunOptions& options = {});

}  // namespace qblx::pbrun
