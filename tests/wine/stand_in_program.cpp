// A stand-in for the compiled program (or for the IDE's own debugger) in the
// end-to-end scenarios: it stays up for the milliseconds given as its first
// argument, then ends with the exit code given as its second (0 without).
// When QBLX_STAND_IN_LOG names a file, it first writes its command line
// there, as UTF-16. The scenarios copy it under the names they need.
#include <windows.h>

#include <cstdlib>
#include <cwchar>

int main(int argc, char** argv) {
  wchar_t log[MAX_PATH] = {};
  if (::GetEnvironmentVariableW(L"QBLX_STAND_IN_LOG", log, MAX_PATH) > 0 && log[0]) {
    const HANDLE file = ::CreateFileW(log, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      const wchar_t* line = ::GetCommandLineW();
      DWORD written = 0;
      ::WriteFile(file, line, DWORD(std::wcslen(line) * sizeof(wchar_t)), &written, nullptr);
      ::CloseHandle(file);
    }
  }
  const long milliseconds = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 3000;
  ::Sleep(DWORD(milliseconds > 0 ? milliseconds : 0));
  return argc > 2 ? int(std::strtol(argv[2], nullptr, 10)) : 0;
}
