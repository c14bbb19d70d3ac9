/*
 * Wraps a Win32 tree-view control that mirrors a TreeRows list. Show rebuilds one item per row,
 * nesting each under the last item one level up, and stores the row index in the item's lParam.
 * SelectedIndex and OnCustomDraw use that index to map back to rows_. items_ keeps the item
 * handles in row order, which Select, RowAt, SetExpanded and ExpandedStates index. ApplyPalette
 * keeps the palette for custom drawing and owns the font it created.
 */
#include "viewer/tree_view_win32.h"

#include <commctrl.h>

namespace qblx {

// The control does not free a font given by WM_SETFONT, so the last one created is deleted here.
TreeViewCtrl::~TreeViewCtrl() {
  if (font_) ::DeleteObject(font_);
}

// The id becomes the control's child id, which its notifications to the parent carry.
bool TreeViewCtrl::Create(HWND parent, int id) {
  window_ = ::CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, L"",
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASLINES |
                                  TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                              0, 0, 0, 0, parent, reinterpret_cast<HMENU>(INT_PTR(id)),
                              ::GetModuleHandleW(nullptr), nullptr);
  return window_ != nullptr;
}

void TreeViewCtrl::ApplyPalette(const EditorPalette& palette) {
  palette_ = palette;
  HDC screen = ::GetDC(nullptr);
  // A negative height asks for the character height in pixels at the screen's dots per inch. For
  // example, 10 points at 96 dpi gives MulDiv(10, 96, 72) = 13, so the height is -13.
  const int height = -::MulDiv(palette.fontSize, ::GetDeviceCaps(screen, LOGPIXELSY), 72);
  ::ReleaseDC(nullptr, screen);
  // The wide string is built unit by unit from the UTF-16 Str.
  const std::wstring name(palette.fontName.begin(), palette.fontName.end());
  // When creation fails, the previous font stays in use.
  if (HFONT font = ::CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 DEFAULT_PITCH | FF_DONTCARE, name.c_str())) {
    ::SendMessageW(window_, WM_SETFONT, WPARAM(font), TRUE);
    // The old font is freed only after the control has switched to the new one.
    if (font_) ::DeleteObject(font_);
    font_ = font;
  }
  // Without a background in the palette, the control keeps its own.
  if (palette.background) ::SendMessageW(window_, TVM_SETBKCOLOR, 0, LPARAM(*palette.background));
}

void TreeViewCtrl::Show(const TreeRows& rows) {
  ::SendMessageW(window_, WM_SETREDRAW, FALSE, 0);
  ::SendMessageW(window_, TVM_DELETEITEM, 0, LPARAM(TVI_ROOT));
  rows_ = rows;
  items_.clear();
  // A row at level L cuts this stack to L entries and hangs under the last one left. With levels
  // 0, 1, 1, 0, both level-1 rows go under the first item and the last row goes back to the root.
  std::vector<HTREEITEM> parents;  // the last item of each level
  for (size_t i = 0; i < rows_.rows.size(); ++i) {
    const TreeRow& row = rows_.rows[i];
    // Negative levels are treated as level 0.
    const size_t level = size_t(row.level < 0 ? 0 : row.level);
    if (parents.size() > level) parents.resize(level);
    std::wstring text(row.text.begin(), row.text.end());
    TVINSERTSTRUCTW insert{};
    insert.hParent = parents.empty() ? TVI_ROOT : parents.back();
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = text.data();
    // The row index travels with the item, so selection and custom drawing can find the row
    // without searching.
    insert.item.lParam = LPARAM(i);
    HTREEITEM item = reinterpret_cast<HTREEITEM>(
        ::SendMessageW(window_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    items_.push_back(item);
    parents.push_back(item);
  }
  // Every item is expanded once the whole tree exists. Redraw is still off, so the control paints
  // only once.
  for (size_t i = 0; i < items_.size(); ++i) SetExpanded(int(i), true);
  ::SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
  // A selected value of -1, or one beyond the rows, clears the selection.
  Select(rows_.selected);
  ::InvalidateRect(window_, nullptr, TRUE);
}

int TreeViewCtrl::SelectedIndex() const {
  const auto item = reinterpret_cast<HTREEITEM>(
      ::SendMessageW(window_, TVM_GETNEXTITEM, TVGN_CARET, 0));
  if (!item) return -1;
  TVITEMW data{};
  data.mask = TVIF_PARAM;
  data.hItem = item;
  if (!::SendMessageW(window_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data))) return -1;
  return int(data.lParam);
}

void TreeViewCtrl::Select(int index) {
  // An index outside items_ sends a null item, which leaves no row selected.
  HTREEITEM item = index >= 0 && size_t(index) < items_.size() ? items_[size_t(index)] : nullptr;
  ::SendMessageW(window_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
  if (item) ::SendMessageW(window_, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
}

int TreeViewCtrl::RowAt(POINT screen) const {
  TVHITTESTINFO hit{};
  hit.pt = screen;
  ::ScreenToClient(window_, &hit.pt);
  const auto item = reinterpret_cast<HTREEITEM>(
      ::SendMessageW(window_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  // Points on the indent, the button or empty space fail TVHT_ONITEM and count as no row.
  if (!item || !(hit.flags & TVHT_ONITEM)) return -1;
  // The handle is mapped back to its row by a linear search of items_.
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i] == item) return int(i);
  return -1;
}

void TreeViewCtrl::SetExpanded(int index, bool expanded) {
  if (index < 0 || size_t(index) >= items_.size()) return;
  ::SendMessageW(window_, TVM_EXPAND, expanded ? TVE_EXPAND : TVE_COLLAPSE,
                 reinterpret_cast<LPARAM>(items_[size_t(index)]));
}

std::vector<bool> TreeViewCtrl::ExpandedStates() const {
  std::vector<bool> states;
  for (HTREEITEM item : items_)
    states.push_back((::SendMessageW(window_, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item),
                                     TVIS_EXPANDED) &
                      TVIS_EXPANDED) != 0);
  return states;
}

LRESULT TreeViewCtrl::OnCustomDraw(LPARAM lParam) const {
  auto* draw = reinterpret_cast<NMTVCUSTOMDRAW*>(lParam);
  switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      // Asking for per-item notifications is what makes CDDS_ITEMPREPAINT arrive.
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
      // This is the row index Show stored as the item's lParam.
      const size_t index = size_t(draw->nmcd.lItemlParam);
      // The selected row keeps the system's highlight, so it stays readable.
      if (index < rows_.rows.size() && !(draw->nmcd.uItemState & CDIS_SELECTED)) {
        if (auto colour = palette_.ColourOf(rows_.rows[index].role)) draw->clrText = *colour;
        // The background is set only together with the row's text colour, so selected rows keep
        // the system colours for both.
        if (palette_.background) draw->clrTextBk = *palette_.background;
      }
      return CDRF_DODEFAULT;
    }
    default:
      return CDRF_DODEFAULT;
  }
}

}  // namespace qblx
