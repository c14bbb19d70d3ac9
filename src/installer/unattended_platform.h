// The platform of the installer without a window: every message box becomes
// one line "Quorbelix Installer: " + text (line breaks as blanks), the
// information on `out`, the rest on `err`, and is answered without asking:
// OK to the warnings about the debugger files, Cancel to the question about
// a running IDE, and Yes (No when keeping the debugger) to swapping the
// debugger back.
#pragma once

#include <ostream>
#include <string_view>

#include "platform/forwarding_platform.h"

namespace qblx {

class UnattendedPlatform final : public ForwardingPlatform {
 public:
  UnattendedPlatform(Platform& inner, std::ostream& out, std::ostream& err, bool keepDebugger)
      : ForwardingPlatform(inner), out_(out), err_(err), keepDebugger_(keepDebugger) {}

  BoxAnswer MessageBox(StrView title, StrView text, BoxIcon icon, BoxButtons buttons) override;
  Str OpenFileDialog(StrView, StrView, StrView, int) override { return Str(); }

 private:
  std::ostream& out_;
  std::ostream& err_;
  bool keepDebugger_;
};

// A command line the installer does not understand: the line
// "Quorbelix Installer: " + message and the usage text on `err`. Returns the
// exit code 2.
int UsageError(std::ostream& err, StrView message, std::string_view usage);

}  // namespace qblx
