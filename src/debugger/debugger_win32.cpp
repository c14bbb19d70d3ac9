// PBDebugger.exe, the toolset's stand-in for the IDE's debugger program: the
// installer moves the IDE's own debugger to "_PBDebugger.exe" beside it and
// puts this program under the old name. It starts the IDE's debugger with the
// same arguments, handles, environment and window, waits for it and ends with
// its exit code; while it runs, the preprocessor sees a "_PBDebugger.exe"
// process and keeps its include copies.
#include <windows.h>

#include <string>

#include "debugger/argument_tail.h"

namespace {

constexpr wchar_t kTitle[] = L"Quorbelix - Debugger";
constexpr wchar_t kDebugger[] = L"_PBDebugger.exe";

std::wstring OwnFolder() {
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

int Fail(const std::wstring& text) {
  ::MessageBoxW(nullptr, text.c_str(), kTitle, MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  return 1;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::wstring debugger = OwnFolder() + kDebugger;
  const DWORD attributes = ::GetFileAttributesW(debugger.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return Fail(L"The PureBasic debugger \"_PBDebugger.exe\" is missing in \"" + OwnFolder() +
                L"\".\r\nReinstall Quorbelix, or uninstall it to put the debugger back.");

  std::wstring line = L"\"" + debugger + L"\"";
  line += qblx::ArgumentTail(std::wstring_view(::GetCommandLineW()));

  // The same standard handles and window state as this program was given.
  STARTUPINFOW own{};
  own.cb = sizeof own;
  ::GetStartupInfoW(&own);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = own.dwFlags & (STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW);
  startup.wShowWindow = own.wShowWindow;
  if (startup.dwFlags & STARTF_USESTDHANDLES) {
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  }
  // The IDE's debugger ends with this program, even when the IDE ends this
  // one by force: a debugger left behind would keep the preprocessor waiting
  // to delete its include copies. Where jobs cannot be nested it runs without.
  const HANDLE job = ::CreateJobObjectW(nullptr, nullptr);
  if (job) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    ::SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  }
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(debugger.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr, nullptr,
                        &startup, &process))
    return Fail(L"The PureBasic debugger \"" + debugger + L"\" could not be started (error " +
                std::to_wstring(::GetLastError()) + L").");
  if (job) ::AssignProcessToJobObject(job, process.hProcess);
  ::ResumeThread(process.hThread);
  ::CloseHandle(process.hThread);
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hProcess);
  return int(code);
}
