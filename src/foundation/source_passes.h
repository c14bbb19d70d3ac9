// The passes that both programs run over ctx.SourceLines before or beside the
// class parser: plain-line marks, constants, continuation lines and
// class-typed pointer variables.
#pragma once

#include <cstdint>

#include "foundation/line_store.h"
#include "text/text.h"

namespace qblx {

struct RunContext;

struct ConstantEntry {
  Str Name;   // with its "#", as written
  Str Value;
};

struct ObjectVariable {
  Str VarName;          // with its "*", as written
  Str ClassName;        // as written in the declaration
  int64_t LineIndex = 0;
  int64_t TokenIndex = 0;
  bool InRoutine = false;
  Str EnclosingClass;
  bool IsGlobal = false;
  int64_t Depth = 0;
};

// Sets Kind = LineKind::Plain on lines that hold nothing for the toolset.
void MarkPlainLines(RunContext& ctx);
// Appends the constants the source defines to ctx.SourceConstants.
void CollectConstants(RunContext& ctx);
// Joins statements continued with a lone "_" into their first line; the
// number of lines stays.
void JoinContinuationLines(RunContext& ctx);
// JoinContinuationLines over lines that MarkPlainLines has marked as they
// were read: the lines are marked afresh only when a join changed them.
void JoinContinuationLinesOfMarkedLines(RunContext& ctx);
// Where column `column` (one-based, UTF-16 units) of line `line` of the
// joined lines stands in `written`, the lines before JoinContinuationLines:
// on a continuation line when it falls into the text moved from there, else
// where it was. Uses the tokenizer of `ctx` only.
struct WrittenPlace {
  int64_t line = 0;
  int64_t column = 1;
};
WrittenPlace WrittenPlaceOf(RunContext& ctx, const SourceLineList& written, int64_t line,
                            int64_t column);
// Appends the pointer variables declared with a class type.
void CollectObjectVariables(RunContext& ctx, int64_t depth);

}  // namespace qblx
