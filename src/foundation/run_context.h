// Everything that lives for a whole run of a program: the tokenizer and the
// lists every pass shares. A program creates one at start-up and hands it to
// every pass; tests create a fresh one per case.
#pragma once

#include <functional>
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

inline constexpr char16_t kPreprocessorTitle[] = u"Quorbelix - Preprocessor";
inline constexpr char16_t kViewerTitle[] = u"Quorbelix - Lumenscopia";

struct RunContext {
  // Creates the tokenizer, then the lists, each empty, in this order.
  RunContext(Platform& system, StrView title)
      : platform(system), programTitle(title), scanner(CreateScanner(system)) {}

  Platform& platform;
  Str programTitle;  // title of the box for an unreadable source
  std::unique_ptr<PbscScanner> scanner;
  SourceLineList SourceLines;
  std::vector<ClassEntry> ClassEntries;
  TokenList LineTokens;
  std::vector<ObjectVariable> ObjectVariables;
  std::vector<ConstantEntry> SourceConstants;
  std::vector<Str> IncludeFiles;  // full paths of the include files met
  Str sourceFile;  // full path of the file whose lines SourceLines hold

  // The token boundaries of the lines of SourceLines, kept between passes
  // (while keepLineTokens is on; tests switch it off to show that this
  // changes nothing).
  LineTokenCache lineTokens;
  bool keepLineTokens = true;

  // The passes leave out the lines that a quick look at their text shows
  // cannot concern them (see line_filter.h). Tests switch it off to show that
  // this changes nothing.
  bool skipIrrelevantLines = true;

  // Takes each error in the user's code with its place in ctx.SourceLines
  // (zero-based line index, one-based column) instead of the error box;
  // empty in the programs that show boxes.
  std::function<void(int64_t line, int64_t column, StrView message)> onTranslationError;

  // Called by the translation for each file once its classes and object
  // variables are in the model and before its lines are rewritten, with the
  // file's level (1 for the top file); empty in the programs.
  std::function<void(int64_t level)> onFileModelled;

  // Lookup of ClassEntries by lower-cased name (the first entry of a name),
  // brought up to date with the entries appended since the last lookup.
  struct ClassIndex {
    std::unordered_map<Str, size_t> first;
    size_t indexed = 0;
  };
  mutable ClassIndex classIndex;
};

}  // namespace qblx
