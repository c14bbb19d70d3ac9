/*
 * Runs a table of command lines through SplitCommandLine, converts each result to UTF-8 and
 * compares it with the expected list. The cases cover IDE tool lines, empty "" parameters, quotes
 * inside a parameter, an unclosed quote and an empty line.
 */
#include "preprocessor/command_line.h"

#include <gtest/gtest.h>

#include "support/test_util.h"

namespace qblx {
namespace {

TEST(SplitCommandLine, ReadsTheIdesArgumentLines) {
  const struct {
    const char* line;
    std::vector<std::string> parameters;
  } cases[] = {
      // A quoted folder ends in a backslash right before its closing quote.
      {"\"C:\\PureBasic\\Quorbelix.exe\" DebugStart \"C:\\Temp\\PB_EditorOutput.pb\" "
       "\"C:\\Temp\\PB_EditorOutput.pb\" \"C:\\My Work\\\" Format",
       {"C:\\PureBasic\\Quorbelix.exe", "DebugStart", "C:\\Temp\\PB_EditorOutput.pb",
        "C:\\Temp\\PB_EditorOutput.pb", "C:\\My Work\\", "Format"}},
      // "" keeps its place as an empty parameter.
      {"Quorbelix.exe CompileStop \"C:\\Temp\\PB_EditorOutput.pb\" \"\" \"C:\\Work\\\" \"\"",
       {"Quorbelix.exe", "CompileStop", "C:\\Temp\\PB_EditorOutput.pb", "", "C:\\Work\\", ""}},
      {"  q.exe\t a\"b c\"d  ", {"q.exe", "ab cd"}},
      {"\"unclosed quote", {"unclosed quote"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> got;
    for (const Str& p : SplitCommandLine(U(c.line))) got.push_back(ToUtf8(p));
    // Streaming the input line names the failing case.
    EXPECT_EQ(got, c.parameters) << c.line;
  }
}

}  // namespace
}  // namespace qblx
