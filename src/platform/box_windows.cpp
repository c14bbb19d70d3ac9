/*
 * Shows a message box that has only an OK button by running the window program. The arguments are
 * built from the icon, title and text, the injected launcher runs the program, and only exit code
 * 0 counts as shown. Any other box, or a run that fails, goes to the wrapped platform.
 */
#include "platform/box_windows.h"

namespace qblx {
namespace {

constexpr const char16_t* kIdeVariables[] = {
    u"PB_TOOL_IDE",      u"PB_TOOL_Compiler", u"PB_TOOL_Preferences", u"PB_TOOL_MainWindow",
    u"PB_TOOL_Language", u"PB_TOOL_FileList", u"PB_TOOL_Cursor"};

const char* IconName(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Error: return "error";
    case BoxIcon::Warning: return "warning";
    case BoxIcon::Information: return "information";
    case BoxIcon::Question: return "question";
    case BoxIcon::None: return "none";
  }
  // Reached only for a value outside the named enumerators.
  return "none";
}

}  // namespace

bool StartedByIdeOnDisplay(Platform& platform) {
  bool byIde = false;
  // Once one variable is found set, the short-circuit skips the GetEnv calls for the rest.
  for (const char16_t* name : kIdeVariables) byIde = byIde || !platform.GetEnv(name).empty();
  return byIde &&
         (!platform.GetEnv(u"DISPLAY").empty() || !platform.GetEnv(u"WAYLAND_DISPLAY").empty());
}

std::vector<std::string> BoxWindowArguments(StrView title, StrView text, BoxIcon icon) {
  return {"--box", IconName(icon), ToUtf8(title), ToUtf8(text)};
}

BoxAnswer WindowBoxPlatform::MessageBox(StrView title, StrView text, BoxIcon icon,
                                        BoxButtons buttons) {
  // A box that asks a question never reaches ShowWindow, because a window can only answer Ok.
  if (buttons == BoxButtons::Ok && ShowWindow(title, text, icon)) return BoxAnswer::Ok;
  return ForwardingPlatform::MessageBox(title, text, icon, buttons);
}

bool WindowBoxPlatform::ShowWindow(StrView title, StrView text, BoxIcon icon) {
  if (!launch_) return false;
  const std::optional<int> code = launch_(BoxWindowArguments(title, text, icon));
  // A program that could not be run (nullopt) and a nonzero exit both count as not shown.
  return code && *code == 0;
}

}  // namespace qblx
