// Entry of the Linux command quorbelix-lumenscopia. With "--print", "--help"
// or "--version" first it is the viewer's print mode; otherwise it is the
// class viewer the IDE starts on Ctrl+1 with "%TEMPFILE" %CURSOR: FILE and
// LINExCOLUMN, handed to the window program quorbelix-windows beside it,
// which this program becomes. It links no window library itself.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/box_windows.h"
#include "platform/child_program_posix.h"
#include "platform/platform.h"
#include "text/text.h"
#include "viewer/print_mode.h"

namespace {

constexpr int kFailed = 1;

}  // namespace

int main(int argc, char** argv) {
  std::vector<qblx::Str> args;
  for (int i = 1; i < argc; ++i) args.push_back(qblx::FromUtf8(argv[i]));
  auto platform = qblx::CreateSystemPlatform();
  if (!args.empty() && !qblx::IsPrintModeArgument(args[0]) && args.size() <= 2 &&
      args[0].find(u'-') != 0) {
    std::vector<std::string> windowArgs{"--viewer"};
    for (int i = 1; i < argc; ++i) windowArgs.emplace_back(argv[i]);
    const std::string program = qblx::OwnProgramFolder() + qblx::kWindowProgram;
    qblx::ReplaceProcess(program, windowArgs);
    std::fprintf(stderr, "quorbelix-lumenscopia: cannot start %s for the viewer's window\n",
                 program.c_str());
    return kFailed;
  }
  std::string out, err;
  const int code = qblx::RunPrintMode(*platform, args, out, err);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fwrite(err.data(), 1, err.size(), stderr);
  return code;
}
