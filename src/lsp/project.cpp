#include "lsp/project.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "foundation/class_model.h"
#include "foundation/line_store.h"
#include "foundation/run_context.h"
#include "foundation/source_walk.h"
#include "platform/overlay_platform.h"
#include "platform/platform.h"
#include "text/text.h"

namespace qblx::lsp {
namespace {

ReadStamp ReadOf(StrView path, std::string_view bytes) {
  return ReadStamp{Str(path), std::hash<std::string_view>{}(bytes), bytes.size()};
}

bool SameConstants(const std::vector<ConstantEntry>& a, const std::vector<ConstantEntry>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const ConstantEntry& x, const ConstantEntry& y) {
                      return x.Name == y.Name && x.Value == y.Value;
                    });
}

bool SamePending(const std::vector<PendingInclude>& a, const std::vector<PendingInclude>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const PendingInclude& x, const PendingInclude& y) {
                      return x.path == y.path && x.includePath == y.includePath &&
                             x.lineIndex == y.lineIndex;
                    });
}

}  // namespace

bool StillCurrent(OverlayPlatform& platform, const std::vector<ReadStamp>& reads) {
  std::string bytes;
  for (const ReadStamp& read : reads) {
    if (!platform.Peek(read.path, bytes)) return false;
    const ReadStamp now = ReadOf(read.path, bytes);
    if (now.size != read.size || now.hash != read.hash) return false;
  }
  return true;
}

// Records what the walk reads, and takes the model after the top source's
// include files over from the last walk when nothing it depends on changed.
class ProjectCache::Reuse final : public WalkObserver {
 public:
  Reuse(OverlayPlatform& platform, Project& project, IncludePhase& phase, int& reused)
      : platform_(platform), project_(project), phase_(phase), reused_(reused) {}

  void FileRead(StrView path, std::string_view bytes) override {
    std::vector<ReadStamp>& reads = walkingIncludes_ ? includeReads_ : project_.reads;
    const bool known = std::any_of(reads.begin(), reads.end(),
                                   [&](const ReadStamp& r) { return r.path == path; });
    if (!known) reads.push_back(ReadOf(path, bytes));
  }

  bool TakeOverIncludes(RunContext& ctx, const std::vector<PendingInclude>& pending) override {
    ViewerModel& model = *project_.model;
    if (!pending.empty() && SameConstants(phase_.constantsBefore, ctx.SourceConstants) &&
        SamePending(phase_.pending, pending) && !phase_.reads.empty() &&
        StillCurrent(platform_, phase_.reads)) {
      ctx.ClassEntries = phase_.classes;
      ctx.ObjectVariables = phase_.objects;
      ctx.SourceConstants = phase_.constants;
      ctx.IncludeFiles = phase_.includeFiles;
      model.Procedures = phase_.procedures;
      project_.reads.insert(project_.reads.end(), phase_.reads.begin(), phase_.reads.end());
      ++reused_;
      return true;
    }
    phase_ = IncludePhase{};
    phase_.constantsBefore = ctx.SourceConstants;
    walkingIncludes_ = true;
    return false;
  }

  void IncludesWalked(RunContext& ctx, const std::vector<PendingInclude>& pending) override {
    walkingIncludes_ = false;
    project_.reads.insert(project_.reads.end(), includeReads_.begin(), includeReads_.end());
    phase_.pending = pending;
    phase_.reads = std::move(includeReads_);
    phase_.classes = ctx.ClassEntries;
    phase_.objects = ctx.ObjectVariables;
    phase_.constants = ctx.SourceConstants;
    phase_.includeFiles = ctx.IncludeFiles;
    phase_.procedures = project_.model->Procedures;
  }

 private:
  OverlayPlatform& platform_;
  Project& project_;
  IncludePhase& phase_;
  int& reused_;
  bool walkingIncludes_ = false;
  std::vector<ReadStamp> includeReads_;
};

std::unique_ptr<Project> ProjectCache::Walk(OverlayPlatform& platform, StrView top) {
  auto project = std::make_unique<Project>();
  project->model = std::make_unique<ViewerModel>(platform);
  ViewerModel& model = *project->model;
  Reuse reuse(platform, *project, phases_[Str(top)], reused_);
  try {
    SourceWalk(model.ctx, top,
               SourceWalkOptions{.purpose = WalkPurpose::Model,
                                 .procedures = &model.Procedures,
                                 .observer = &reuse});
    project->complete = true;
  } catch (const ProgramExit&) {
    // A file could not be read; the model holds what came before it.
    phases_.erase(Str(top));
  }
  return project;
}

Project& ProjectCache::Get(OverlayPlatform& platform, StrView top) {
  std::unique_ptr<Project>& slot = projects_[Str(top)];
  if (slot && slot->complete && StillCurrent(platform, slot->reads)) return *slot;

  platform.ResetRun();
  platform.SetCurrentFolder(FolderPart(top));
  slot = Walk(platform, top);
  Project& project = *slot;
  project.files.assign(1, Str(top));
  const std::vector<Str>& includes = project.model->ctx.IncludeFiles;
  project.files.insert(project.files.end(), includes.begin(), includes.end());
  for (const Str& file : project.files)
    if (std::find(seen_.begin(), seen_.end(), file) == seen_.end()) seen_.push_back(file);
  return project;
}

}  // namespace qblx::lsp
