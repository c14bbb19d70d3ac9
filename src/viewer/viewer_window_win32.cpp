/*
 * Builds and runs the Windows viewer window: a borderless popup owned by a zero-size owner window,
 * holding the tree control tree_ and a strip of three check boxes, placed over the IDE editor's
 * rectangle. Create registers the classes, makes the windows and maps control IDs to actions in
 * commands_. ApplySettings and ShowClassTree or ShowMemberList fill the window, ShowOverEditor
 * shows it, and Run pumps messages until End sets end_. Return and Escape arrive as accelerator
 * commands, box clicks as WM_COMMAND and tree clicks as WM_NOTIFY, each routed to Choose, End,
 * RebuildTree or RightClick.
 */
#include "viewer/viewer_window_win32.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "language/class_tree.h"
#include "language/cursor_analysis.h"
#include "language/row_choice.h"
#include "platform/window_owner_win32.h"

namespace qblx {
namespace {

constexpr wchar_t kOwnerClass[] = L"QuorbelixLumenscopiaOwner";
constexpr wchar_t kWindowClass[] = L"QuorbelixLumenscopia";
constexpr wchar_t kOwnerTitle[] = L"Quorbelix - Lumenscopia Invisible";
constexpr wchar_t kWindowTitle[] = L"Quorbelix - Lumenscopia";

// Child IDs of the tree and the boxes, plus the command IDs the accelerator table sends for Return
// and Escape; WM_COMMAND carries all of them in its low word.
enum ControlId : int {
  kTreeId = 1,
  kShowProceduresId,
  kShowInheritanceId,
  kOnlyPublicId,
  kAcceptId,  // Return
  kCancelId,  // Escape
};

// Posted to wake the event loop when the window loses the foreground, which
// arrives as sent messages that GetMessage never returns.
constexpr UINT kWakeMessage = WM_APP + 1;

struct BoxSpec {
  int id;
  const wchar_t* label;
};
constexpr BoxSpec kBoxSpecs[3] = {{kShowProceduresId, L"Show Procedures"},
                                  {kShowInheritanceId, L"Show Inheritance"},
                                  {kOnlyPublicId, L"Show Public Objects Only"}};

// Height in pixels of the check-box strip under the tree.
constexpr int kStripHeight = 20;
// The smallest tracking size, also applied when showing over a small or missing editor.
constexpr int kMinWidth = 450;
constexpr int kMinHeight = 100;

bool RegisterClass(const wchar_t* name, WNDPROC procedure) {
  WNDCLASSEXW info{};
  info.cbSize = sizeof info;
  info.lpfnWndProc = procedure;
  info.hInstance = ::GetModuleHandleW(nullptr);
  info.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  info.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  info.lpszClassName = name;
  // A class already registered earlier in the process counts as success.
  return ::RegisterClassExW(&info) || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool Checked(HWND box) { return ::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }
void SetChecked(HWND box, bool on) {
  ::SendMessageW(box, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace

ViewerWindow::~ViewerWindow() {
  if (keys_) ::DestroyAcceleratorTable(keys_);
  if (window_) ::DestroyWindow(window_);
  if (owner_) ::DestroyWindow(owner_);
}

// Returns false when a class, a window, the tree control or the accelerator table cannot be made.
bool ViewerWindow::Create() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);
  const HINSTANCE instance = ::GetModuleHandleW(nullptr);
  if (!RegisterClass(kOwnerClass, ::DefWindowProcW) || !RegisterClass(kWindowClass, Procedure))
    return false;
  owner_ = ::CreateWindowExW(0, kOwnerClass, kOwnerTitle, WS_CAPTION | WS_SYSMENU, 0, 0, 0, 0,
                             nullptr, nullptr, instance, nullptr);
  // The popup is owned by owner_, and this object goes in as creation data for Procedure to find
  // through WindowOwner.
  window_ = ::CreateWindowExW(0, kWindowClass, kWindowTitle, WS_POPUP | WS_CLIPCHILDREN, 0, 0, 0, 0,
                              owner_, nullptr, instance, this);
  if (!owner_ || !window_ || !tree_.Create(window_, kTreeId)) return false;

  const HFONT uiFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  for (size_t i = 0; i < 3; ++i) {
    boxes_[i] = ::CreateWindowExW(0, L"BUTTON", kBoxSpecs[i].label,
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 0, 0, 0,
                                  window_, reinterpret_cast<HMENU>(INT_PTR(kBoxSpecs[i].id)),
                                  instance, nullptr);
    ::SendMessageW(boxes_[i], WM_SETFONT, WPARAM(uiFont), FALSE);
    // A box click arrives as WM_COMMAND with the box's ID and rebuilds the tree.
    commands_[kBoxSpecs[i].id] = [this] { RebuildTree(); };
  }
  // Return chooses the selected row as by Return; Escape ends the window and saves.
  commands_[kAcceptId] = [this] { Choose(true); };
  commands_[kCancelId] = [this] { End(true); };

  ACCEL keys[] = {{FVIRTKEY, VK_RETURN, kAcceptId}, {FVIRTKEY, VK_ESCAPE, kCancelId}};
  // Run's loop turns Return and Escape into WM_COMMAND messages with kAcceptId and kCancelId.
  keys_ = ::CreateAcceleratorTableW(keys, 2);
  return keys_ != nullptr;
}

// BM_SETCHECK sends no click notification, so applying the saved states does not rebuild the tree.
void ViewerWindow::ApplySettings(const ViewerSettings& settings, const EditorPalette& palette) {
  SetChecked(boxes_[0], settings.boxes.showProcedures);
  SetChecked(boxes_[1], settings.boxes.showInheritance);
  SetChecked(boxes_[2], settings.boxes.onlyPublic);
  tree_.ApplyPalette(palette);
}

void ViewerWindow::ShowMemberList(const TreeRows& rows) {
  memberList_ = true;
  // The boxes are hidden, and while memberList_ is set Layout gives their strip to the tree.
  for (HWND box : boxes_) ::ShowWindow(box, SW_HIDE);
  tree_.Show(rows);
}

void ViewerWindow::ShowClassTree(int selected) {
  TreeRows rows = FillClassTree(model_, Boxes());
  const int count = int(rows.rows.size());
  // An out-of-range selection becomes row 0, or -1 when there are no rows.
  rows.selected = selected >= 0 && selected < count ? selected : (count > 0 ? 0 : -1);
  tree_.Show(rows);
}

// Covers the editor's screen rectangle with the popup.
void ViewerWindow::ShowOverEditor() {
  RECT editor{};
  if (!editor_ || !::GetWindowRect(editor_, &editor)) editor = RECT{};
  // A popup's size is not held to WM_GETMINMAXINFO by the system, so the
  // minimum is applied here too: without an editor the window still shows.
  const int width = std::max<int>(editor.right - editor.left, kMinWidth);
  // A 300-by-80 editor still gives a 450-by-100 window; with no editor, the window sits at 0, 0 at
  // that minimum.
  const int height = std::max<int>(editor.bottom - editor.top, kMinHeight);
  ::SetWindowPos(window_, HWND_TOP, editor.left, editor.top, width, height, SWP_NOACTIVATE);
  RECT client{};
  ::GetClientRect(window_, &client);
  // Lays out the children from the actual client size.
  Layout(client.right, client.bottom);
  ::ShowWindow(window_, SW_SHOW);
  ::SetForegroundWindow(window_);
  ::SetFocus(tree_.handle());
  // Set last, so Run's foreground check cannot end the window before it has been brought forward.
  shown_ = true;
}

// Returns true when the settings are to be saved.
bool ViewerWindow::Run() {
  MSG message;
  while (!end_) {
    const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    // GetMessageW gives 0 on WM_QUIT and -1 on error; the loop then stops with end_ unset, which
    // counts as saving.
    if (got <= 0) break;
    // Return and Escape become commands here, before normal dispatch.
    if (!::TranslateAcceleratorW(window_, keys_, &message)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    // After showing, every message triggers a foreground check: once another window has the
    // foreground, the viewer ends and saves.
    if (!end_ && shown_ && ::GetForegroundWindow() != window_) End(true);
  }
  // The member list has its own selection and no check boxes: leaving it
  // keeps the class tree's settings as they were.
  return end_.value_or(true) && !memberList_;
}

ViewerSettings ViewerWindow::CurrentSettings() const {
  ViewerSettings settings;
  settings.boxes = Boxes();
  settings.treeState = tree_.SelectedIndex();
  return settings;
}

LRESULT CALLBACK ViewerWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages with no owner object, or arriving before CreateWindowExW has returned window_, go to
  // DefWindowProcW.
  auto* self = WindowOwner<ViewerWindow>(window, message, lParam);
  if (!self || !self->window_) return ::DefWindowProcW(window, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}

LRESULT ViewerWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // ExitProcess does not return, so the case does not fall through.
    case WM_QUERYENDSESSION:
      ::ExitProcess(0);  // at once, without saving the settings
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      // Keeps the window from being dragged smaller than the minimum.
      info->ptMinTrackSize = POINT{kMinWidth, kMinHeight};
      return 0;
    }
    case WM_SIZE:
      Layout(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_ACTIVATE:
      // Wakes Run's loop so that its foreground check sees the loss.
      if (LOWORD(wParam) == WA_INACTIVE) ::PostMessageW(window_, kWakeMessage, 0, 0);
      break;
    case WM_CLOSE:
      End(true);
      return 0;
    case WM_COMMAND: {
      // Commands without a handler are ignored.
      const auto handler = commands_.find(LOWORD(wParam));
      if (handler != commands_.end()) handler->second();
      return 0;
    }
    case WM_NOTIFY:
      return OnNotify(*reinterpret_cast<const NMHDR*>(lParam), lParam);
    default:
      break;
  }
  return ::DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT ViewerWindow::OnNotify(const NMHDR& header, LPARAM lParam) {
  // Only notifications from the tree control are handled.
  if (header.idFrom != kTreeId) return 0;
  switch (header.code) {
    case NM_CUSTOMDRAW:
      return tree_.OnCustomDraw(lParam);
    case NM_DBLCLK:
      Choose(false);
      // Nonzero marks the click as handled.
      return 1;
    case NM_RCLICK:
      RightClick();
      return 1;
    default:
      return 0;
  }
}

void ViewerWindow::Layout(int width, int height) {
  // In the member list the tree fills the whole height.
  const int strip = memberList_ ? 0 : kStripHeight;
  ::MoveWindow(tree_.handle(), 0, 0, width, height - strip, TRUE);
  const int third = width / 3;
  // The boxes start at the left edge, one third and two thirds: at a width of 600 they start at 5,
  // 200 and 400, each 195 wide.
  const int left[3] = {5, third, third * 2};
  for (size_t i = 0; i < 3; ++i)
    ::MoveWindow(boxes_[i], left[i], height - kStripHeight, third - 5, kStripHeight, TRUE);
}

// Ends without saving only for Return on a member row, or Return on a group row; every other
// choice that ends the window saves.
void ViewerWindow::Choose(bool byReturn) {
  const TreeRow* row = SelectedRow();
  std::optional<Str> text;
  // Member rows paste their text and class header rows paste the class name from the header; other
  // rows give nothing.
  if (row && row->RowNumber >= 0) text = PasteText(row->text);
  if (row && row->RowNumber == kClassHeaderRow) text = HeaderClassName(row->text);
  if (!text) {
    // A group or header row: Return leaves without saving, a double-click
    // does nothing.
    if (byReturn) End(false);
    return;
  }
  ide_.InsertIntoEditor(*text);
  // Return on a member row ends without saving; on a class header it acts
  // as the double-click does.
  End(!(byReturn && row->RowNumber >= 0));
}

void ViewerWindow::RightClick() {
  // The click acts on the row under the mouse, which becomes the selection.
  const DWORD position = ::GetMessagePos();
  // GetMessagePos gives the screen position of the message that led to this notification.
  const int clicked = tree_.RowAt(POINT{GET_X_LPARAM(position), GET_Y_LPARAM(position)});
  // A click beside every row leaves the selection as it was.
  if (clicked >= 0) tree_.Select(clicked);
  const TreeRow* row = SelectedRow();
  if (!row) return;
  // Rows with a line number move the editor to that line, may show a message, and end the window
  // with saving.
  if (row->RowNumber >= 0) {
    // Member rows of the member list lead to no line.
    if (memberList_) return;
    ::SendMessageW(editor_, 2024, WPARAM(row->RowNumber), 0);  // SCI_GOTOLINE
    ::SendMessageW(editor_, 2232, WPARAM(row->RowNumber), 0);  // SCI_ENSUREVISIBLE
    const Str elsewhere = DeclaredElsewhere(model_, *row);
    if (!elsewhere.empty()) ShowIdeMessage(ide_, elsewhere);
    End(true);
    return;
  }
  // Group and header rows instead apply the accordion rule to the open states.
  const std::vector<bool> before = tree_.ExpandedStates();
  const std::vector<bool> after =
      AccordionExpanded(tree_.Rows().rows, before, tree_.SelectedIndex());
  // Rows past the end of before are always set.
  for (size_t i = 0; i < after.size(); ++i)
    if (i >= before.size() || after[i] != before[i]) tree_.SetExpanded(int(i), after[i]);
}

// Rebuilds from the current boxes with the first row selected, then hands focus back to the tree.
void ViewerWindow::RebuildTree() {
  ShowClassTree(0);
  ::SetFocus(tree_.handle());
}

TreeOptions ViewerWindow::Boxes() const {
  TreeOptions options;
  options.showProcedures = Checked(boxes_[0]);
  options.showInheritance = Checked(boxes_[1]);
  options.onlyPublic = Checked(boxes_[2]);
  return options;
}

const TreeRow* ViewerWindow::SelectedRow() const {
  const int index = tree_.SelectedIndex();
  const auto& rows = tree_.Rows().rows;
  // Null when nothing is selected or when the index falls outside the tree's rows.
  return index >= 0 && size_t(index) < rows.size() ? &rows[size_t(index)] : nullptr;
}

}  // namespace qblx
