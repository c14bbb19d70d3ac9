// The analysis of the text before the editor's cursor and the member list it
// leads to.
#pragma once

#include "language/viewer_model.h"

namespace qblx {

struct CursorAnalysis {
  Str TargetClass;
  bool ShowNonPublic = false;
  bool AccessReported = false;
  // The NewObject case has pasted or reported and the program ends now,
  // without a window and without saving the settings.
  bool endProgram = false;
};

// Analyses the text before "PB_TOOL_Cursor" in the top source that WalkSource
// left in ctx.SourceLines; reports through `ide`.
CursorAnalysis AnalyseCursor(ViewerModel& model, IdeLink& ide);
// The member list of one class, its first member row (or the header) selected.
TreeRows FillMemberList(const ViewerModel& model, StrView className, bool showNonPublic);
// ">>>>>>>> " + text into the IDE's log list; true when placed.
bool ShowIdeMessage(IdeLink& ide, StrView text);
// A log line's text without the log's mark in front, as the guide lists it.
Str WithoutLogMark(StrView line);

// The same analysis with the cursor given as "PB_TOOL_Cursor" would hold it
// ("LINExCOLUMN", both from 1); an empty text is a missing cursor. The lines
// in ctx.SourceLines may be those of a file at `fileDepth` of the include
// tree (2 for a file the top source includes): the object variables of
// that depth are taken as declared in them.
CursorAnalysis AnalyseCursor(ViewerModel& model, IdeLink& ide, StrView cursorText,
                             int64_t fileDepth = 1);

}  // namespace qblx
