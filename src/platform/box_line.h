// A message box as one line of text, for the programs that have no windows
// to show it in: the Linux commands, the viewer's print mode and the
// installer's unattended mode all write a box as "Title: text".
#pragma once

#include "platform/platform.h"

namespace qblx {

// What becomes of the line breaks inside a box's text.
enum class BoxBreaks {
  Kept,      // as they are
  AsBlanks,  // each CR LF, CR or LF one blank, so the box stays on one line
};

// title + ": " + text, without a line end.
Str BoxLine(StrView title, StrView text, BoxBreaks breaks = BoxBreaks::Kept);

}  // namespace qblx
