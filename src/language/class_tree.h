// The viewer's walk of a source and its include files, and the class tree
// drawn from the model it builds.
#pragma once

#include <cstdint>

#include "language/viewer_model.h"

namespace qblx {

// The three check boxes under the tree.
struct TreeOptions {
  bool showProcedures = false;   // "Show Procedures"
  bool showInheritance = true;   // "Show Inheritance"
  bool onlyPublic = true;        // "Show Public Objects Only"
};

// Reads `file` and, first, every file it includes into the model. An
// unreadable file shows its box and ends the program (ProgramExit).
void WalkSource(ViewerModel& model, StrView file, int level, int64_t lineRef,
                StrView includePath);
// The class tree of the whole model under the three check boxes.
TreeRows FillClassTree(const ViewerModel& model, const TreeOptions& options);

}  // namespace qblx
