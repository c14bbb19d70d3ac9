// Message boxes of the Linux commands as windows. The IDE reads nothing a
// tool prints, so when it started a command (its PB_TOOL_* variables are
// set) on a display, each box is shown by the window program
// ("quorbelix-windows --box ICON TITLE TEXT"), which the command starts and
// waits for. The commands themselves load no window library; without a
// display, by hand, or when the window program cannot be run, a box stays
// the system's line on the console.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/forwarding_platform.h"

namespace qblx {

// The file name of the window program, beside the commands.
inline constexpr char kWindowProgram[] = "quorbelix-windows";

// Starts the window program with `args` (without its name) and waits; its
// exit code, or nothing when it could not be run.
using WindowLauncher = std::function<std::optional<int>(const std::vector<std::string>& args)>;

// The IDE started the program (one of its PB_TOOL_* variables is set) and
// DISPLAY or WAYLAND_DISPLAY names a display.
bool StartedByIdeOnDisplay(Platform& platform);

// The window program's arguments for one box: "--box", the icon's name
// ("error", "warning", "information", "question" or "none"), title, text.
std::vector<std::string> BoxWindowArguments(StrView title, StrView text, BoxIcon icon);

// Boxes with an OK button become windows; a box the window program did not
// show (and every box asking a question) goes to the system as before.
class WindowBoxPlatform final : public ForwardingPlatform {
 public:
  WindowBoxPlatform(Platform& system, WindowLauncher launch)
      : ForwardingPlatform(system), launch_(std::move(launch)) {}

  BoxAnswer MessageBox(StrView title, StrView text, BoxIcon icon,
                       BoxButtons buttons = BoxButtons::Ok) override;
  // Shows one box and waits until it is closed; false when no window was shown.
  bool ShowWindow(StrView title, StrView text, BoxIcon icon);

 private:
  WindowLauncher launch_;
};

}  // namespace qblx
