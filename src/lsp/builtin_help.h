// What the server tells of PureBasic's built-in functions (language/builtins.h):
// whether a word of a line calls one, its declaration, parameters and result
// as text, for completion, signature help and hover; the same texts for the
// built-in constants and structures.
#pragma once

#include "language/builtins.h"
#include "language/viewer_model.h"
#include "text/text.h"

namespace qblx::lsp {

// Whether a word starting at `start` of `line` may name a built-in
// function: not a member (behind "\" or "."), a module's item (behind
// "::"), an address (behind "@"), a constant or a pointer.
bool MayNameBuiltinAt(StrView line, size_t start);

// Whether a procedure of `model` has taken the name `word`.
bool ProcedureNamed(const ViewerModel& model, StrView word);

// The built-in function that the word `word`, starting at `start` of
// `line`, names, where it may name one and no procedure of `model` has taken
// the name; nullptr otherwise.
const BuiltinFunction* BuiltinNamed(const ViewerModel& model, StrView line, size_t start,
                                    StrView word);

// "Result$ = Mid(String$, StartPosition [, Length])".
Str BuiltinDeclarationText(const BuiltinFunction& function);
// "Returns a string (String library)", "Returns nothing (Window library)".
Str BuiltinResultText(const BuiltinFunction& function);
// The declaration, one line per parameter ("Length: integer, optional")
// and the result.
Str BuiltinHoverText(const BuiltinFunction& function);

// "#PB_Any\nBuilt-in constant (Gadget library)".
Str BuiltinConstantText(const BuiltinConstant& constant);
// The structure as it would be declared, then its library.
Str BuiltinStructureText(const BuiltinStructure& structure);

}  // namespace qblx::lsp
