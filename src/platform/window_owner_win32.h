// The object a window of ours belongs to: the creation parameter handed to
// CreateWindowExW, kept in the window's user data from its first message on.
#pragma once

#include <windows.h>

namespace qblx {

// For a window procedure: the owner of `window`, or null before the first
// message (WM_NCCREATE) has stored it.
template <class Owner>
Owner* WindowOwner(HWND window, UINT message, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  return reinterpret_cast<Owner*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

}  // namespace qblx
