/*
 * Splits a command line in one pass over its characters, flipping a quoted flag at each double
 * quote and ending a parameter at an unquoted blank or tab.
 */
#include "preprocessor/command_line.h"

namespace qblx {

std::vector<Str> SplitCommandLine(StrView line) {
  std::vector<Str> parameters;
  size_t i = 0;
  for (;;) {
    while (i < line.size() && (line[i] == u' ' || line[i] == u'\t')) ++i;
    if (i >= line.size()) break;
    Str parameter;
    bool quoted = false;
    for (; i < line.size(); ++i) {
      const char16_t c = line[i];
      if (c == u'"') {
        quoted = !quoted;
      } else if (!quoted && (c == u' ' || c == u'\t')) {
        break;
      } else {
        parameter += c;
      }
    }
    // The parameter is stored even when empty, so a lone "" keeps its place.
    parameters.push_back(std::move(parameter));
  }
  return parameters;
}

}  // namespace qblx
