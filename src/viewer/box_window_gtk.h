// Message boxes as GTK windows: the title, the icon and the text of the
// Windows box, an OK button, modal; the caller waits until it is closed.
#pragma once

#include "platform/forwarding_platform.h"

namespace qblx {

// Shows one box and returns once the user closed it (OK, Return, Escape or
// the window's close button). GTK must be initialised. The box stands in
// the middle of the screen, or at the mouse pointer (`atPointer`), where
// the viewer's window would have opened.
void RunBoxWindow(StrView title, StrView text, BoxIcon icon, bool atPointer = false);

// The icon named on the window program's command line ("error", "warning",
// "information", "question", anything else none).
BoxIcon BoxIconNamed(StrView name);

// The system's platform with its message boxes as windows.
class GtkBoxPlatform final : public ForwardingPlatform {
 public:
  using ForwardingPlatform::ForwardingPlatform;
  BoxAnswer MessageBox(StrView title, StrView text, BoxIcon icon, BoxButtons buttons) override;
};

}  // namespace qblx
