/*
 * Decides from the arguments whether the server runs or exits with an answer, writing any text
 * only into the caller's strings; LspUsage supplies both the help text and the usage behind a
 * refusal.
 */
#include "lsp/command_line.h"

namespace qblx::lsp {

std::string LspUsage() {
  return "usage: quorbelix-lsp [--stdio]\n"
         "       quorbelix-lsp --help | --version\n"
         "\n"
         "The Quorbelix language server: speaks the Language Server Protocol over\n"
         "standard input and output and gives an editor completion, definitions,\n"
         "hover, diagnostics, symbols, references, rename, signatures, folding and\n"
         "highlighting for PureBasic sources with classes.\n"
         "\n"
         "Options:\n"
         "  --stdio      talk over standard input and output (the only transport)\n"
         "  -h, --help   show this text and exit\n"
         "  --version    show the version and exit\n";
}

std::optional<int> HandleLspCommandLine(const std::vector<std::string>& args, std::string& out,
                                        std::string& err) {
  // Help and version win wherever they stand, so "--port --help" gives the usage and 0 rather than
  // a refusal.
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      out += LspUsage();
      return 0;
    }
    if (arg == "--version") {
      out += "quorbelix-lsp " QBLX_VERSION "\n";
      return 0;
    }
  }
  for (const std::string& arg : args) {
    if (arg == "--stdio") continue;
    // A lone "-" counts as an unexpected argument: an option needs more than the dash.
    err += "quorbelix-lsp: " +
           std::string(arg.size() > 1 && arg[0] == '-' ? "unknown option '" : "unexpected argument '") +
           arg + "'\n" + LspUsage();
    // Only the first argument that is not --stdio is reported.
    return 2;
  }
  return std::nullopt;
}

}  // namespace qblx::lsp
