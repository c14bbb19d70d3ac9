// Entry of the Linux command quorbelix-lumenscopia: the viewer's print mode.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "text/text.h"
#include "viewer/print_mode.h"

int main(int argc, char** argv) {
  std::vector<qblx::Str> args;
  for (int i = 1; i < argc; ++i) args.push_back(qblx::FromUtf8(argv[i]));
  auto platform = qblx::CreateSystemPlatform();
  std::string out, err;
  const int code = qblx::RunPrintMode(*platform, args, out, err);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fwrite(err.data(), 1, err.size(), stderr);
  return code;
}
