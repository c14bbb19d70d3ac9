// Include statements: which files a source includes, as full paths, each
// listed once per process.
#pragma once

#include <cstdint>
#include <vector>

#include "text/text.h"

namespace qblx {

struct RunContext;

// An include file newly met in the current file.
struct PendingInclude {
  Str path;           // full path of the include file
  Str includePath;    // IncludePath in effect at the statement ("" or ending in "\")
  int64_t lineIndex;  // index of the line holding the statement
};

// Lists the IncludeFile / XIncludeFile statements of the file in
// ctx.SourceLines, starting with `includePath`; appends new files to
// ctx.IncludeFiles and to `pending`.
void CollectIncludes(RunContext& ctx, StrView includePath, std::vector<PendingInclude>& pending);
// The file or folder name that the text after an include keyword denotes:
// string literals and constants joined, everything else dropped; `line` is
// the statement's line in ctx.SourceLines (-1 when not known), for the
// compiler's line constant. ctx.LineTokens comes back unchanged.
Str ResolveIncludeTarget(RunContext& ctx, StrView statementText, int64_t line = -1);

// Whether `path` names its place in full: from a root ("/x", "\\server\x")
// or a drive ("C:\x"). An include path is not put in front of such a path.
bool IsRootedPath(StrView path);

}  // namespace qblx
