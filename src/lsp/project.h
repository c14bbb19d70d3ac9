// The viewer's model of a source and its include files, walked as the
// viewer walks it (WalkSource with the source as the top file), kept while
// none of the files it read has changed. After a change of the top source
// only, its include files are not walked again: the model as it stood after
// them is taken over when the top source still includes the same files on
// the same lines, with the same constants.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/includes.h"
#include "foundation/member_uses.h"
#include "foundation/source_passes.h"
#include "language/viewer_model.h"

namespace qblx {
class OverlayPlatform;
}  // namespace qblx

namespace qblx::lsp {

// A file read by a walk: a hash and the size of its bytes.
struct ReadStamp {
  Str path;
  size_t hash = 0;
  size_t size = 0;
};

struct Project {
  std::unique_ptr<ViewerModel> model;
  bool complete = false;   // every file could be read
  std::vector<Str> files;  // the top source, then the include files met
  std::vector<ReadStamp> reads;
  // The member uses of every file, found when first asked for
  // (project_uses.h); they go with the model they were found against.
  std::optional<std::vector<MemberUse>> uses;
};

class ProjectCache {
 public:
  // The model with `top` as the viewer's top source. The analysis of a
  // cursor may change the model's tokens, nothing else.
  Project& Get(OverlayPlatform& platform, StrView top);
  // Every file any walk met, in the order first met.
  const std::vector<Str>& Files() const { return seen_; }
  // How many walks took over the include files' model (for tests).
  int reusedIncludeWalks() const { return reused_; }

 private:
  // The model right after the top source's include files were walked, and
  // what it depends on.
  struct IncludePhase {
    std::vector<ConstantEntry> constantsBefore;  // after the top's own constants
    std::vector<PendingInclude> pending;
    std::vector<ReadStamp> reads;                // the include files' bytes
    std::vector<ClassEntry> classes;
    std::vector<ObjectVariable> objects;
    std::vector<ConstantEntry> constants;
    std::vector<Str> includeFiles;
    std::vector<ProcedureEntry> procedures;
  };

  class Reuse;
  std::unique_ptr<Project> Walk(OverlayPlatform& platform, StrView top);

  std::map<Str, std::unique_ptr<Project>> projects_;
  std::map<Str, IncludePhase> phases_;
  std::vector<Str> seen_;
  int reused_ = 0;
};

// Whether every file still reads as it did.
bool StillCurrent(OverlayPlatform& platform, const std::vector<ReadStamp>& reads);

}  // namespace qblx::lsp
