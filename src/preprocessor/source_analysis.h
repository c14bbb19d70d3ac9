// One analysis of a source and its include files: the translation run in
// memory, one walk over the files, gives every message the translation and
// the checks show and, when asked for, the viewer's class model of the
// whole project, every member use of every file with the record it reaches,
// and each file's lines as written. An analysis may keep what the top
// source's include files gave (an IncludeMemo) and take it over in the next
// analysis of the same source while nothing it depends on has changed, so
// that after an edit of the top source only that source is analysed again.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/member_uses.h"
#include "preprocessor/error_places.h"
#include "language/viewer_model.h"
#include "text/text.h"

namespace qblx {

class OverlayPlatform;

// One message of a translation and where it arises.
struct TranslationMessage {
  Str file;        // full path of the file
  int64_t line;    // zero-based line index
  int64_t column;  // one-based column, in UTF-16 code units
  Str text;
  Str note = {};   // a suggestion beside the message: did you mean "Circle"?
  int64_t character = 0;  // one-based column in characters (code points); 0: as column
};

// A file as an analysis read it: a hash and the size of its bytes.
struct ReadStamp {
  Str path;
  size_t hash = 0;
  size_t size = 0;
};

// Whether every file still reads as it did.
bool StillCurrent(OverlayPlatform& platform, const std::vector<ReadStamp>& reads);

class SourceAnalyser;
struct AnalysisOptions;

struct SourceAnalysis {
  SourceAnalysis();
  ~SourceAnalysis();
  SourceAnalysis(SourceAnalysis&&) noexcept;
  SourceAnalysis& operator=(SourceAnalysis&&) noexcept;

  Str top;
  bool complete = false;          // every file could be read
  std::vector<Str> files;         // the top source, then the include files met
  std::vector<ReadStamp> reads;   // every file read, once each

  // The messages, ordered by file path, then line and column (messages at
  // one place in the order they arose); a message on a statement continued
  // with "_" stands where its word was written. A model analysis holds the
  // translation of its top source back until they are first asked for.
  const std::vector<TranslationMessage>& Messages();

  // Analyses with AnalysisOptions::model only.
  // The classes, object variables and procedures as the viewer reads them;
  // model->ctx.SourceLines hold the top source's lines with continued lines
  // joined into their first.
  std::unique_ptr<ViewerModel> model;
  // The member uses of every file, in the order the walk met the files,
  // each found against the model as it stood once the file was read (what
  // the compiler knows there). Their records are the model's.
  // The top source's are found when first asked for.
  template <typename Visit>
  void ForEachUse(Visit&& visit) {
    FindTopUses();
    if (includeUses)
      for (const MemberUse& use : *includeUses) visit(use);
    for (const MemberUse& use : uses) visit(use);
  }
  std::shared_ptr<const std::vector<MemberUse>> includeUses;  // the top's include files'
  std::vector<MemberUse> uses;                                // the others'
  // Each file's lines as written, by full path.
  std::map<Str, std::shared_ptr<const WrittenFile>> written;

 private:
  friend class SourceAnalyser;
  friend SourceAnalysis AnalyseSource(OverlayPlatform&, StrView, const AnalysisOptions&);
  std::vector<TranslationMessage> messages_;
  std::unique_ptr<SourceAnalyser> held_;  // the translation held back
  bool topUsesHeld_ = false;
  void FindTopUses();
};

// What the top source's include files gave one analysis, kept for the next
// analysis of the same top source.
class IncludeMemo {
 public:
  IncludeMemo();
  ~IncludeMemo();
  IncludeMemo(IncludeMemo&&) noexcept;
  IncludeMemo& operator=(IncludeMemo&&) noexcept;
  // How many analyses took it over (for tests).
  int takenOver() const { return takenOver_; }

 private:
  friend class SourceAnalyser;
  struct Phase;
  std::unique_ptr<Phase> phase_;
  int takenOver_ = 0;
};

struct AnalysisOptions {
  // Whether the viewer's model, the member uses and the files' lines as
  // written are wanted besides the messages.
  bool model = false;
  // Model analyses: the memo of the last analysis of the same top source,
  // taken over when it still holds and renewed otherwise.
  IncludeMemo* memo = nullptr;
};

// Translates `file` (a full path) and, first, its include files through
// `platform`, which keeps every write in memory (a model analysis writes
// nothing). `platform` is reset before the run.
SourceAnalysis AnalyseSource(OverlayPlatform& platform, StrView file,
                             const AnalysisOptions& options = {});

}  // namespace qblx
