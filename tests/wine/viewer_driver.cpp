/*
 * Drives another process's windows for tests: it finds a visible window by owner process and
 * title, reads a tree view item by item, and clicks or types through synthesized input. Tree-view
 * messages that take pointers only work with memory inside the owning process. So the structures
 * are staged in a block allocated there, written before each SendMessageW and read back after it.
 * ReadTree yields the rows that FindRow searches and whose item handles ClickItem clicks.
 */
#include "viewer_driver.h"

#include <cstring>

namespace qblx::wine {
namespace {

// A block of memory in another process, for messages that take pointers.
class RemoteMemory {
 public:
  RemoteMemory(DWORD processId, size_t size) : size_(size) {
    process_ = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                             processId);
    if (process_)
      address_ = ::VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  }
  ~RemoteMemory() {
    if (address_) ::VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    if (process_) ::CloseHandle(process_);
  }
  RemoteMemory(const RemoteMemory&) = delete;
  RemoteMemory& operator=(const RemoteMemory&) = delete;

  bool ok() const { return address_ != nullptr; }
  char* at(size_t offset) const { return static_cast<char*>(address_) + offset; }
  // Refuses any range past the allocated size before touching the other process.
  bool Write(size_t offset, const void* data, size_t size) const {
    return offset + size <= size_ && ::WriteProcessMemory(process_, at(offset), data, size, nullptr);
  }
  bool Read(size_t offset, void* data, size_t size) const {
    return offset + size <= size_ && ::ReadProcessMemory(process_, at(offset), data, size, nullptr);
  }

 private:
  HANDLE process_ = nullptr;
  void* address_ = nullptr;
  size_t size_;
};

struct WindowSearch {
  DWORD processId;
  const std::wstring* title;
  HWND found;
};

BOOL CALLBACK FindTitledWindow(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<WindowSearch*>(param);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  // The first visible window of the process whose text matches exactly ends the enumeration.
  if (owner == search->processId && ::IsWindowVisible(window) && WindowText(window) == *search->title) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

HTREEITEM Next(HWND tree, UINT relation, HTREEITEM item) {
  return reinterpret_cast<HTREEITEM>(
      ::SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

void Walk(DWORD processId, HWND tree, HTREEITEM item, int level, RemoteMemory& memory,
          std::vector<TreeItemSeen>& out) {
  constexpr size_t kTextChars = 512;
  for (; item; item = Next(tree, TVGN_NEXT, item)) {
    TVITEMW data{};
    data.mask = TVIF_TEXT | TVIF_STATE;
    data.hItem = item;
    data.stateMask = TVIS_EXPANDED;
    // The text buffer sits right after the TVITEMW in the remote block, so the control writes the
    // item text there. The struct plus 512 wide characters fit in the 4096 bytes that ReadTree
    // allocates.
    data.pszText = reinterpret_cast<wchar_t*>(memory.at(sizeof data));
    data.cchTextMax = kTextChars;
    TreeItemSeen seen;
    seen.item = item;
    seen.level = level;
    wchar_t text[kTextChars] = {};
    if (memory.Write(0, &data, sizeof data) &&
        ::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(memory.at(0))) &&
        memory.Read(0, &data, sizeof data) && memory.Read(sizeof data, text, sizeof text)) {
      // Ensures termination in case the text filled the buffer.
      text[kTextChars - 1] = 0;
      seen.text = text;
      seen.expanded = (data.state & TVIS_EXPANDED) != 0;
    }
    // A row is kept even when reading failed, with only its item and level set.
    out.push_back(seen);
    // Children are walked right after their parent, depth first, so the rows come in tree order
    // with level counting from 0. For example, a root with two children gives levels 0, 1, 1.
    Walk(processId, tree, Next(tree, TVGN_CHILD, item), level + 1, memory, out);
  }
}

void MouseButton(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  ::SendInput(1, &input, sizeof input);
}

void ClickAt(POINT screen, Click click) {
  ::SetCursorPos(screen.x, screen.y);
  ::Sleep(50);
  const DWORD down = click == Click::Right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
  const DWORD up = click == Click::Right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
  // A double click is two down-up pairs; the input goes to whatever lies under the cursor.
  for (int i = 0; i < (click == Click::Double ? 2 : 1); ++i) {
    MouseButton(down);
    MouseButton(up);
  }
}

}  // namespace

std::wstring WindowText(HWND window) {
  wchar_t text[512] = {};
  ::GetWindowTextW(window, text, 512);
  return text;
}

HWND WaitForWindow(DWORD processId, const std::wstring& title, DWORD timeoutMs) {
  WindowSearch search{processId, &title, nullptr};
  WaitUntil([&] {
    ::EnumWindows(FindTitledWindow, reinterpret_cast<LPARAM>(&search));
    return search.found != nullptr;
  }, timeoutMs);
  return search.found;
}

HWND ChildWindow(HWND parent, const std::wstring& windowClass, const std::wstring& text) {
  // An empty text matches the first child of the class.
  for (HWND child = ::FindWindowExW(parent, nullptr, windowClass.c_str(), nullptr); child;
       child = ::FindWindowExW(parent, child, windowClass.c_str(), nullptr))
    if (text.empty() || WindowText(child) == text) return child;
  return nullptr;
}

std::vector<TreeItemSeen> ReadTree(DWORD processId, HWND tree) {
  std::vector<TreeItemSeen> rows;
  RemoteMemory memory(processId, 4096);
  if (memory.ok()) Walk(processId, tree, Next(tree, TVGN_ROOT, nullptr), 0, memory, rows);
  return rows;
}

HTREEITEM SelectedItem(HWND tree) { return Next(tree, TVGN_CARET, nullptr); }

const TreeItemSeen* FindRow(const std::vector<TreeItemSeen>& rows, const std::wstring& prefix) {
  for (const auto& row : rows)
    if (row.text.compare(0, prefix.size(), prefix) == 0) return &row;
  return nullptr;
}

bool ClickItem(DWORD processId, HWND tree, HTREEITEM item, Click click) {
  RemoteMemory memory(processId, sizeof(RECT));
  RECT rect{};
  // TVM_GETITEMRECT reads the item handle from the start of the RECT and overwrites it with the
  // rectangle. TRUE asks for the text's rectangle only.
  std::memcpy(&rect, &item, sizeof item);  // TVM_GETITEMRECT takes the item in the RECT
  if (!memory.Write(0, &rect, sizeof rect) ||
      !::SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(memory.at(0))) ||
      !memory.Read(0, &rect, sizeof rect))
    return false;
  // Clicks the middle of that rectangle, converted from tree client coordinates to screen
  // coordinates.
  POINT middle{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  ::ClientToScreen(tree, &middle);
  ClickAt(middle, click);
  return true;
}

void ClickWindow(HWND window, Click click) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  ClickAt(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}, click);
}

void PressKeys(const std::vector<BYTE>& modifiers, const std::vector<BYTE>& keys) {
  for (BYTE key : modifiers) ::keybd_event(key, 0, 0, 0);
  for (BYTE key : keys) {
    ::keybd_event(key, 0, 0, 0);
    ::Sleep(30);
    ::keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
  }
  // Modifiers stay held across all keys and are released in reverse order. For example, {Ctrl,
  // Alt} with one key gives Ctrl down, Alt down, key down and up, Alt up, Ctrl up.
  for (auto key = modifiers.rbegin(); key != modifiers.rend(); ++key)
    ::keybd_event(*key, 0, KEYEVENTF_KEYUP, 0);
}

}  // namespace qblx::wine
