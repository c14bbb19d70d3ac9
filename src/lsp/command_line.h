// The command line of quorbelix-lsp: without arguments (or with --stdio, which
// some clients add) the server runs over standard input and output; --help
// and --version answer and end; anything else is refused with the usage.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qblx::lsp {

// The usage text, ending in a line feed.
std::string LspUsage();

// `args` without the program name. Nothing when the server is to run;
// otherwise the exit code (0 after --help or --version, 2 for an argument it
// does not know), with the answer in `out` or the refusal and usage in `err`.
std::optional<int> HandleLspCommandLine(const std::vector<std::string>& args, std::string& out,
                                        std::string& err);

}  // namespace qblx::lsp
