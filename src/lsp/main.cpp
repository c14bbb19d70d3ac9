// Program entry of the language server: LSP over standard input and output,
// or the answer to --help or --version.
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lsp/command_line.h"
#include "lsp/server_loop.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  // Only ASCII options are known, so the arguments need no conversion.
  std::string out, err;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (const auto code = qblx::lsp::HandleLspCommandLine(args, out, err)) {
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fwrite(err.data(), 1, err.size(), stderr);
    return *code;
  }
#ifdef _WIN32
  // The framing counts bytes: no translation of line ends.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  auto platform = qblx::CreateSystemPlatform();
  qblx::lsp::Server server(*platform);
  const int code = qblx::lsp::RunServerLoop(
      server,
      // Whatever the input holds now, without waiting for a full buffer.
      [](char* data, size_t size) -> size_t {
#ifdef _WIN32
        const int n = _read(0, data, unsigned(size));
#else
        const ssize_t n = ::read(0, data, size);
#endif
        return n > 0 ? size_t(n) : 0;
      },
      [](std::string_view bytes) {
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        std::fflush(stdout);
      });
  std::fflush(stdout);
  // The reader thread may still wait on the input.
  std::_Exit(code);
}
