// The analysis of each top source (preprocessor/source_analysis.h): one walk
// of the source and its include files gives the translation's messages, the
// viewer's model of the whole project, every member use and each file's
// lines as written. An analysis is kept while none of the files it read has
// changed; after a change of the top source only, what its include files
// gave is taken over when the top source still includes the same files on
// the same lines, with the same constants.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "preprocessor/source_analysis.h"

namespace qblx {
class OverlayPlatform;
}  // namespace qblx

namespace qblx::lsp {

using Project = SourceAnalysis;

class ProjectCache {
 public:
  // The analysis with `top` as the top source. One that could not read
  // every file is kept while `generation` (the workspace's count of text
  // changes) stays the same. The analysis of a cursor may change the
  // model's tokens, nothing else.
  Project& Get(OverlayPlatform& platform, StrView top, uint64_t generation);
  // The last analysis of `top`, up to date or not; null before the first.
  // Its files tell what `top` included when it was made.
  const Project* Last(StrView top) const;
  // The last analysis of `top` when Get would give it as it is, else null.
  Project* Ready(OverlayPlatform& platform, StrView top, uint64_t generation);
  // Every file any analysis met, in the order first met.
  const std::vector<Str>& Files() const { return seen_; }
  // How many analyses took the include files' part over (for tests).
  int reusedIncludeWalks() const;
  // How many analyses of `top` were made, and of all top sources together.
  int AnalysesOf(StrView top) const;
  int analyses() const { return analyses_; }

 private:
  struct Entry {
    std::unique_ptr<Project> project;
    uint64_t generation = 0;
    int analyses = 0;
  };
  static bool Holds(OverlayPlatform& platform, const Entry& entry, uint64_t generation);
  std::map<Str, Entry> projects_;
  std::map<Str, IncludeMemo> memos_;
  std::vector<Str> seen_;
  int analyses_ = 0;
};

// The part of a project that one file holds: its lines as written and the
// classes and procedures it declares, each record with its own line.
struct FileView {
  Str path;
  const SourceLineList* lines = nullptr;  // never null; empty when unread
  std::vector<const ClassEntry*> classes;
  std::vector<const ProcedureEntry*> procedures;
};

// Whether two paths name the same file: without regard to letter case when
// `caseBlind` (Windows).
inline bool SamePath(StrView a, StrView b, bool caseBlind) {
  return caseBlind ? SameText(a, b) : a == b;
}

// `path` as `project` holds it; paths compared as SamePath does.
FileView ViewOf(const Project& project, StrView path, bool caseBlind);
// The lines of `path` as written, as `project` read them; none when it did not.
const SourceLineList& WrittenLines(const Project& project, StrView path, bool caseBlind);

// The column (zero-based, UTF-16) where `word` stands in `line` as a word of
// its own, searched from `from`; the first match or npos.
size_t WordColumn(StrView line, StrView word, size_t from = 0);

}  // namespace qblx::lsp
