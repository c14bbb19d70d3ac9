#include "lsp/project.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "foundation/class_model.h"
#include "foundation/line_store.h"
#include "foundation/run_context.h"
#include "foundation/text.h"
#include "platform/platform.h"
#include "preprocessor/overlay_platform.h"

namespace qblx::lsp {
namespace {

FileRead ReadOf(StrView path, const std::string& bytes) {
  return FileRead{Str(path), std::hash<std::string_view>{}(bytes), bytes.size()};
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

bool StillCurrent(OverlayPlatform& platform, const std::vector<FileRead>& reads) {
  auto tell = std::move(platform.onRead);
  platform.onRead = nullptr;
  const Str saved = platform.lastRead;
  bool same = true;
  std::string bytes;
  for (const FileRead& read : reads) {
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

// WalkSource (file, level 0, line reference -1, no include path), step by
// step, so that the walk of the include files can be taken over.
std::unique_ptr<Project> ProjectCache::Walk(OverlayPlatform& platform, StrView top) {
  auto project = std::make_unique<Project>();
  project->model = std::make_unique<ViewerModel>(platform);
  ViewerModel& model = *project->model;
  RunContext& ctx = model.ctx;
  std::vector<FileRead>* reads = &project->reads;
  platform.onRead = [&reads](StrView path, const std::string& bytes) {
    const bool known = std::any_of(reads->begin(), reads->end(),
                                   [&](const FileRead& r) { return r.path == path; });
    if (!known) reads->push_back(ReadOf(path, bytes));
  };
  try {
    LoadSourceLines(ctx, top);
    MarkPlainLines(ctx);
    CollectConstants(ctx);
    std::vector<PendingInclude> pending;
    CollectIncludes(ctx, u"", pending);
    SourceLineList lines = std::move(ctx.SourceLines);

    IncludePhase& phase = phases_[Str(top)];
    if (!pending.empty() && SameConstants(phase.constantsBefore, ctx.SourceConstants) &&
        SamePending(phase.pending, pending) && !phase.reads.empty() &&
        StillCurrent(platform, phase.reads)) {
      ctx.ClassEntries = phase.classes;
      ctx.ObjectVariables = phase.objects;
      ctx.SourceConstants = phase.constants;
      ctx.IncludeFiles = phase.includeFiles;
      model.Procedures = phase.procedures;
      project->reads.insert(project->reads.end(), phase.reads.begin(), phase.reads.end());
      ++reused_;
    } else {
      phase = IncludePhase{};
      phase.constantsBefore = ctx.SourceConstants;
      std::vector<FileRead> includeReads;
      reads = &includeReads;
      for (const PendingInclude& include : pending)
        WalkSource(model, include.path, 1, include.lineIndex, include.includePath);
      reads = &project->reads;
      project->reads.insert(project->reads.end(), includeReads.begin(), includeReads.end());
      phase.pending = pending;
      phase.reads = std::move(includeReads);
      phase.classes = ctx.ClassEntries;
      phase.objects = ctx.ObjectVariables;
      phase.constants = ctx.SourceConstants;
      phase.includeFiles = ctx.IncludeFiles;
      phase.procedures = model.Procedures;
    }

    ctx.SourceLines = std::move(lines);
    JoinContinuationLinesOfMarkedLines(ctx);
    CollectProcedures(model, 1);
    ParseClasses(ctx, ClassParseOptions{.viewer = true, .lineRef = -1});
    CollectObjectVariables(ctx, 1);
    project->complete = true;
  } catch (const ProgramExit&) {
    // A file could not be read; the model holds what came before it.
    phases_.erase(Str(top));
  }
  platform.onRead = nullptr;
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
