// What choosing a row does: the text it pastes, and the rows a right click
// leaves expanded.
#pragma once

#include <vector>

#include "language/viewer_model.h"

namespace qblx {

// What choosing a member or procedure row pastes: the text before the first
// U+00A0; the Init method's row (starting "Init(", any letter case) without
// its name, so that its parameters follow `NewObject.Class`.
Str PasteText(StrView rowText);
// A right click on a member row of the class tree moves the editor to the
// row's line; for a member of a class declared in an include file that is
// the line that includes the file, since the IDE's editor shows only the
// source at hand. Then this is the log line that says where the member is
// declared ("Quorbelix - Lumenscopia: \"Area\" is declared in \"…\", line
// 12."); empty for a member of the source at hand and for other rows.
Str DeclaredElsewhere(const ViewerModel& model, const TreeRow& row);
// The class name a class header row pastes: its second U+00A0 field.
Str HeaderClassName(StrView rowText);
// The expand state after a right click on row `selected`: that row expanded,
// every other row of its level collapsed, rows of other levels unchanged.
std::vector<bool> AccordionExpanded(const std::vector<TreeRow>& rows,
                                    const std::vector<bool>& expanded, int selected);

}  // namespace qblx
