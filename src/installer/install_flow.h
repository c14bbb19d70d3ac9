// The installer's flow without its window: the check for running programs,
// the two sequences of steps, the fields' defaults, the buttons' states and
// the validation of chosen folders. The window and the unattended mode both
// run these; every step shows its own message boxes (title
// "Quorbelix Installer") and returns success or failure.
#pragma once

#include <span>
#include <string_view>

#include "text/text.h"

namespace qblx {

class Platform;

enum class IdeKind { PureBasic = 0, Japbe = 1 };

// The programs whose running blocks an installation on Windows: the IDE,
// its debugger (either one), its compiler, the preprocessor and jaPBe.
inline constexpr std::u16string_view kWindowsIdePrograms[] = {
    u"Purebasic.exe", u"PBDebugger.exe", u"_PBDebugger.exe", u"PBCompiler.exe", u"Quorbelix.exe", u"jaPBe.exe"};

// True to go on; asks again while one of the programs (file names, letter
// case ignored) runs.
bool ConfirmNoIdeRunning(Platform& platform, std::span<const std::u16string_view> programs = kWindowsIdePrograms);
inline constexpr char16_t kIdeRunningMessage[] =
    u"An instance of Purebasic is still running!\r\nPlease close Purebasic to continue the "
    u"installation/uninstallation proccess.";

// The whole sequences with their completion message; true when they completed.
// Nothing happens (false) when ConfirmNoIdeRunning says to abort. Folders end
// in a backslash; the first form writes the viewer's icon embedded in the
// installer.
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
