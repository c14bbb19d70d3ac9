// Output streams of a windowed program run from a script: they write to the
// standard handles the program inherited, or, when it has none, to the
// console of the process that started it. UTF-8 text; a console gets it as
// UTF-16, so every character shows.
#pragma once

#include <windows.h>

#include <ostream>
#include <streambuf>
#include <string>

namespace qblx {

class HandleStreamBuf : public std::streambuf {
 public:
  explicit HandleStreamBuf(HANDLE handle);
  ~HandleStreamBuf() override;
  HandleStreamBuf(const HandleStreamBuf&) = delete;
  HandleStreamBuf& operator=(const HandleStreamBuf&) = delete;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  HANDLE handle_;
  bool console_;
  std::string pending_;
};

// The standard output or error handle, after attaching to the parent's
// console when the program inherited no usable one; nullptr when there is
// nowhere to write.
HANDLE OutputHandle(DWORD which);

// A stream over one standard handle.
class HandleStream : public std::ostream {
 public:
  explicit HandleStream(DWORD which) : std::ostream(nullptr), buffer_(OutputHandle(which)) { rdbuf(&buffer_); }

 private:
  HandleStreamBuf buffer_;
};

}  // namespace qblx
