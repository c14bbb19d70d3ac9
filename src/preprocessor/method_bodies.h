// Method bodies and calls through objects: This becomes *This, hidden members
// get their prefix, calls pass the object, and Parent calls go to the
// inherited procedure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "text/text.h"

namespace qblx {

struct RunContext;
struct ObjectVariable;

void WriteThisAsPointer(RunContext& ctx);
void RenameHiddenMembers(RunContext& ctx);
// `level` is the include depth of the file (1 for the top file).
void InsertObjectArguments(RunContext& ctx, int64_t level);
void TranslateParentCalls(RunContext& ctx);

// A place in the line store: line index and token index in that line.
struct SourcePosition {
  int64_t line = 0;
  int64_t token = 0;
};

// Answers "which declaration types this pointer variable here?" for one file
// at include depth `level`, with the result of a search of the records from
// the last to the first, without walking over every record of that name:
// the records of deeper files are reduced to the last fitting one, and those
// of the file's own depth are kept in runs of ascending positions with the
// last fitting record up to each element precomputed.
class ObjectVariableIndex {
 public:
  // Keeps views of the records' names: `records` must stay unchanged while
  // the index is used.
  ObjectVariableIndex(const std::vector<ObjectVariable>& records, int64_t level);

  // Index in `records` of the last record that types `root` (compared without
  // letter case) at `at`, or -1. `procedureStart` counts only while
  // `inProcedure` is set.
  ptrdiff_t Find(StrView root, SourcePosition at, bool inProcedure,
                 SourcePosition procedureStart) const;

 private:
  struct Record {
    ptrdiff_t index;  // in the record list
    SourcePosition position;
    // Positions in the run (not the record list) of the last record up to
    // this one that is global or outside a routine / global / in a routine.
    ptrdiff_t lastOutside;
    ptrdiff_t lastGlobal;
    ptrdiff_t lastRoutine;
  };
  using Run = std::vector<Record>;
  struct Name {
    ptrdiff_t deeperOutside = -1;  // fits outside procedures
    ptrdiff_t deeperInside = -1;   // fits inside procedures
    std::vector<Run> runs;         // same-depth records, positions ascending in each
  };
  // Names compared without letter case.
  struct NoCaseHash {
    size_t operator()(StrView text) const;
  };
  struct NoCaseEqual {
    bool operator()(StrView a, StrView b) const { return SameText(a, b); }
  };
  std::unordered_map<StrView, Name, NoCaseHash, NoCaseEqual> names_;
};

}  // namespace qblx
