// The one walk of a source and its include files. Every program reads a
// source the same way: read the file, mark its plain lines, collect its
// constants and include statements, walk each include file not met before
// (first, recursively), then join the continued lines and run the caller's
// passes over the file. The translation, the class viewer, the language
// server and the checks all walk through here, so they resolve includes alike.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/includes.h"
#include "foundation/line_store.h"
#include "foundation/procedures.h"
#include "text/text.h"

namespace qblx {

struct RunContext;

// The file whose lines ctx.SourceLines hold when an observer is told of it.
struct WalkedFile {
  StrView path = {};    // full path, as read
  int level = 1;        // 1 for the top file, 2 for the files it includes, ...
  int64_t lineRef = -1; // the top source's include statement that reached the
                        // file (-1 for the top file): its records' line in the viewer
  StrView includePath = {};  // IncludePath in effect at the include statement
  TextFormat format = TextFormat::Ansi;  // the encoding the file was read in
};

// What a caller does besides reading: it is told of every file read and of
// every file whose lines are ready, and may take over the walk of the top
// file's include files.
class WalkObserver {
 public:
  virtual ~WalkObserver() = default;
  // A file was read successfully (also a second read of the same file).
  virtual void FileRead(StrView /*path*/, std::string_view /*bytes*/) {}
  // ctx.SourceLines hold the file's lines as read, plain lines marked,
  // before its include files are walked.
  virtual void FileLoaded(RunContext& /*ctx*/, const WalkedFile& /*file*/) {}
  // ctx.SourceLines hold the file's lines, continued lines joined, after its
  // include files were walked; in a model walk the model passes have run.
  virtual void FileReady(RunContext& /*ctx*/, const WalkedFile& /*file*/) {}
  // Translation walks, within FileReady (after the observer's FileReady):
  // the file's classes and object variables are in the model and its lines
  // are not rewritten yet.
  virtual void FileModelled(RunContext& /*ctx*/, const WalkedFile& /*file*/) {}
  // The top file's include statements, before its include files are walked:
  // true when the observer has put the model as it stands after them in
  // place itself, so the walk leaves them out.
  virtual bool TakeOverIncludes(RunContext& /*ctx*/,
                                const std::vector<PendingInclude>& /*pending*/) {
    return false;
  }
  // The top file's include files have been walked.
  virtual void IncludesWalked(RunContext& /*ctx*/,
                              const std::vector<PendingInclude>& /*pending*/) {}
  // Translation walks, after FileReady: true when the observer runs the
  // file's translation passes itself later (TranslateReadyLines), so that
  // the walk neither translates nor writes it.
  virtual bool HoldsTranslation(const WalkedFile& /*file*/) { return false; }
  // Translation walks: true when the translated lines are wanted in memory
  // only (an analysis), so that no file is written.
  virtual bool DiscardsOutput() const { return false; }
  // An error in the user's code at line `line` of ctx.SourceLines (zero
  // based) and one-based column `column`: true when the observer takes it,
  // false to have it shown in the error box. Asked of ctx.observer.
  virtual bool TranslationError(RunContext& /*ctx*/, int64_t /*line*/, int64_t /*column*/,
                                StrView /*message*/) {
    return false;
  }
};

enum class WalkPurpose {
  // The caller's passes change the lines (the observer runs them in
  // FileReady). A file whose include files were walked is read again, since
  // their translation may have written beside it.
  Translation,
  // The class model only: the walk runs the model passes itself (procedures,
  // classes with the viewer's line references, object variables), and the
  // lines of a file stay as read while its include files are walked.
  Model,
};

struct SourceWalkOptions {
  WalkPurpose purpose = WalkPurpose::Model;
  // Model walks: where the procedures go (none are collected when null).
  std::vector<ProcedureEntry>* procedures = nullptr;
  // Whether include files are walked at all; false reads the one file.
  bool includes = true;
  WalkObserver* observer = nullptr;
};

// Walks `file` (a top file: level 1, no line reference, no include path) and
// everything it includes. An unreadable file shows its box and ends the
// program (ProgramExit).
void SourceWalk(RunContext& ctx, StrView file, const SourceWalkOptions& options);
// The same from a file met at `level` - 1 (0 for a top file) with the given
// include path and line reference: the recursion, for callers that keep
// numbering levels their own way.
void SourceWalk(RunContext& ctx, StrView file, const SourceWalkOptions& options, int level,
                int64_t lineRef, StrView includePath);

// The first step of every walk: reads `file` afresh into ctx.SourceLines,
// marks its plain lines, collects its constants and lists its include files
// not met before. For walks over the include tree that do not read sources
// (giving translated copies their text back, deleting them).
std::vector<PendingInclude> ReadWithIncludes(RunContext& ctx, StrView file,
                                             StrView includePath,
                                             WalkObserver* observer = nullptr);

}  // namespace qblx
