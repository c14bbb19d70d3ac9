// The folder of the running program's file, for programs that find their
// companions beside themselves. Header-only, so a program that needs nothing
// else of the toolset (the debugger stand-in) stays small.
#pragma once

#include <windows.h>

#include <string>

namespace qblx {

// The program's folder ending in a backslash, or "" when Windows cannot say.
inline std::wstring ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (n == 0) return L"";
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(0, path.find_last_of(L'\\') + 1);
}

}  // namespace qblx
