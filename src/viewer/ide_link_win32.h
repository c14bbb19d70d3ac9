// The IDE as the viewer reaches it on Windows: the editor, pasted into
// through the clipboard and a synthesized Ctrl+V, and the IDE's log list.
#pragma once

#include <windows.h>

#include "language/viewer_model.h"

namespace qblx {

class Win32IdeLink : public IdeLink {
 public:
  // The handles as the IDE passes them ("PB_TOOL_MainWindow",
  // "PB_TOOL_Scintilla"); 0 when missing.
  Win32IdeLink(HWND mainWindow, HWND editor) : main_(mainWindow), editor_(editor) {}

  bool AppendLogLine(StrView line) override;
  void InsertIntoEditor(StrView text) override;

 private:
  HWND main_;
  HWND editor_;
};

// The IDE's log list: the list box nearest to the editor. Walking up from
// the editor towards the main window, the first window that has list boxes
// among its direct children decides: when it has exactly one, that is the
// log list; when it has several, none is taken. Nothing either when the
// editor does not lie inside the main window. The log shares its splitter
// with the editor, while the other lists (procedure browser, variable
// viewer) sit in the tool panel on another branch of the window tree.
HWND FindLogList(HWND mainWindow, HWND editor);

}  // namespace qblx
