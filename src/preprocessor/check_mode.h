// `quorbelix --check File.pb`: the translation of a source and its include
// files run in memory, every message it would show, the block checks
// (foundation/block_checks.h) and the class checks (foundation/class_checks.h)
// of each file, as lines "file:line:column: error: text", the form editors
// and build logs read, ordered by file and line. A suggestion for a message
// of the translation follows it as a line "file:line:column: note: text", so
// that the message itself stays word for word what the translation shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "preprocessor/source_analysis.h"
#include "text/text.h"

namespace qblx {

class Platform;
class OverlayPlatform;

// Translates `file` (a full path) and, first, its include files through
// `platform`, which keeps every write in memory; the messages of the
// translation and the checks of every file, ordered by file path, then line
// and column (messages at one place in the order they arose). A message on
// a statement continued with "_" stands on the line and column where its
// word was written. `platform` is reset before the run. `files`, when
// given, receives `file` and every include file the run met.
std::vector<TranslationMessage> TranslateInMemory(OverlayPlatform& platform, StrView file,
                                                  std::vector<Str>* files = nullptr);

// "file:line:column: error: text\n", line and column counted from 1, the
// column in characters; the note, if any, follows as
// "file:line:column: note: text\n".
std::string CheckLine(const TranslationMessage& message);

// Runs the check of args[1] (args[0] is "--check"); appends the lines to
// `out` and returns the exit code: 1 when there was any message, 2 when the
// command line names no file, 0 otherwise.
int RunCheck(Platform& platform, const std::vector<Str>& args, std::string& out);

}  // namespace qblx
