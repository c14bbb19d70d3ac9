// The project a workspace folder belongs to. An editor may start the server
// on a folder inside the project (lib/, where the include files are), whose
// sources are then included from above it; a rename would miss them. The
// project's folder is the nearest one at or above the workspace's folder
// that holds a PureBasic project file (*.pbp) or a version-control folder
// (.git, .hg, .svn); a project file also names sources that may lie
// elsewhere.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "text/text.h"

namespace qblx::lsp {

struct ProjectRoot {
  Str folder;
  std::vector<Str> sources;  // the files its project files name, full paths
};

// The files a project file lists (the `name` of each `<file>` element),
// read from its XML text without a full XML reader: comments are skipped,
// the five named entities and numeric references decoded. Relative names
// are taken from `projectFolder`; either slash separates folders.
std::vector<Str> ProjectFileSources(std::string_view xml, StrView projectFolder);

// The nearest folder at or above `folder` that holds a project file or a
// version-control folder; nothing when no folder up to the file system's
// root does.
std::optional<ProjectRoot> FindProjectRoot(Platform& system, StrView folder);

}  // namespace qblx::lsp
