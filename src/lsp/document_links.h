// textDocument/documentLink: the file names of IncludeFile, XIncludeFile
// and IncludeBinary statements, each a link to the file it resolves to as
// the translation resolves it: constants (the compiler's own that name the
// file at hand too) joined with the literals, after the IncludePath in
// effect, from the top source's folder. A name that leads to no file gets
// no link.
#pragma once

#include <vector>

#include "lsp/protocol.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

std::vector<DocumentLink> DocumentLinks(Workspace& ws, const DocumentRequest& request);

}  // namespace qblx::lsp
