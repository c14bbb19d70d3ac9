// Program entry of Quorbelix: hands the command line to the preprocessor.
// On Windows it is a GUI program, so the IDE running it as a tool shows no
// console window; its only windows are message boxes and the file dialog,
// and it always ends with exit code 0. On Linux it is a command-line tool
// with --help, --version and exit codes. On both, --check translates in
// memory and prints the messages as lines.
#ifdef _WIN32
#include <windows.h>

#include "platform/console_output_win32.h"
#else
#include <iostream>

#include "platform/child_program_posix.h"
#endif

#include <string>
#include <vector>

#include "platform/platform.h"
#include "preprocessor/check_mode.h"
#include "preprocessor/command_line.h"
#include "preprocessor/console_command.h"
#include "preprocessor/ide_events.h"
#include "text/text.h"

namespace {

bool IsCheck(const std::vector<qblx::Str>& args) { return !args.empty() && args[0] == u"--check"; }

int RunCheckCommand(qblx::Platform& platform, const std::vector<qblx::Str>& args,
                    std::ostream& out) {
  std::string text;
  const int code = qblx::RunCheck(platform, args, text);
  out << text << std::flush;
  return code;
}

}  // namespace

#ifdef _WIN32
int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  // The IDE quotes folders that end in a backslash ("C:\Work\"), which the
  // system's own splitting would read as an escaped quote.
  std::vector<qblx::Str> args =
      qblx::SplitCommandLine(reinterpret_cast<const char16_t*>(::GetCommandLineW()));
  if (!args.empty()) args.erase(args.begin());  // the program name
  auto platform = qblx::CreateSystemPlatform();
  if (IsCheck(args)) {
    // Written to the handles the program inherited, or else to the console
    // it was started from.
    qblx::HandleStream out(STD_OUTPUT_HANDLE);
    return RunCheckCommand(*platform, args, out);
  }
  return qblx::RunPreprocessor(*platform, args);
}
#else
int main(int argc, char** argv) {
  std::vector<qblx::Str> args;
  for (int i = 1; i < argc; ++i) args.push_back(qblx::FromUtf8(argv[i]));
  auto platform = qblx::CreateSystemPlatform();
  if (IsCheck(args)) return RunCheckCommand(*platform, args, std::cout);
  // Boxes and errors become windows of the program beside this one when the
  // IDE started the translation on a display.
  const qblx::WindowLauncher windows = [](const std::vector<std::string>& windowArgs) {
    const std::string folder = qblx::OwnProgramFolder();
    if (folder.empty()) return std::optional<int>();
    return qblx::RunAndWait(folder + qblx::kWindowProgram, windowArgs);
  };
  return qblx::RunConsoleCommand(*platform, args, std::cout, std::cerr, windows);
}
#endif
