/*
 * Polls every kPollMs milliseconds until the given IDE window is gone. Whenever that window is in
 * front and Ctrl, Alt and VK_OEM_4 are seen together, it waits for the chord's release and then
 * types 1 and 2 while holding Ctrl.
 */
#include "viewer/backslash_watcher_win32.h"

namespace qblx {
namespace {

constexpr int kPollMs = 10;
constexpr int kVkOem4 = 0xDB;

void Tap(BYTE key) {
  ::keybd_event(key, 0, 0, 0);
  ::keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
}

}  // namespace

void RunBackslashWatcher(HWND ideMainWindow) {
  for (;; ::Sleep(kPollMs)) {
    if (!ideMainWindow || !::IsWindow(ideMainWindow)) return;
    if (::GetForegroundWindow() != ideMainWindow) continue;
    const bool alt = ::GetAsyncKeyState(VK_MENU) != 0;
    const bool control = ::GetAsyncKeyState(VK_CONTROL) != 0;
    // The low bit means the key was pressed since the last query, so a press between two polls
    // still counts.
    const bool key = (::GetAsyncKeyState(kVkOem4) & 1) != 0;
    if (!(alt && control && key)) continue;
    // Wait until the user has let go of the whole chord.
    while (::GetAsyncKeyState(VK_MENU) != 0 || ::GetAsyncKeyState(VK_CONTROL) != 0 ||
           (::GetAsyncKeyState(kVkOem4) & 1) != 0)
      ::Sleep(kPollMs);
    ::keybd_event(VK_CONTROL, 0, 0, 0);
    Tap('1');
    Tap('2');
    ::keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
  }
}

}  // namespace qblx
