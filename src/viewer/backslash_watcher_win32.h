// The viewer's background mode: while the IDE's main window exists, it turns
// the backslash chord (AltGr, reported as Ctrl+Alt, with VK_OEM_4) typed in
// the IDE into the viewer's tool shortcut Ctrl+1 followed by the key 2, which
// the started viewer takes as its mark of a start by the watcher.
#pragma once

#include <windows.h>

namespace qblx {

// Returns once `ideMainWindow` no longer names a window.
void RunBackslashWatcher(HWND ideMainWindow);

}  // namespace qblx
