#include "foundation/source_walk.h"

#include <utility>

#include "foundation/class_model.h"
#include "foundation/run_context.h"
#include "foundation/source_passes.h"

namespace qblx {
namespace {

// Reads `file` into ctx.SourceLines (emptied first), telling the observer.
TextFormat ReadInto(RunContext& ctx, StrView file, WalkObserver* observer) {
  ctx.SourceLines.clear();
  const std::string bytes = ReadSourceFile(ctx, file);
  if (observer) observer->FileRead(file, bytes);
  const TextFormat format = AppendSourceLines(ctx, bytes);
  ctx.sourceFile = Str(file);
  return format;
}

// The first step of every walk (see ReadWithIncludes); the include files are
// listed only when `includes` is set.
TextFormat ReadMarkAndCollect(RunContext& ctx, StrView file, StrView includePath,
                              WalkObserver* observer, bool includes,
                              std::vector<PendingInclude>& pending) {
  const TextFormat format = ReadInto(ctx, file, observer);
  MarkPlainLines(ctx);
  CollectConstants(ctx);
  if (includes) CollectIncludes(ctx, includePath, pending);
  return format;
}

class Walk {
 public:
  Walk(RunContext& ctx, const SourceWalkOptions& options)
      : ctx_(ctx), options_(options), observer_(options.observer) {}

  void File(StrView path, int level, int64_t lineRef, StrView includePath) {
    WalkedFile file{path, level, lineRef, includePath};
    std::vector<PendingInclude> pending = Read(file);
    if (options_.purpose == WalkPurpose::Translation) Translation(file, pending);
    else Model(file, pending);
  }

 private:
  std::vector<PendingInclude> Read(WalkedFile& file) {
    std::vector<PendingInclude> pending;
    file.format = ReadMarkAndCollect(ctx_, file.path, file.includePath, observer_,
                                     options_.includes, pending);
    if (observer_) observer_->FileLoaded(ctx_, file);
    return pending;
  }

  // Walks the include files of `file`, unless the observer takes over those
  // of the top file; false when it did.
  bool Includes(const WalkedFile& file, const std::vector<PendingInclude>& pending) {
    const bool top = file.level == 1;
    if (top && observer_ && observer_->TakeOverIncludes(ctx_, pending)) return false;
    // Everything reached through an include takes the line of the top
    // source's include statement.
    for (const PendingInclude& include : pending)
      File(include.path, file.level + 1, file.lineRef != -1 ? file.lineRef : include.lineIndex,
           include.includePath);
    if (top && observer_) observer_->IncludesWalked(ctx_, pending);
    return true;
  }

  // The lines were marked when no structure was known; the include files
  // brought some, which may make more lines matter (source_passes.h).
  void MarkAgainForStructures(bool knownAtRead) {
    if (knownAtRead || ctx_.Structures.empty()) return;
    for (SourceLine& line : ctx_.SourceLines) line.Kind = LineKind::Code;
    MarkPlainLines(ctx_);
  }

  void Translation(const WalkedFile& file, const std::vector<PendingInclude>& pending) {
    const bool structuresKnown = !ctx_.Structures.empty();
    if (pending.empty() || !Includes(file, pending)) {
      // Nothing was written since the file was read, so the lines read, and
      // marked already, are still its own.
      JoinContinuationLinesOfMarkedLines(ctx_);
      MarkAgainForStructures(structuresKnown);
    } else {
      ReadInto(ctx_, file.path, observer_);
      JoinContinuationLines(ctx_);
      MarkPlainLines(ctx_);
    }
    Ready(file);
  }

  void Model(const WalkedFile& file, const std::vector<PendingInclude>& pending) {
    // The passes so far only marked lines: the text stays as read while the
    // include files are walked, so the file need not be read again.
    const bool structuresKnown = !ctx_.Structures.empty();
    SourceLineList lines = std::move(ctx_.SourceLines);
    Includes(file, pending);
    ctx_.SourceLines = std::move(lines);
    ctx_.sourceFile = Str(file.path);
    JoinContinuationLinesOfMarkedLines(ctx_);
    MarkAgainForStructures(structuresKnown);
    if (options_.procedures) CollectProcedures(ctx_, file.level, *options_.procedures);
    ParseClasses(ctx_, ClassParseOptions{.viewer = true, .lineRef = file.lineRef});
    CollectObjectVariables(ctx_, file.level);
    Ready(file);
  }

  void Ready(const WalkedFile& file) {
    ctx_.sourceFile = Str(file.path);
    if (observer_) observer_->FileReady(ctx_, file);
  }

  RunContext& ctx_;
  const SourceWalkOptions& options_;
  WalkObserver* observer_;
};

}  // namespace

void SourceWalk(RunContext& ctx, StrView file, const SourceWalkOptions& options) {
  SourceWalk(ctx, file, options, 0, -1, u"");
}

void SourceWalk(RunContext& ctx, StrView file, const SourceWalkOptions& options, int level,
                int64_t lineRef, StrView includePath) {
  Walk(ctx, options).File(file, level + 1, lineRef, includePath);
}

std::vector<PendingInclude> ReadWithIncludes(RunContext& ctx, StrView file, StrView includePath,
                                             WalkObserver* observer) {
  std::vector<PendingInclude> pending;
  ReadMarkAndCollect(ctx, file, includePath, observer, true, pending);
  return pending;
}

}  // namespace qblx
