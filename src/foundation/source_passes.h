// The passes that both programs run over ctx.SourceLines before or beside the
// class parser: plain-line marks, constants, continuation lines and
// class-typed pointer variables.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/line_store.h"
#include "text/text.h"

namespace qblx {

struct RunContext;

struct ConstantEntry {
  Str Name;   // with its "#", as written
  Str Value;
};

// A variable whose type the expressions behind a backslash follow: a
// pointer typed with a class ("*shape.Circle"), or a variable, pointer,
// list, map or array typed with a structure of the program ("s.Slot",
// "*p.Slot", "NewList slots.Slot()", "Dim arr.Slot(3)").
struct ObjectVariable {
  Str VarName;          // as written, with a pointer's "*"
  Str ClassName;        // the class or structure as written in the declaration
  int64_t LineIndex = 0;
  int64_t TokenIndex = 0;
  bool InRoutine = false;
  Str EnclosingClass;
  bool IsGlobal = false;
  int64_t Depth = 0;
};

// One field of a structure of the program, with the class or structure
// its type names ("*obj.Box" gives obj and Box, "items.Slot[4]" items and
// Slot; "count.i" gives count and i).
struct StructureField {
  Str Name;
  Str TypeName;
};

// A Structure ... EndStructure block of the program.
struct StructureEntry {
  Str Name;
  Str Parent;  // the structure it extends, "" when none
  std::vector<StructureField> Fields;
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
// Appends the structures the file declares to ctx.Structures, and the
// variables typed with a class or structure to ctx.ObjectVariables: every
// "*name.Class" and "*name.Structure", and "name.Structure" (arrays, lists
// and maps too) where it declares a variable. Shared gives a variable
// without a type the type of the main code's variable of that name.
void CollectObjectVariables(RunContext& ctx, int64_t depth);

// The structure named `name` (ignoring case), or nullptr.
const StructureEntry* FindStructure(const RunContext& ctx, StrView name);
// The field named `name` (ignoring case) of structure `structure` or of a
// structure it extends, or nullptr.
const StructureField* FindStructureField(const RunContext& ctx, StrView structure, StrView name);

}  // namespace qblx
