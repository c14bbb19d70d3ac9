// Program entry of Quorbelix Lumenscopia on Windows. A GUI program, so the
// IDE starting it as a tool shows no console window. A print-mode argument
// ("--print" ...) writes the viewer's rows to the standard output the program
// inherited, or to its parent's console when it inherited none.
#include <windows.h>
// After <windows.h>:
#include <shellapi.h>

#include <string>
#include <vector>

#include "foundation/text.h"
#include "platform/platform.h"
#include "viewer/print_mode.h"
#include "viewer/viewer_app_win32.h"

namespace {

HANDLE OutputHandle(DWORD which, const wchar_t* consoleName) {
  HANDLE handle = ::GetStdHandle(which);
  if (handle && handle != INVALID_HANDLE_VALUE) return handle;
  // A GUI program started from a console has no standard handles of its own.
  static const bool attached = ::AttachConsole(ATTACH_PARENT_PROCESS) != 0;
  if (!attached) return nullptr;
  handle = ::CreateFileW(consoleName, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                         nullptr);
  return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

void Write(HANDLE handle, const std::string& bytes) {
  for (size_t done = 0; handle && done < bytes.size();) {
    DWORD written = 0;
    if (!::WriteFile(handle, bytes.data() + done, DWORD(bytes.size() - done), &written, nullptr) ||
        written == 0)
      return;
    done += written;
  }
}

int RunPrint(qblx::Platform& platform, const std::vector<qblx::Str>& args) {
  std::string out, err;
  const int code = qblx::RunPrintMode(platform, args, out, err);
  Write(OutputHandle(STD_OUTPUT_HANDLE, L"CONOUT$"), out);
  Write(OutputHandle(STD_ERROR_HANDLE, L"CONOUT$"), err);
  return code;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  int count = 0;
  LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<qblx::Str> args;
  for (int i = 1; argv && i < count; ++i)
    args.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
  if (argv) ::LocalFree(argv);

  auto platform = qblx::CreateSystemPlatform();
  if (!args.empty() && qblx::IsPrintModeArgument(args[0])) return RunPrint(*platform, args);
  // Only the first argument counts: the source, or the watcher's word.
  return qblx::RunViewerProgram(*platform, args.empty() ? qblx::Str() : args[0]);
}
