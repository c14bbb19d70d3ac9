// `quorbelix --check File.pb`: the translation of a source and its include
// files run in memory, and every message it would show, followed by the
// class checks of each file (foundation/class_checks.h), as lines
// "file:line:column: error: text", the form editors and build logs read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text/text.h"

namespace qblx {

class Platform;
class OverlayPlatform;

// One message of a translation and where it arises.
struct TranslationMessage {
  Str file;        // full path of the file
  int64_t line;    // zero-based line index
  int64_t column;  // one-based column, in UTF-16 code units
  Str text;
};

// Translates `file` (a full path) and, first, its include files through
// `platform`, which keeps every write in memory; the messages in the order
// the passes meet them, then the class checks of every file (class_checks.h).
// `platform` is reset before the run. `files`, when
// given, receives `file` and every include file the run met.
std::vector<TranslationMessage> TranslateInMemory(OverlayPlatform& platform, StrView file,
                                                  std::vector<Str>* files = nullptr);

// "file:line:column: error: text\n", line and column counted from 1.
std::string CheckLine(const TranslationMessage& message);

// Runs the check of args[1] (args[0] is "--check"); appends the lines to
// `out` and returns the exit code: 1 when there was any message, 2 when the
// command line names no file, 0 otherwise.
int RunCheck(Platform& platform, const std::vector<Str>& args, std::string& out);

}  // namespace qblx
