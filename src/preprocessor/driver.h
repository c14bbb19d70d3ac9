// The translation of one source and, before it, of every file it includes
// into a marker copy beside that file; and the two walks that give the copies
// their sources' text back or delete them.
#pragma once

#include <cstdint>

#include "text/text.h"

namespace qblx {

struct RunContext;
struct WalkedFile;
class WalkObserver;

// Translates `source` (level 0 for the top file) and writes `destination`,
// after every file it includes into a marker copy beside that file.
// `observer`, when given, is told of every step of the walk (source_walk.h),
// of each file's lines before they are translated and once it is modelled.
void TranslateFile(RunContext& ctx, StrView source, StrView destination, int64_t level,
                   StrView includePath, WalkObserver* observer = nullptr);
// Runs the translation passes, in their fixed order, over the file in
// ctx.SourceLines, which is translated at `level` (1 for the top file).
void TranslateLines(RunContext& ctx, int64_t level);
// TranslateLines for lines that MarkPlainLines has marked as they were read;
// `observer`, when given, is told when the file is modelled.
void TranslateMarkedLines(RunContext& ctx, int64_t level, WalkObserver* observer = nullptr);
// The translation passes over the lines of `file` in ctx.SourceLines as a
// walk has them ready (continued lines joined, plain lines marked);
// `observer`, when given, is told when the file is modelled.
void TranslateReadyLines(RunContext& ctx, const WalkedFile& file, WalkObserver* observer);
// Makes the include statements of ctx.SourceLines name the marker copies.
void RewriteIncludeStatements(RunContext& ctx);
void RestoreIncludeSources(RunContext& ctx, StrView file, StrView includePath);
void DeleteIncludeCopies(RunContext& ctx, StrView file, StrView includePath);

}  // namespace qblx
