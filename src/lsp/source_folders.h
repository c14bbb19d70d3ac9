// The sources under the workspace's folders: every ".pb" and ".pbi" file
// but the translation's own (File_QBLX.pb, the _QBLX_INCLUDE copies),
// found without following links to folders (no loop can trap the listing)
// and without entering folders whose name starts with ".", each with its
// modification time, and the folders walked with theirs (a file created or
// removed changes its folder's time).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "text/text.h"

namespace qblx::lsp {

struct Stamped {
  Str path;
  int64_t time = 0;
};

struct SourceListing {
  std::vector<Stamped> files;    // sorted by path
  std::vector<Stamped> folders;  // the roots and every folder entered
};

// Whether `path` ends in ".pb" or ".pbi" (letter case ignored).
bool IsSourceName(StrView path);

// The sources under `roots`; a root that is a source file itself is listed
// as it is.
SourceListing ListSources(const std::vector<Str>& roots);

// A path as the file system library takes it, and back.
std::filesystem::path NativePath(StrView path);
Str FromNative(const std::filesystem::path& path);

// The modification time of a file or folder, or nothing when it is gone.
std::optional<int64_t> ModificationTime(StrView path);

}  // namespace qblx::lsp
