#include "lsp/project.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "foundation/text.h"
#include "platform/platform.h"
#include "preprocessor/overlay_platform.h"

namespace qblx::lsp {

bool ProjectCache::Current(OverlayPlatform& platform, const Project& project) const {
  auto tell = std::move(platform.onRead);
  platform.onRead = nullptr;
  const Str saved = platform.lastRead;
  bool same = true;
  std::string bytes;
  for (const Project::Read& read : project.reads) {
    if (!platform.ReadWholeFile(read.path, bytes) || bytes.size() != read.size ||
        std::hash<std::string_view>{}(bytes) != read.hash) {
      same = false;
      break;
    }
  }
  platform.lastRead = saved;
  platform.onRead = std::move(tell);
  return same;
}

Project& ProjectCache::Get(OverlayPlatform& platform, StrView top) {
  std::unique_ptr<Project>& slot = projects_[Str(top)];
  if (slot && slot->complete && Current(platform, *slot)) return *slot;

  auto project = std::make_unique<Project>();
  project->model = std::make_unique<ViewerModel>(platform);
  platform.ResetRun();
  platform.SetCurrentFolder(FolderPart(top));
  platform.onRead = [&](StrView path, const std::string& bytes) {
    const bool known = std::any_of(project->reads.begin(), project->reads.end(),
                                   [&](const Project::Read& r) { return r.path == path; });
    if (!known)
      project->reads.push_back(
          Project::Read{Str(path), std::hash<std::string_view>{}(bytes), bytes.size()});
  };
  try {
    WalkSource(*project->model, top, 0, -1, u"");
    project->complete = true;
  } catch (const ProgramExit&) {
    // A file could not be read; the model holds what came before it.
  }
  platform.onRead = nullptr;
  project->files.assign(1, Str(top));
  const std::vector<Str>& includes = project->model->ctx.IncludeFiles;
  project->files.insert(project->files.end(), includes.begin(), includes.end());
  for (const Str& file : project->files)
    if (std::find(seen_.begin(), seen_.end(), file) == seen_.end()) seen_.push_back(file);
  slot = std::move(project);
  return *slot;
}

}  // namespace qblx::lsp
