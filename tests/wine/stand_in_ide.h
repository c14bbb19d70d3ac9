// A small stand-in for the PureBasic IDE, as far as the viewer meets it: a
// main window whose editor is a "Scintilla"-class window and whose log list
// shares a splitter with the editor, beside a tool panel with two more list
// boxes (procedure browser, variable viewer), laid out as in the real IDE.
// The editor records the Scintilla messages it gets and the text pasted into
// it; the main window's message loop reacts to Ctrl+V and Ctrl+1 as the IDE
// does, and records every key that reaches it.
#pragma once

#include <windows.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qblx::wine {

class StandInIde {
 public:
  struct EditorMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  // What the IDE saw, copied out under its lock.
  struct Record {
    std::vector<EditorMessage> editorMessages;  // SCI_GOTOLINE, SCI_ENSUREVISIBLE
    std::wstring pasted;                        // every Ctrl+V's clipboard text, in order
    std::vector<std::wstring> keys;             // "Ctrl+1", "Ctrl+Alt+DB", "V", ...
  };

  StandInIde() = default;
  StandInIde(const StandInIde&) = delete;
  StandInIde& operator=(const StandInIde&) = delete;
  ~StandInIde();

  // Creates the windows on the calling thread, the editor showing `text`.
  bool Create(const std::wstring& text);
  // Pumps messages until WM_QUIT or the main window is gone.
  void RunMessageLoop();

  // Called on the IDE's thread when the user presses the viewer tool's
  // shortcut Ctrl+1.
  void OnToolShortcut(std::function<void()> handler) { toolShortcut_ = std::move(handler); }

  Record Recorded() const;
  // The lines of a list box of this IDE (any thread).
  static std::vector<std::wstring> ListLines(HWND list);
  // "PB_TOOL_*" variables for a tool started from this IDE.
  std::vector<std::pair<std::wstring, std::wstring>> ToolEnvironment(const std::wstring& cursor) const;

  HWND mainWindow = nullptr;
  HWND editor = nullptr;
  HWND logList = nullptr;
  HWND procedureBrowser = nullptr;
  HWND variableViewer = nullptr;

 private:
  static LRESULT CALLBACK MainProcedure(HWND, UINT, WPARAM, LPARAM);
  static LRESULT CALLBACK EditorProcedure(HWND, UINT, WPARAM, LPARAM);
  static LRESULT CALLBACK SplitterProcedure(HWND, UINT, WPARAM, LPARAM);
  void Layout();
  void HandleKey(const MSG& message);
  void PaintEditor();

  mutable std::mutex lock_;
  Record record_;
  std::wstring text_;
  std::function<void()> toolShortcut_;
  HWND outerSplitter_ = nullptr;
  HWND editorSplitter_ = nullptr;
  HWND editorPanel_ = nullptr;
  HWND toolPanel_ = nullptr;
  HFONT font_ = nullptr;
};

// A stand-in IDE with its windows on a thread of their own, so a test can
// drive a viewer against it from its own thread.
class StandInIdeThread {
 public:
  explicit StandInIdeThread(const std::wstring& text,
                            std::function<void()> toolShortcut = nullptr);
  ~StandInIdeThread();
  StandInIde& ide() { return ide_; }
  bool ready() const { return ready_; }
  // Closes the main window and waits for the thread.
  void Close();

 private:
  StandInIde ide_;
  std::thread thread_;
  bool ready_ = false;
};

}  // namespace qblx::wine
