// Program entry of Quorbelix: hands the command line to the preprocessor.
// On Windows it is a GUI program, so the IDE running it as a tool shows no
// console window; its only windows are message boxes and the file dialog.
#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/text.h"
#include "platform/platform.h"
#include "preprocessor/check_mode.h"
#include "preprocessor/command_line.h"
#include "preprocessor/ide_events.h"

#ifdef _WIN32
int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  // The IDE quotes folders that end in a backslash ("C:\Work\"), which the
  // system's own splitting would read as an escaped quote.
  std::vector<qblx::Str> args =
      qblx::SplitCommandLine(reinterpret_cast<const char16_t*>(::GetCommandLineW()));
  if (!args.empty()) args.erase(args.begin());  // the program name
#else
int main(int argc, char** argv) {
  std::vector<qblx::Str> args;
  for (int i = 1; i < argc; ++i) args.push_back(qblx::FromUtf8(argv[i]));
#endif
  auto platform = qblx::CreateSystemPlatform();
  if (!args.empty() && args[0] == u"--check") {
#ifdef _WIN32
    // A GUI program has no console of its own: write to the one it was
    // started from, unless the output is redirected.
    if (!::GetStdHandle(STD_OUTPUT_HANDLE) && ::AttachConsole(ATTACH_PARENT_PROCESS))
      std::freopen("CONOUT$", "w", stdout);
#endif
    std::string out;
    const int code = qblx::RunCheck(*platform, args, out);
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    return code;
  }
  return qblx::RunPreprocessor(*platform, args);
}
