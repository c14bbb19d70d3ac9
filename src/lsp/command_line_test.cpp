/*
 * Checks that each listed argument list runs the server, answers or is refused, comparing the exit
 * code and both output strings exactly.
 */
#include "lsp/command_line.h"

#include <gtest/gtest.h>

namespace qblx::lsp {
namespace {

TEST(LspCommandLine, OptionsAnswerRunOrRefuse) {
  const std::string version = "quorbelix-lsp " QBLX_VERSION "\n";
  struct Case {
    std::vector<std::string> args;
    std::optional<int> code;
    std::string out;  // exact, or "usage"
    std::string err;  // the refusal line, followed by the usage
  } cases[] = {
      {{}, std::nullopt, "", ""},
      {{"--stdio"}, std::nullopt, "", ""},
      {{"--help"}, 0, "usage", ""},
      {{"-h"}, 0, "usage", ""},
      {{"--version"}, 0, version, ""},
      {{"--stdio", "--version"}, 0, version, ""},
      {{"--port", "--help"}, 0, "usage", ""},
      {{"--port"}, 2, "", "quorbelix-lsp: unknown option '--port'\n"},
      {{"--stdio", "-x"}, 2, "", "quorbelix-lsp: unknown option '-x'\n"},
      {{"Main.pb"}, 2, "", "quorbelix-lsp: unexpected argument 'Main.pb'\n"},
      {{"-"}, 2, "", "quorbelix-lsp: unexpected argument '-'\n"},
  };
  for (const Case& c : cases) {
    std::string out, err;
    // The arguments are printed on failure so the failing case can be told apart.
    EXPECT_EQ(HandleLspCommandLine(c.args, out, err), c.code) << testing::PrintToString(c.args);
    EXPECT_EQ(out, c.out == "usage" ? LspUsage() : c.out);
    // A refusal's err is its one line followed by the full usage, while an empty expected err
    // means nothing was written there.
    EXPECT_EQ(err, c.err.empty() ? "" : c.err + LspUsage());
  }
}

}  // namespace
}  // namespace qblx::lsp
