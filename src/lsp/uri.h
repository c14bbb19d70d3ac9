// "file:" URIs and the paths of this system: percent-encoding, and on
// Windows the drive letter and backslashes.
#pragma once

#include <string>
#include <string_view>

#include "text/text.h"

namespace qblx::lsp {

// The path a file URI names, or "" for another scheme or a broken URI.
// `windows` chooses the form: "file:///c%3A/a/b.pb" gives "c:\a\b.pb" there
// and "/c:/a/b.pb" elsewhere.
Str PathFromUri(std::string_view uri, bool windows);
std::string UriFromPath(StrView path, bool windows);

}  // namespace qblx::lsp
