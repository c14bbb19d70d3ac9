// Program entry of Quorbelix Lumenscopia on Windows. A GUI program, so the
// IDE starting it as a tool shows no console window. A print-mode argument
// ("--print" ...) writes the viewer's rows to the standard output the program
// inherited, or to its parent's console when it inherited none.
#include <windows.h>
// After <windows.h>:
#include <shellapi.h>

#include <string>
#include <vector>

#include "platform/console_output_win32.h"
#include "platform/platform.h"
#include "text/text.h"
#include "viewer/print_mode.h"
#include "viewer/viewer_app_win32.h"

namespace {

int RunPrint(qblx::Platform& platform, const std::vector<qblx::Str>& args) {
  std::string out, err;
  const int code = qblx::RunPrintMode(platform, args, out, err);
  qblx::HandleStream outStream(STD_OUTPUT_HANDLE);
  outStream << out << std::flush;
  qblx::HandleStream errStream(STD_ERROR_HANDLE);
  errStream << err << std::flush;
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
