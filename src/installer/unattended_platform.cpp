/*
 * Answers the installer's message boxes without a window by printing each box as one line and
 * picking a fixed answer, and prints the message and usage text for a refused command line.
 */
#include "installer/unattended_platform.h"

#include "installer/install_flow.h"
#include "installer/installer_files.h"
#include "platform/box_line.h"

namespace qblx {

BoxAnswer UnattendedPlatform::MessageBox(StrView title, StrView text, BoxIcon icon, BoxButtons buttons) {
  (icon == BoxIcon::Information ? out_ : err_)
      << ToUtf8(BoxLine(title, text, BoxBreaks::AsBlanks)) << '\n' << std::flush;
  switch (buttons) {
    case BoxButtons::Ok: return BoxAnswer::Ok;
    // Only the running-IDE question gets Cancel, so the run stops instead of waiting for the IDE
    // to close; any other OK/Cancel box is accepted.
    case BoxButtons::OkCancel: return text == kIdeRunningMessage ? BoxAnswer::Cancel : BoxAnswer::Ok;
    case BoxButtons::YesNo:
    case BoxButtons::YesNoCancel: return keepDebugger_ ? BoxAnswer::No : BoxAnswer::Yes;
  }
  return BoxAnswer::Cancel;
}

int UsageError(std::ostream& err, StrView message, std::string_view usage) {
  err << ToUtf8(BoxLine(kInstallerTitle, message)) << '\n' << usage << std::flush;
  return 2;
}

}  // namespace qblx
