// Rebuilding a path with the names the file system stores for it.
#pragma once

#include "text/text.h"

namespace qblx {

class Platform;

// The path rebuilt component by component with the names the file system
// reports (long forms of short 8.3 names, the letter case stored on disk).
// The first field (a drive such as C:, or the "\\server\share" of a network
// path, or the root of an absolute POSIX path) is kept as written. The walk
// stops at the first empty field (a doubled or trailing separator); a
// component that does not exist is kept as written together with everything
// after it. A result naming an existing folder ends in a separator.
// Empty text gives empty text.
Str ResolveLongPath(Platform& platform, StrView path);

}  // namespace qblx
