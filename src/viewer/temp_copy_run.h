// One viewer run on the IDE's temporary copy of the current source, the way
// the Linux IDE lets a tool edit a source: the copy and its include files
// read into the model, the cursor analysed, and a chosen row written into
// the copy (the text at the cursor, or the cursor moved to a line) for the
// IDE to load back. The window that shows the rows lives elsewhere.
#pragma once

#include <optional>
#include <vector>

#include "language/cursor_analysis.h"
#include "viewer/temp_copy.h"
#include "language/viewer_model.h"

namespace qblx {

class TempCopyRun final : public IdeLink {
 public:
  // `file` is the copy; `cursorArgument` the "%CURSOR" argument, "" when
  // none was given: then "PB_TOOL_Cursor", then the copy's settings block.
  TempCopyRun(Platform& platform, Str file, Str cursorArgument);

  enum class Show { Nothing, Members, Classes };
  // Reads the copy, walks it and analyses the cursor. Nothing to show after
  // an unreadable file (its box has been shown), a reported failure to
  // resolve, or the NewObject case.
  Show Start();

  ViewerModel& model() { return model_; }
  const CursorAnalysis& analysis() const { return analysis_; }

  // The IDE's log list cannot be reached from another process on Linux: the
  // line goes to standard error and is kept for the window that shows it,
  // and the caller hears it was not placed.
  bool AppendLogLine(StrView line) override;
  // The lines for the IDE's log, in order, as the IDE would show them.
  const std::vector<Str>& logLines() const { return logLines_; }
  // Remembers the text; Finish writes it at the cursor.
  void InsertIntoEditor(StrView text) override;
  // Remembers a line index to move the cursor to.
  void GoToLine(int64_t lineIndex);

  // Writes the copy when a text or a line was chosen; false when that
  // write failed (the copy then stays as it was).
  bool Finish();

 private:
  Platform& platform_;
  Str file_;
  Str cursorArgument_;
  TempCopy copy_;
  EditorCursor cursor_;
  ViewerModel model_;
  CursorAnalysis analysis_;
  std::optional<Str> inserted_;
  std::optional<int64_t> goToLine_;
  std::vector<Str> logLines_;
};

}  // namespace qblx
