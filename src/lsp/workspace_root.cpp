// The workspace's folders widened to the project around them.
#include <algorithm>

#include "lsp/project_root.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

// Walks every source first so includers_ is complete before include files are judged; rootSettled_
// then makes later calls return false at once.
bool Workspace::SettleRoot() {
  if (rootSettled_ || folders_.empty()) return false;
  while (IndexStep()) {}
  rootSettled_ = true;
  auto inside = [&](StrView path, StrView folder) {
    // A strict SamePath prefix ending at a separator, or a folder already ending in one: for "/w",
    // "/w/a.pb" is inside, "/wx/a.pb" is not.
    if (path.size() <= folder.size() || !SamePath(path.substr(0, folder.size()), folder)) return false;
    const char16_t next = path[folder.size()];
    return next == u'/' || next == u'\\' || folder.ends_with(u'/') || folder.ends_with(u'\\');
  };
  auto covered = [&](const std::vector<Str>& folders, StrView path) {
    return std::any_of(folders.begin(), folders.end(),
                       [&](const Str& f) { return SamePath(f, path) || inside(path, f); });
  };
  std::vector<Str> folders;
  std::vector<Str> sources;
  bool changed = false;
  for (const Str& folder : folders_) {
    // An include file of the folder that no source of the workspace includes.
    const bool orphan = std::any_of(listing_.files.begin(), listing_.files.end(), [&](const Stamped& file) {
      return EndsWithNoCase(file.path, u".pbi") && inside(file.path, folder) && !includers_.count(Key(file.path));
    });
    std::optional<ProjectRoot> project;
    // Only folders holding an orphan include file are searched for a project root; without one
    // found, the folder stays as given.
    if (orphan) project = FindProjectRoot(system_, folder);
    if (!project) {
      folders.push_back(folder);
      continue;
    }
    changed = changed || !SamePath(project->folder, folder);
    folders.push_back(project->folder);
    for (Str& source : project->sources) sources.push_back(std::move(source));
  }
  // A folder inside another one is listed with it.
  std::vector<Str> kept;
  for (size_t i = 0; i < folders.size(); ++i) {
    bool within = covered(kept, folders[i]);
    // A folder is dropped when a kept one covers it or a later one contains it; of two equal
    // folders the first stays.
    for (size_t j = i + 1; j < folders.size() && !within; ++j) within = inside(folders[i], folders[j]);
    if (!within) kept.push_back(folders[i]);
  }
  std::vector<Str> outside;
  for (Str& source : sources)
    if (!covered(kept, source) && !covered(outside, source)) outside.push_back(std::move(source));
  if (!changed && outside.empty()) return false;
  folders_ = std::move(kept);
  projectSources_ = std::move(outside);
  List();
  return true;
}

Str Workspace::OpenIncludeWithoutIncluders() {
  if (folders_.empty()) return Str();
  // As in SettleRoot, every source is walked first so includers_ is complete.
  while (IndexStep()) {}
  for (const Str& path : open_)
    if (EndsWithNoCase(path, u".pbi") && !includers_.count(Key(path))) return path;
  return Str();
}

}  // namespace qblx::lsp
