// textDocument/documentSymbol: the outline of one file, nested as the file
// nests its blocks. Modules hold what their DeclareModule or Module block
// declares; classes hold their members (from the class model), structures
// their fields, interfaces their methods and named enumerations their
// constants; procedures, macros, prototypes, constants and the variables
// declared Global or Threaded stand where they are written. Everything but
// the classes comes from the workspace's declaration index. A block's range
// runs from its first line to its closing one, the selection is its name.
#pragma once

#include <optional>
#include <vector>

#include "lsp/protocol.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

std::vector<DocumentSymbol> DocumentSymbols(Workspace& ws, const DocumentRequest& request);

// The symbol kind the outline gives a declaration of the index; nothing for
// those it leaves out (declares, labels, local variables and parameters).
std::optional<int> DeclarationSymbolKind(const DeclaredName& entry);
// The symbol kind of a class member: field, interface (a prototype) or method.
int MemberSymbolKind(const MemberEntry& member);

}  // namespace qblx::lsp
