/*
 * Drives the X display for tests the way a keyboard user would, over the single connection opened
 * by the constructor. FindWindow walks the window tree from the root for a viewable window with an
 * exact title, and WaitForWindow and WaitUntilGone repeat it every 20 ms until a deadline. Press
 * gives a window the focus if HasFocus says it lacks it, then fakes a key press and release
 * through XTEST. Methods other than FindWindow and the wait loops do not check the connection, so
 * callers should test connected() first.
 */
#include "linux_ide/x_input.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <thread>

namespace qblx {
namespace {

constexpr int kPollMs = 20;

// False once the deadline has passed, otherwise sleeps one poll interval; callers check first, so
// even a zero timeout gets one try.
bool Waited(std::chrono::steady_clock::time_point deadline) {
  if (std::chrono::steady_clock::now() >= deadline) return false;
  std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  return true;
}

// A window may go away between finding and asking: such errors are no
// reason to end the test program, which Xlib's own handler would do.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

// XSetErrorHandler acts on the whole process, so X errors from every connection are ignored from
// here on.
XInput::XInput() : display_(XOpenDisplay(nullptr)) { XSetErrorHandler(IgnoreErrors); }

XInput::~XInput() {
  if (display_) XCloseDisplay(display_);
}

std::string XInput::Title(Window window) {
  std::string title;
  const Atom name = XInternAtom(display_, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // Asks for up to 4096 32-bit units of the UTF-8 title; `count` is then its byte count, since the
  // property holds 8-bit items.
  if (XGetWindowProperty(display_, window, name, 0, 4096, False, utf8, &type, &format, &count,
                         &after, &data) == Success &&
      data) {
    title.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
    return title;
  }
  char* plain = nullptr;
  if (XFetchName(display_, window, &plain) && plain) {
    title = plain;
    XFree(plain);
  }
  return title;
}

// Depth first in stacking order, returning the first match; a window that does not match, or is
// not viewable, still has its children searched.
Window XInput::Search(Window window, const std::string& title) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable &&
      Title(window) == title)
    return window;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) found = Search(children[i], title);
  if (children) XFree(children);
  return found;
}

Window XInput::FindWindow(const std::string& title) {
  if (!display_) return 0;
  // Flushes pending requests and lets the server catch up, so windows mapped by earlier requests
  // are seen by the walk.
  XSync(display_, False);
  return Search(DefaultRootWindow(display_), title);
}

Window XInput::WaitForWindow(const std::string& title, int milliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    if (const Window window = FindWindow(title)) return window;
    if (!Waited(deadline)) return 0;
  }
}

bool XInput::WaitUntilGone(const std::string& title, int milliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    if (!FindWindow(title)) return true;
    if (!Waited(deadline)) return false;
  }
}

bool XInput::HasFocus(Window window) {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  // The focus may lie on a window inside it (GTK's focus window).
  for (Window at = focus; at != 0 && at != PointerRoot;) {
    if (at == window) return true;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, at, &root, &parent, &children, &count)) return false;
    if (children) XFree(children);
    // XQueryTree reports the root for every window, so reaching it ends the climb without a match.
    if (at == root) return false;
    at = parent;
  }
  return false;
}

void XInput::Press(Window window, const std::string& keyName) {
  if (!HasFocus(window)) XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
  const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keyName.c_str()));
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  // Sends both fake events at once instead of leaving them in Xlib's output buffer.
  XSync(display_, False);
}

XWindowAttributes XInput::Attributes(Window window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, window, &attributes);
  Window child = 0;
  // XGetWindowAttributes gives a position relative to the parent; translating the window's origin
  // gives its position on the root window.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &attributes.x,
                        &attributes.y, &child);
  return attributes;
}

}  // namespace qblx
