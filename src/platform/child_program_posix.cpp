/*
 * Runs programs as children without a shell. Each call builds a null-terminated argv whose first
 * entry is the program path, then either spawns the program and waits for it, or replaces this
 * process with it.
 */
#include "platform/child_program_posix.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace qblx {
namespace {

// The pointers point into `program` and `args`, so both must outlive every use of the vector.
std::vector<char*> ArgumentVector(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  return argv;
}

}  // namespace

std::string OwnProgramFolder() {
  std::string path(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  // A result that fills the whole buffer may have been cut short, so it is treated as unknown.
  if (n <= 0 || size_t(n) >= path.size()) return std::string();
  path.resize(size_t(n));
  // With no '/', rfind gives npos, and npos + 1 wraps to 0, so the result is "".
  return path.substr(0, path.rfind('/') + 1);
}

std::optional<int> RunAndWait(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv = ArgumentVector(program, args);
  pid_t pid = 0;
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
    return std::nullopt;
  int status = 0;
  // A wait interrupted by a signal is retried; any other error gives nullopt.
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return std::nullopt;
  if (!WIFEXITED(status)) return std::nullopt;
  return WEXITSTATUS(status);
}

void ReplaceProcess(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv = ArgumentVector(program, args);
  ::execv(program.c_str(), argv.data());
}

}  // namespace qblx
