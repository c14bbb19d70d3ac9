// Diagnostics the editor asks for: textDocument/diagnostic for one file and
// workspace/diagnostic for every source of the workspace, each report with
// a result id drawn from its diagnostics, so that a file whose diagnostics
// are the ones the editor holds (its previous result id) is answered
// "unchanged". A file's diagnostics are its messages in the translation of
// the top source it belongs to, the first one that includes it.
#pragma once

#include "lsp/dispatch.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

// textDocument/diagnostic: a full or an unchanged report of the document.
json DocumentDiagnosticReport(Workspace& ws, const json& params);

// workspace/diagnostic: a report of every source the workspace lists and
// every open document, every top source analysed as --check would do it.
json WorkspaceDiagnosticReport(Workspace& ws, const json& params);

}  // namespace qblx::lsp
