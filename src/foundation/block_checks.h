// Block checks: every opening word of a block (If, Procedure, Class,
// Method, BeginPublic ...) needs its closing word in the same file, and every
// closing word an open block. A missing EndMethod or EndClass draws no
// message from the translation, yet the translated source never ends its
// procedure; these checks name the block where it opens.
//
// The lines are read as the user wrote them, token by token (strings and
// comments are no code). A macro's body is skipped whole, since a macro may
// hold half a block on purpose. The branches of CompilerIf and
// CompilerSelect are followed one by one from the same state: code that
// opens a procedure once per branch and closes it once after the branches is
// sound. Where the branches leave different blocks open, the rest of the
// file is not judged.
#pragma once

#include <unordered_set>
#include <vector>

#include "foundation/class_checks.h"
#include "foundation/line_store.h"
#include "text/text.h"

namespace qblx {

struct RunContext;

// The macros met so far whose bodies open a block without closing it or
// close one they did not open (`Macro Loop : Repeat : EndMacro`). Where one
// is used, the blocks around it cannot be told from the text, and the rest
// of its file is not judged. Kept over the files of a run, since a macro is
// used after its definition, often in another file.
struct BlockMacros {
  std::unordered_set<Str> names;  // lower-cased
};

// The messages for the blocks of `lines`, the lines of `file` as written,
// in the order of their lines. `ctx` gives the tokenizer; its lists stay
// as they are.
std::vector<ClassCheckMessage> CheckBlocks(RunContext& ctx, StrView file,
                                           const SourceLineList& lines, BlockMacros& macros);

}  // namespace qblx
