/*
 * Drives one viewer run on the IDE's temporary copy. Start walks the copy into the model and picks
 * the cursor from the argument, then the environment, then the settings block. It then analyses
 * that cursor, with this object as the IdeLink the analysis reports through. InsertIntoEditor and
 * GoToLine only remember a choice. Finish writes that choice into a copy of what Start split off
 * and replaces the file.
 */
#include "viewer/temp_copy_run.h"

#include <cstdio>
#include <utility>

#include "platform/platform.h"
#include "language/class_tree.h"

namespace qblx {

TempCopyRun::TempCopyRun(Platform& platform, Str file, Str cursorArgument)
    : platform_(platform),
      file_(std::move(file)),
      cursorArgument_(std::move(cursorArgument)),
      model_(platform) {}

TempCopyRun::Show TempCopyRun::Start() {
  // The IDE starts the tool in the source's folder, so relative include
  // names are found from there and the current folder stays as it is.
  try {
    // A walk that cannot read a file shows its box and throws ProgramExit. The run then shows
    // nothing, and Finish, with nothing chosen, leaves the file alone.
    WalkSource(model_, file_, 0, -1, u"");
  } catch (const ProgramExit&) {
    return Show::Nothing;
  }
  std::string bytes;
  if (!platform_.ReadWholeFile(file_, bytes)) return Show::Nothing;
  copy_ = SplitTempCopy(bytes);
  cursor_ = ParseEditorCursor(cursorArgument_);
  if (cursor_.line < 1) cursor_ = ParseEditorCursor(platform_.GetEnv(u"PB_TOOL_Cursor"));
  if (cursor_.line < 1) cursor_ = SettingsCursor(copy_.settings);

  // The analysis counts columns in characters, so the byte column is converted first. A line
  // beyond the text gives "", which the analysis takes as a missing cursor.
  analysis_ = AnalyseCursor(model_, *this, AnalysisCursorText(copy_, cursor_));
  if (analysis_.endProgram) return Show::Nothing;
  if (!analysis_.TargetClass.empty()) return Show::Members;
  if (analysis_.AccessReported) return Show::Nothing;
  return Show::Classes;
}

bool TempCopyRun::AppendLogLine(StrView line) {
  const std::string text = ToUtf8(line) + "\n";
  std::fputs(text.c_str(), stderr);
  logLines_.emplace_back(line);
  return false;
}

void TempCopyRun::InsertIntoEditor(StrView text) { inserted_ = Str(text); }

void TempCopyRun::GoToLine(int64_t lineIndex) { goToLine_ = lineIndex; }

bool TempCopyRun::Finish() {
  TempCopy copy = copy_;
  EditorCursor after;
  // An inserted text wins over a remembered line. The GoToLine index counts from 0, so index 1
  // becomes cursor 2x1.
  if (inserted_) after = InsertAtCursor(copy, cursor_, ToUtf8(*inserted_));
  else if (goToLine_) after = EditorCursor{*goToLine_ + 1, 1};
  if (after.line < 1) return true;  // nothing chosen, or no place to put it
  SetSettingsCursor(copy, after);
  return platform_.ReplaceFile(file_, JoinTempCopy(copy));
}

}  // namespace qblx
