// Makes writes fail for real once their temporary file exists, for tests of
// the failure path of whole-file replacement.
#pragma once

#include <filesystem>

namespace qblx {

// While it lives: on Linux a file-size limit of a few bytes for this process
// (SIGXFSZ ignored, so a longer write returns an error instead of ending the
// process); on Windows `target` is held open without delete sharing, so
// renaming a finished file over it fails. Keep its scope to the write tested:
// on Linux no file of the process grows past the limit meanwhile.
class FailingWrites {
 public:
  explicit FailingWrites(const std::filesystem::path& target);
  ~FailingWrites();
  FailingWrites(const FailingWrites&) = delete;
  FailingWrites& operator=(const FailingWrites&) = delete;

  static constexpr unsigned kLimitBytes = 4;

 private:
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  unsigned long long oldSoft_ = 0, oldHard_ = 0;
  void (*oldHandler_)(int) = nullptr;
#endif
};

}  // namespace qblx
