// The calls of PureBasic's built-in functions in a file, checked against the
// built-in table (language/builtins.h): a call with fewer arguments than
// the function requires or more than it takes gets a message at the
// function's name, `Function "Mid" takes 2 or 3 arguments, not 1`.
//
// A source may give a built-in's name to a thing of its own (a Procedure,
// Macro, Prototype, an imported function, an array, list or map, also inside
// a module); that name is then no built-in anywhere in the run, so the names
// each file defines are gathered first (OwnNames) and passed to the check.
#pragma once

#include <unordered_map>
#include <vector>

#include "foundation/class_checks.h"
#include "foundation/line_store.h"
#include "text/text.h"

namespace qblx {

struct RunContext;

// The built-in names a run's files give their own things.
struct OwnNames {
  std::unordered_map<Str, std::vector<Str>> files;  // by path: its names, lower-cased
  bool Owns(StrView name) const;
};

// Reads the built-in names `lines` (the lines of `file`) define into `own`,
// in place of what it held for `file`. `ctx` gives the tokenizer; its lists
// stay as they are.
void GatherOwnNames(RunContext& ctx, StrView file, const SourceLineList& lines, OwnNames& own);

// The messages for the built-in calls in ctx.SourceLines (the lines of
// `file`, continued lines joined), in the order of the lines. Calls inside
// a macro's body, behind a backslash, a "." or a module's "::" and of names
// in `own` are not judged, nor calls not closed on their statement.
std::vector<ClassCheckMessage> CheckBuiltinCalls(RunContext& ctx, StrView file,
                                                 const OwnNames& own);

}  // namespace qblx
