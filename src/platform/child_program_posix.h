// Programs the Linux commands start themselves: found beside the running
// program, given their arguments as a vector (never through a shell).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qblx {

// The folder of the running program, ending in "/"; "" when unknown.
std::string OwnProgramFolder();

// Starts `program` with `args` (without the program name), with the
// environment of this process, and waits for it. Its exit code, or nothing
// when it could not be started or did not end by itself.
std::optional<int> RunAndWait(const std::string& program, const std::vector<std::string>& args);

// Replaces this process with `program`; returns only when that failed.
void ReplaceProcess(const std::string& program, const std::vector<std::string>& args);

}  // namespace qblx
