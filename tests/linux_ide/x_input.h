// The X display as a user at the keyboard meets it: windows found by their
// title, the keyboard focus given to one, keys pressed through the XTEST
// extension. Every wait has a deadline.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace qblx {

class XInput {
 public:
  // Connects to DISPLAY; connected() tells whether that worked.
  XInput();
  ~XInput();
  XInput(const XInput&) = delete;
  XInput& operator=(const XInput&) = delete;

  bool connected() const { return display_ != nullptr; }
  // A viewable window whose title is `title`; 0 when there is none.
  Window FindWindow(const std::string& title);
  // Waits up to `milliseconds` for FindWindow to find one.
  Window WaitForWindow(const std::string& title, int milliseconds);
  // Waits up to `milliseconds` until no such window is viewable.
  bool WaitUntilGone(const std::string& title, int milliseconds);
  // The window's title as its _NET_WM_NAME (or WM_NAME) holds it.
  std::string Title(Window window);
  // Whether the keyboard focus lies on `window` or a window inside it.
  bool HasFocus(Window window);
  // Gives `window` the keyboard focus unless it has it, presses and releases the key
  // (an X key symbol name such as "Return", "Escape", "Down").
  void Press(Window window, const std::string& keyName);
  // The window's position and size on the screen.
  XWindowAttributes Attributes(Window window);

 private:
  Window Search(Window root, const std::string& title);
  Display* display_ = nullptr;
};

}  // namespace qblx
