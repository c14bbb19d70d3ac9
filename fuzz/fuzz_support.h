// Shared pieces of the fuzz targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "text/text.h"

namespace qblx::fuzz {

// A folder of this process for the files a target writes (in memory where
// the system offers it), created on first use.
const std::string& WorkFolder();

// Stops the run with a message when an oracle fails.
[[noreturn]] void Fail(const char* what, const std::string& detail);

// The number of lines LoadSourceLines makes of the bytes of a file.
size_t LineCountOf(const std::string& bytes);

}  // namespace qblx::fuzz
