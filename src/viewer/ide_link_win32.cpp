#include "viewer/ide_link_win32.h"

#include <string>

#include "viewer/clipboard_win32.h"

namespace qblx {
namespace {

bool IsListBox(HWND window) {
  wchar_t name[16] = {};
  return ::GetClassNameW(window, name, 16) && ::lstrcmpiW(name, L"ListBox") == 0;
}

void PressKey(BYTE key, bool down) { ::keybd_event(key, 0, down ? 0 : KEYEVENTF_KEYUP, 0); }

bool PressedSinceLastQuery(int key) { return (::GetAsyncKeyState(key) & 1) != 0; }

}  // namespace

HWND FindLogList(HWND mainWindow, HWND editor) {
  if (!mainWindow || !editor || !::IsWindow(mainWindow) || !::IsWindow(editor) ||
      !::IsChild(mainWindow, editor))
    return nullptr;
  for (HWND level = ::GetParent(editor); level; level = ::GetParent(level)) {
    HWND found = nullptr;
    int count = 0;
    for (HWND child = ::FindWindowExW(level, nullptr, L"ListBox", nullptr); child;
         child = ::FindWindowExW(level, child, L"ListBox", nullptr)) {
      if (!IsListBox(child)) continue;
      found = child;
      ++count;
    }
    if (count > 0) return count == 1 ? found : nullptr;
    if (level == mainWindow) break;
  }
  return nullptr;
}

bool Win32IdeLink::AppendLogLine(StrView line) {
  HWND list = FindLogList(main_, editor_);
  if (!list) return false;
  const std::wstring text(line.begin(), line.end());
  return ::SendMessageW(list, LB_INSERTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str())) >= 0;
}

void Win32IdeLink::InsertIntoEditor(StrView text) {
  HWND foreground = ::GetForegroundWindow();
  const ClipboardSnapshot saved = ClipboardSnapshot::Take(nullptr);
  ::SetForegroundWindow(main_);
  // The keys go to the foreground window: let the switch take effect first.
  for (int wait = 0; main_ && ::GetForegroundWindow() != main_ && wait < 100; ++wait) ::Sleep(10);
  OfferedText offer(std::wstring(text.begin(), text.end()));

  PressKey(VK_CONTROL, true);
  PressKey('V', true);
  PressKey('V', false);
  PressKey(VK_CONTROL, false);
  // Wait until the keys have gone through; the first queries only clear
  // what was pressed before.
  const ULONGLONG deadline = ::GetTickCount64() + 2000;
  while ((PressedSinceLastQuery('V') | PressedSinceLastQuery(VK_CONTROL)) &&
         ::GetTickCount64() < deadline)
    ::Sleep(10);
  // The editor reads the clipboard only when it handles the keys, which may
  // come later on a busy machine: the old contents go back once it has taken
  // the text, or when it has not asked for it within three seconds.
  offer.WaitUntilRead(3000);

  ::SetForegroundWindow(foreground);
  saved.Restore(offer.owner());
}

}  // namespace qblx
