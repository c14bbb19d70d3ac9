// Everything a run of a program shares: the model that lives for the whole
// run, the scratch of the file at hand, and the tokenizer. A program creates
// one at start-up and hands it to every pass; tests create a fresh one per
// case.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "foundation/class_model.h"
#include "foundation/line_store.h"
#include "foundation/scanner.h"
#include "foundation/source_passes.h"
#include "text/text.h"

namespace qblx {

class Platform;
class WalkObserver;

inline constexpr char16_t kPreprocessorTitle[] = u"Quorbelix - Preprocessor";
inline constexpr char16_t kViewerTitle[] = u"Quorbelix - Lumenscopia";

// What lives for the whole run: the class model and the lists it is read
// with, filled file by file as the walk goes.
struct SourceModel {
  std::vector<ClassEntry> ClassEntries;
  std::vector<ObjectVariable> ObjectVariables;
  std::vector<StructureEntry> Structures;
  std::vector<ConstantEntry> SourceConstants;
  std::vector<Str> IncludeFiles;  // full paths of the include files met

  // Lookup of ClassEntries by lower-cased name (the first entry of a name),
  // brought up to date with the entries appended since the last lookup.
  struct ClassIndex {
    std::unordered_map<Str, size_t> first;
    size_t indexed = 0;
  };
  mutable ClassIndex classIndex;
};

// The file the passes work on now: its lines and the tokens of the line at
// hand, replaced with every file the walk reads.
struct FileScratch {
  SourceLineList SourceLines;
  TokenList LineTokens;
  Str sourceFile;  // full path of the file whose lines SourceLines hold

  // The token boundaries of the lines of SourceLines, kept between passes
  // (while keepLineTokens is on; tests switch it off to show that this
  // changes nothing).
  LineTokenCache lineTokens;
  bool keepLineTokens = true;
};

// One run: the model, the file at hand, and the tokenizer and platform every
// pass uses. A walk's observer (source_walk.h) is told of each file's steps.
struct RunContext : SourceModel, FileScratch {
  // The lists start empty; then the tokenizer is created.
  RunContext(Platform& system, StrView title)
      : platform(system), programTitle(title), scanner(CreateScanner(system)) {}

  Platform& platform;
  Str programTitle;  // title of the box for an unreadable source
  std::unique_ptr<PbscScanner> scanner;

  // The passes leave out the lines that a quick look at their text shows
  // cannot concern them (see line_filter.h). Tests switch it off to show that
  // this changes nothing.
  bool skipIrrelevantLines = true;

  // The run's observer: told of the steps of the walks that are handed it
  // (source_walk.h), and of each error in the user's code, which it may take
  // with its place instead of the error box. None in the programs that show
  // boxes.
  WalkObserver* observer = nullptr;
};

}  // namespace qblx
