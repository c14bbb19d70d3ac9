// The preprocessor's reading of a Windows command line.
#pragma once

#include <vector>

#include "text/text.h"

namespace qblx {

// Splits a command line into its parameters, the program name first. Blanks
// and tabs outside double quotes separate parameters; each double quote
// switches quoting on or off and is dropped; "" is an empty parameter. A
// backslash is an ordinary character: the IDE passes folders such as
// "C:\Work\" whose backslash stands right before the closing quote.
std::vector<Str> SplitCommandLine(StrView line);

}  // namespace qblx
