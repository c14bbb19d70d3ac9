// What a declared name reads like in a hover or a completion item: its
// declaration as written (a structure with its fields, an interface with
// its methods) and the comment block written directly above it, its
// documentation.
#pragma once

#include "lsp/declarations.h"

namespace qblx::lsp {

// The text of the consecutive comment lines (";" first on the line, blanks
// before it allowed) directly above line `line`, their ";" and one blank
// after it taken off, in the order written; "" when there are none.
Str DocComment(const FileDeclarations& file, int64_t line);

// The declaration as code: "Procedure.s Join(a$, b$)", "#Max = 10",
// "Structure Point" with its fields and "EndStructure".
Str DeclarationCode(const FileDeclarations& file, const DeclaredName& entry);

// The hover of a declared name: in markdown a ```purebasic block with the
// code, then the documentation; in plain text the code, a blank line and
// the documentation.
Str DeclarationHover(const FileDeclarations& file, const DeclaredName& entry, bool markdown);

// A short kind word for completion details and outlines: "procedure",
// "structure field", "global variable", …
Str DeclarationKindText(const DeclaredName& entry);

}  // namespace qblx::lsp
