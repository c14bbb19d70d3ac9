// textDocument/prepareRename and textDocument/rename: a class or member
// renamed at every place the references find, in every file of the project
// (never inside a string or a comment), as one WorkspaceEdit. Refused with
// an error that says why: a keyword (PureBasic's or the toolset's), a new
// name that is not a PureBasic name, or one that some class the rename
// reaches already has (letter case ignored, as the compiler compares,
// inherited members included).
#pragma once

#include <optional>
#include <vector>

#include "lsp/protocol.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

// A position that names no class or member, or a new name that would change
// what the program means, is refused with an RpcError(kRequestFailed).
PrepareRenameAnswer PrepareRename(Workspace& ws, const PositionRequest& request);
WorkspaceEdit Rename(Workspace& ws, const RenameRequest& request);

}  // namespace qblx::lsp
