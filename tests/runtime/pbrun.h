// qblx_pbrun: a small interpreter for the part of PureBasic that translated
// class programs use. It checks a whole program first, as the compiler
// would, then runs it and collects its Debug output. A test tool only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qblx::pbrun {

struct RunOptions {
  uint64_t maxSteps = 50'000'000;
  // Bytes of memory blocks alive at once (with the records of all blocks,
  // freed ones included); an allocation beyond stops the run.
  uint64_t maxMemory = uint64_t(2) << 30;
  // Told of each Debug line (with its "\n") as it is printed, so that a
  // caller can write it out at once: a stop or a crash keeps what came before.
  std::function<void(std::string_view)> onLine;
};

struct RunResult {
  int exitCode = 0;  // 0: ran to the end; 1: refused or stopped by an error
  std::string out;   // the Debug lines, UTF-8, each ending in "\n"
  std::string err;   // "file:line: error: text" lines
};

// Reads, checks and runs the program in `path` with its include files.
RunResult RunFile(const std::string& path, const RunOptions& options = {});

}  // namespace qblx::pbrun
