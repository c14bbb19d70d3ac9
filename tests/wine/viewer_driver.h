// Reading and using the viewer's window from the driver, as a user would:
// the rows of its tree (read through TVM_* messages with memory in the
// viewer's process), the check boxes, clicks and keys as real input.
#pragma once

#include <windows.h>
// After <windows.h>:
#include <commctrl.h>

#include <string>
#include <vector>

namespace qblx::wine {

// The first visible top-level window of `processId` titled `title`; nullptr
// when none shows up before the deadline.
HWND WaitForWindow(DWORD processId, const std::wstring& title, DWORD timeoutMs);
// The first direct child of `parent` of `windowClass` (and `text` when given).
HWND ChildWindow(HWND parent, const std::wstring& windowClass, const std::wstring& text = L"");
std::wstring WindowText(HWND window);

struct TreeItemSeen {
  HTREEITEM item = nullptr;
  int level = 0;
  std::wstring text;
  bool expanded = false;
};

// Every item of a tree view of another process, depth first.
std::vector<TreeItemSeen> ReadTree(DWORD processId, HWND tree);
HTREEITEM SelectedItem(HWND tree);
// The first item whose text starts with `prefix`; nullptr when none.
const TreeItemSeen* FindRow(const std::vector<TreeItemSeen>& rows, const std::wstring& prefix);

enum class Click { Left, Double, Right };
// Clicks on the middle of an item's text (real mouse input).
bool ClickItem(DWORD processId, HWND tree, HTREEITEM item, Click click);
// Clicks on the middle of a window.
void ClickWindow(HWND window, Click click);
// Presses and releases each key in order, holding `modifiers` around them.
void PressKeys(const std::vector<BYTE>& modifiers, const std::vector<BYTE>& keys);

// Waits until `condition` holds or the deadline passes; its last result.
template <typename Condition>
bool WaitUntil(Condition condition, DWORD timeoutMs) {
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  for (;;) {
    if (condition()) return true;
    if (::GetTickCount64() >= deadline) return false;
    ::Sleep(20);
  }
}

}  // namespace qblx::wine
