// The viewer's window: a borderless popup laid over the IDE's editor, owned
// by a hidden window, with the tree and the three check boxes below it.
// Controls are made from a table and their events go by control id to small
// handlers; the window procedure only sorts messages.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <optional>

#include "language/class_tree.h"
#include "language/viewer_model.h"
#include "viewer/tree_view_win32.h"
#include "viewer/viewer_settings.h"

namespace qblx {

class ViewerWindow {
 public:
  ViewerWindow(const ViewerModel& model, IdeLink& ide, HWND editor)
      : model_(model), ide_(ide), editor_(editor) {}
  ViewerWindow(const ViewerWindow&) = delete;
  ViewerWindow& operator=(const ViewerWindow&) = delete;
  ~ViewerWindow();

  // The hidden owner "Quorbelix - Lumenscopia Invisible", the popup
  // "Quorbelix - Lumenscopia", its controls and the Return/Escape keys.
  bool Create();
  void ApplySettings(const ViewerSettings& settings, const EditorPalette& palette);

  // The member list: the check boxes go and the list fills the window.
  void ShowMemberList(const TreeRows& rows);
  // The class tree under the check boxes, the row `selected` selected
  // (row 0 when it is not a row of the tree).
  void ShowClassTree(int selected);

  // Lays the window over the editor's screen rectangle, gives the tree the
  // focus and shows the window in front.
  void ShowOverEditor();

  // Runs the event loop until a choice, a cancel or the loss of the
  // foreground ends it. True when the settings are to be saved.
  bool Run();
  // The check boxes and the selected row, as the settings file keeps them.
  ViewerSettings CurrentSettings() const;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnNotify(const NMHDR& header, LPARAM lParam);
  void Layout(int width, int height);

  // The actions of the event table.
  void Choose(bool byReturn);
  void RightClick();
  void RebuildTree();
  void End(bool saveSettings) { end_ = saveSettings; }

  TreeOptions Boxes() const;
  const TreeRow* SelectedRow() const;

  const ViewerModel& model_;
  IdeLink& ide_;
  HWND editor_;
  HWND owner_ = nullptr;
  HWND window_ = nullptr;
  HWND boxes_[3] = {};
  HACCEL keys_ = nullptr;
  TreeViewCtrl tree_;
  bool memberList_ = false;
  bool shown_ = false;
  std::map<int, std::function<void()>> commands_;
  std::optional<bool> end_;  // set by the action that ends the run
};

}  // namespace qblx
