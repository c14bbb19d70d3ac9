// The installer's window: a banner, the choice of editor, the two folder
// rows and the Install / Uninstall buttons. Its controls hold the whole
// state; the steps themselves are those of install_flow.h.
#pragma once

#include <windows.h>

namespace qblx {

class Platform;

// Control ids, in the order the controls are created. The end-to-end
// scenarios find the controls by these ids.
enum InstallerControl : int {
  kBannerImage = 100,
  kIdeChoice,
  kPathFrame,
  kInstallFolderField,
  kInstallFolderBrowse,
  kPrefsFolderField,
  kPrefsFolderBrowse,
  kInstallButton,
  kUninstallButton,
};

inline constexpr wchar_t kInstallerWindowClass[] = L"QuorbelixInstallerWindow";

// Opens the window and runs its event loop until it is closed. Returns the
// program's exit code: 0, or 1 when the window could not be opened.
int RunInstallerWindow(Platform& platform, HINSTANCE instance);

}  // namespace qblx
