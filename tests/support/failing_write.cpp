/*
 * Makes writes fail while an object lives. On Windows the target is held open for reading, sharing
 * read and write but not delete; elsewhere the process's soft file-size limit is lowered and
 * SIGXFSZ is ignored. The destructor undoes either setup.
 */
#include "support/failing_write.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/resource.h>
#endif

#include <gtest/gtest.h>

namespace qblx {

#ifdef _WIN32

FailingWrites::FailingWrites(const std::filesystem::path& target) {
  const HANDLE handle = ::CreateFileW(target.wstring().c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(handle, INVALID_HANDLE_VALUE) << "cannot hold " << target.string() << " open";
  // A failed open leaves handle_ null, so the destructor closes nothing.
  if (handle != INVALID_HANDLE_VALUE) handle_ = handle;
}

FailingWrites::~FailingWrites() {
  if (handle_) ::CloseHandle(handle_);
}

#else

FailingWrites::FailingWrites(const std::filesystem::path&) {
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  // The old soft and hard limits and the old handler are saved so that the destructor restores
  // exactly them. Only the soft limit is lowered.
  oldSoft_ = old.rlim_cur;
  oldHard_ = old.rlim_max;
  oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = kLimitBytes;
  EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0) << "cannot limit the file size";
}

FailingWrites::~FailingWrites() {
  rlimit old{};
  old.rlim_cur = rlim_t(oldSoft_);
  old.rlim_max = rlim_t(oldHard_);
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, oldHandler_);
}

#endif

}  // namespace qblx
