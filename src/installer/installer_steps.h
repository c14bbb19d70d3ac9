// The installer's steps and its two sequences, free of any window: each step
// checks, copies, renames and deletes files and rewrites settings files
// through the platform, shows its own message boxes (title
// "Quorbelix Installer") and returns success or failure. The window and the
// unattended mode both run these.
#pragma once

#include <string_view>

#include "text/text.h"

namespace qblx {

class Platform;

inline constexpr char16_t kInstallerTitle[] = u"Quorbelix Installer";

enum class IdeKind { PureBasic = 0, Japbe = 1 };
enum class ToolMenuVariant { PureBasic, Japbe };

// Folders end in a backslash; file names without a folder are relative to
// the current directory, the installer's own folder.
bool InstallPureBasicFiles(Platform& platform, StrView pbFolder, StrView prefsFolder);
// The same with the bytes of "Quorbelix Lumenscopia.ico" given.
bool InstallPureBasicFiles(Platform& platform, StrView pbFolder, StrView prefsFolder,
                           std::string_view viewerIcon);
bool UninstallPureBasicFiles(Platform& platform, StrView pbFolder);
bool UpdateToolMenuFile(Platform& platform, StrView file, ToolMenuVariant variant, bool uninstall);
bool UpdatePureBasicPrefs(Platform& platform, StrView file, StrView pbFolder, bool uninstall);
bool InstallJapbeFiles(Platform& platform, StrView japbeFolder);
bool UninstallJapbeFiles(Platform& platform, StrView japbeFolder);
bool UpdateJapbeSyntaxFiles(Platform& platform, StrView japbeFolder, bool uninstall);

// True to go on; asks again while one of the IDE's programs runs.
bool ConfirmNoIdeRunning(Platform& platform);
inline constexpr char16_t kIdeRunningMessage[] =
    u"An instance of Purebasic is still running!\r\nPlease close Purebasic to continue the "
    u"installation/uninstallation proccess.";

// The whole sequences with their completion message; true when they completed.
// Nothing happens (false) when ConfirmNoIdeRunning says to abort.
bool RunInstall(Platform& platform, IdeKind ide, StrView installFolder, StrView prefsFolder);
bool RunInstall(Platform& platform, IdeKind ide, StrView installFolder, StrView prefsFolder,
                std::string_view viewerIcon);
bool RunUninstall(Platform& platform, IdeKind ide, StrView installFolder, StrView prefsFolder);

// What ApplyIdeDefaults puts into the two folder fields.
struct FolderDefaults {
  Str installFolder;
  Str prefsFolder;
  bool prefsEnabled = true;
};
FolderDefaults IdeDefaults(Platform& platform, IdeKind ide);

// UpdateButtonStates while the drop-down list has no focus.
struct ButtonStates {
  bool install = false;
  bool uninstall = false;
};
ButtonStates ButtonStatesFor(Platform& platform, StrView installFolder);

// The three folder browsers.
enum class FolderChoice { PureBasic, Japbe, Prefs };
// The instruction text shown above the folder tree.
StrView BrowseInstruction(FolderChoice choice);
// The folder the browser starts in: the field's text, without a final
// backslash when it is longer than three characters.
Str BrowseStartFolder(StrView fieldText);
// "" when the chosen folder (ending in a backslash) is accepted, else the
// warning to show (warning icon, OK button).
Str FolderWarning(Platform& platform, FolderChoice choice, StrView folder);

}  // namespace qblx
