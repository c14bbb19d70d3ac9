// What the viewer does when a row is chosen (Return or a double-click) or
// right-clicked, as a value, for windows that carry it out themselves.
#pragma once

#include <cstdint>

#include "language/viewer_model.h"

namespace qblx {

struct RowAction {
  enum class Kind {
    Nothing,    // the window stays as it is
    Insert,     // paste `text` at the editor's cursor, then end
    GoToLine,   // move the editor to line index `line`, then end
    Accordion,  // expand the row, collapse the others of its level
    End,        // end without pasting
  };
  Kind kind = Kind::Nothing;
  Str text;
  int64_t line = -1;
  bool saveSettings = true;  // on ending
};

// Return (`byReturn`) or a double-click on `row` (none: no row selected).
RowAction ChooseRow(const TreeRow* row, bool byReturn);
// A right click on `row`; in the member list member rows lead to no line.
RowAction RightClickRow(const TreeRow* row, bool memberList);

}  // namespace qblx
