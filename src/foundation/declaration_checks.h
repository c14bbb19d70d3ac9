// Checks of what a file declares and of the toolset's words where they
// cannot work, against the class model: mistakes the translation passes on
// silently and the compiler reports later, far from their cause or on names
// it never saw in the source.
//
// - a method declared again in a subclass with another visibility, where one
//   of the two is private (the translation reports the other mixes);
// - `Class Goblin Extends Actr`, a parent that is no class;
// - `Define *u.Vectr`, an object pointer typed with a name that is no class,
//   structure or interface, but close to a class's name;
// - `MethodReturn` outside a method, `This\` outside a method, and
//   `x = FreeObject` on a variable that is no object pointer.
#pragma once

#include <unordered_set>
#include <vector>

#include "foundation/class_checks.h"
#include "text/text.h"

namespace qblx {

struct RunContext;

// The names of the structures, interfaces and prototypes met so far in a
// run (lower-cased): a pointer typed with one of them is no object pointer.
// Kept over the files of a run, since a type is used after its declaration,
// often in another file.
struct DeclaredTypes {
  std::unordered_set<Str> names;
};

// The messages for the file whose lines ctx.SourceLines holds (its path
// `file`), in the order of their lines; the file's own structures,
// interfaces and prototypes join `types` first.
std::vector<ClassCheckMessage> CheckDeclarations(RunContext& ctx, StrView file,
                                                 DeclaredTypes& types);

}  // namespace qblx
