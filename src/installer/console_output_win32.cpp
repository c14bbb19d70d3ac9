/*
 * Collects output bytes until a line is complete, then writes them to one Windows handle: as
 * UTF-16 through WriteConsoleW when the handle is a console, else as raw bytes through WriteFile.
 * OutputHandle supplies that handle, falling back to the parent process's console.
 */
#include "installer/console_output_win32.h"

namespace qblx {
namespace {

bool Usable(HANDLE handle) {
  return handle && handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

HandleStreamBuf::HandleStreamBuf(HANDLE handle) : handle_(handle) {
  DWORD mode = 0;
  // GetConsoleMode succeeds only on a console handle, and that result picks the write path in
  // sync.
  console_ = handle_ && ::GetConsoleMode(handle_, &mode);
}

HandleStreamBuf::~HandleStreamBuf() { sync(); }

HandleStreamBuf::int_type HandleStreamBuf::overflow(int_type c) {
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    pending_ += traits_type::to_char_type(c);
    if (c == '\n') sync();
  }
  return traits_type::not_eof(c);
}

std::streamsize HandleStreamBuf::xsputn(const char* text, std::streamsize count) {
  pending_.append(text, size_t(count));
  // Any appended block containing a newline triggers a flush, which also writes text after that
  // newline.
  if (pending_.find('\n') != std::string::npos) sync();
  return count;
}

int HandleStreamBuf::sync() {
  if (pending_.empty()) return 0;
  const std::string text = std::move(pending_);
  pending_.clear();
  // Without a handle the text is dropped and sync still reports success.
  if (!handle_) return 0;
  if (console_) {
    // The first call measures the UTF-16 length, the second fills a string of exactly that length.
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
    DWORD written = 0;
    return ::WriteConsoleW(handle_, wide.data(), DWORD(wide.size()), &written, nullptr) ? 0 : -1;
  }
  size_t done = 0;
  while (done < text.size()) {
    DWORD written = 0;
    // A partial write resumes where it stopped; zero bytes written counts as failure so the loop
    // cannot spin.
    if (!::WriteFile(handle_, text.data() + done, DWORD(text.size() - done), &written, nullptr) || written == 0)
      return -1;
    done += written;
  }
  return 0;
}

HANDLE OutputHandle(DWORD which) {
  HANDLE handle = ::GetStdHandle(which);
  if (Usable(handle)) return handle;
  // A windowed program started from a console has no standard handles of its
  // own; it writes to its parent's console instead. A second call finds the
  // console attached already.
  if (!::AttachConsole(ATTACH_PARENT_PROCESS) && ::GetLastError() != ERROR_ACCESS_DENIED) return nullptr;
  handle = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  // CONOUT$ reaches the console just attached; SetStdHandle then lets a later call pass the first
  // check directly.
  if (!Usable(handle)) return nullptr;
  ::SetStdHandle(which, handle);
  return handle;
}

}  // namespace qblx
