/*
 * Gives the fuzz targets a scratch folder for each process, a way to stop when an oracle fails,
 * and a line counter. WorkFolder builds and creates its folder on the first call and returns it on
 * every later one. Fail prints to stderr and aborts. LineCountOf skips any byte order mark and
 * counts the lines ForEachLine yields for the detected format.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "foundation/text_file.h"
#include "platform/platform.h"

namespace qblx::fuzz {

const std::string& WorkFolder() {
  // The lambda runs once, when the static is first initialized. The process id in the name keeps
  // the folders of parallel fuzzing processes apart.
  static const std::string folder = [] {
    const std::filesystem::path base =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    const auto path = base / ("qblx_fuzz_" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path.string() + "/";
  }();
  return folder;
}

void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "oracle failed: %s\n%s\n", what, detail.c_str());
  std::abort();
}

size_t LineCountOf(const std::string& bytes) {
  static const auto platform = CreateSystemPlatform();
  size_t markLength = 0;
  // markLength receives the length of the mark DetectFormat found, and the view below starts after
  // it.
  const TextFormat format = DetectFormat(bytes, &markLength);
  size_t lines = 0;
  ForEachLine(*platform, std::string_view(bytes).substr(markLength), format,
              [&](Str&&) { ++lines; });
  return lines;
}

}  // namespace qblx::fuzz
