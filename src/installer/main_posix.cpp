// Entry of the Linux command quorbelix-installer: the PureBasic IDE's
// settings, with the quorbelix that lies beside this program.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "installer/linux_installer.h"
#include "platform/platform.h"
#include "text/text.h"

namespace {

// The folder of this program's file, ending in "/", found through the link
// the system keeps for the running program (links in the path resolved).
qblx::Str ProgramFolder() {
  std::string path(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0 || size_t(n) >= path.size()) return qblx::Str();
  path.resize(size_t(n));
  return qblx::FromUtf8(path.substr(0, path.rfind('/') + 1));
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<qblx::Str> args;
  for (int i = 1; i < argc; ++i) args.push_back(qblx::FromUtf8(argv[i]));
  auto platform = qblx::CreateSystemPlatform();
  return qblx::RunLinuxInstaller(*platform, args, ProgramFolder(), std::cout, std::cerr);
}
