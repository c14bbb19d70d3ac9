// The viewer's tree view: renders TreeRows (one item per row, every item
// expanded) with the text colour of each row's role and the background and
// font of the editor's palette. It only shows rows; what a row means stays
// in the row model.
#pragma once

#include <windows.h>
// After <windows.h>:
#include <commctrl.h>

#include <vector>

#include "language/viewer_model.h"
#include "viewer/viewer_settings.h"

namespace qblx {

class TreeViewCtrl {
 public:
  TreeViewCtrl() = default;
  TreeViewCtrl(const TreeViewCtrl&) = delete;
  TreeViewCtrl& operator=(const TreeViewCtrl&) = delete;
  ~TreeViewCtrl();

  bool Create(HWND parent, int id);
  // Font and background from the palette (none of them: the control's own).
  void ApplyPalette(const EditorPalette& palette);

  // Replaces the items by `rows`, expands them all and selects `rows.selected`.
  void Show(const TreeRows& rows);
  const TreeRows& Rows() const { return rows_; }

  // Index of the selected row, -1 when none.
  int SelectedIndex() const;
  void Select(int index);
  // The row under a screen point, -1 when none.
  int RowAt(POINT screen) const;
  void SetExpanded(int index, bool expanded);
  // Whether each row is expanded, in row order.
  std::vector<bool> ExpandedStates() const;

  // NM_CUSTOMDRAW: every row in its role's colour.
  LRESULT OnCustomDraw(LPARAM lParam) const;

  HWND handle() const { return window_; }

 private:
  HWND window_ = nullptr;
  HFONT font_ = nullptr;
  EditorPalette palette_;
  TreeRows rows_;
  std::vector<HTREEITEM> items_;
};

}  // namespace qblx
