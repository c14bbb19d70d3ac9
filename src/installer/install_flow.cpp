/*
 * Runs the installer's step sequences for either IdeKind and answers the window's questions about
 * folders. RunInstall and RunUninstall first wait for the listed programs to close, then chain
 * file, tool-menu and settings steps with &&, so the first failing step ends the sequence and the
 * completion box appears only after every step succeeded. The other functions derive field
 * defaults, button states and folder checks from the registry and the file system.
 */
#include "installer/install_flow.h"

#include "foundation/lookups.h"
#include "installer/installer_files.h"
#include "installer/japbe_integration.h"
#include "installer/pb_integration.h"
#include "installer/pb_prefs_groups.h"
#include "installer/resources.h"
#include "installer/tool_menu_file.h"

namespace qblx {

bool ConfirmNoIdeRunning(Platform& platform, std::span<const std::u16string_view> programs) {
  // Repeats until no listed program is found or Cancel is picked; OK only checks again.
  for (;;) {
    bool running = false;
    for (std::u16string_view program : programs) {
      if (platform.FindProcessId(program, false) != 0) {
        running = true;
        break;
      }
    }
    if (!running) return true;
    if (InstallerBox(platform, kIdeRunningMessage, BoxIcon::Warning, BoxButtons::OkCancel) ==
        BoxAnswer::Cancel)
      return false;
  }
}

bool RunInstall(Platform& platform, IdeKind ide, StrView installFolder, StrView prefsFolder,
                std::string_view viewerIcon) {
  if (!ConfirmNoIdeRunning(platform)) return false;
  const Str p(installFolder), s(prefsFolder);
  // Files go first, settings after; the final false selects adding, and the IdeKind::Japbe branch
  // uses only the install folder, ignoring prefsFolder.
  const bool done =
      ide == IdeKind::PureBasic
          ? InstallPureBasicFiles(platform, p, s, viewerIcon) &&
                UpdateToolMenuFile(platform, s + u"Tools.prefs", ToolMenuVariant::PureBasic, false) &&
                UpdatePureBasicPrefs(platform, s + u"PureBasic.prefs", p, false)
          : InstallJapbeFiles(platform, p) && UpdateJapbeSyntaxFiles(platform, p, false) &&
                UpdateToolMenuFile(platform, p + u"jaPBe-Tools", ToolMenuVariant::Japbe, false);
  if (done) InstallerBox(platform, u"Install Complete!", BoxIcon::Information);
  return done;
}

bool RunInstall(Platform& platform, IdeKind ide, StrView installFolder, StrView prefsFolder) {
  return RunInstall(platform, ide, installFolder, prefsFolder, ViewerIcon());
}

bool RunUninstall(Platform& platform, IdeKind ide, StrView installFolder, StrView prefsFolder) {
  if (!ConfirmNoIdeRunning(platform)) return false;
  const Str p(installFolder), s(prefsFolder);
  // The order is reversed here: tool menu and settings are cleaned first and files removed last,
  // so a failing settings step leaves the files in place.
  const bool done =
      ide == IdeKind::PureBasic
          ? UpdateToolMenuFile(platform, s + u"Tools.prefs", ToolMenuVariant::PureBasic, true) &&
                UpdatePureBasicPrefs(platform, s + u"PureBasic.prefs", p, true) &&
                UninstallPureBasicFiles(platform, p)
          : UpdateJapbeSyntaxFiles(platform, p, true) &&
                UpdateToolMenuFile(platform, p + u"jaPBe-Tools", ToolMenuVariant::Japbe, true) &&
                UninstallJapbeFiles(platform, p);
  if (done) InstallerBox(platform, u"Uninstall Complete!", BoxIcon::Information);
  return done;
}

FolderDefaults IdeDefaults(Platform& platform, IdeKind ide) {
  if (ide == IdeKind::Japbe) return FolderDefaults{u"<< chose jaPBe path >>", u"<< Not necessary >>", false};
  FolderDefaults defaults;
  defaults.installFolder =
      ReadRegistryValue(platform, RegistryRoot::LocalMachine,
                        u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\PureBasic_is1",
                        u"InstallLocation");
  defaults.prefsFolder = AppDataFolder(platform) + u"Purebasic\\";
  defaults.prefsEnabled = true;
  return defaults;
}

ButtonStates ButtonStatesFor(Platform& platform, StrView installFolder) {
  // A missing folder gives no buttons; otherwise exactly one is on. The executable name is
  // appended directly, so a path without its final backslash never counts as installed.
  if (!IsFolder(platform, installFolder)) return ButtonStates{};
  const bool installed = IsFile(platform, Str(installFolder) + u"Quorbelix.exe");
  return ButtonStates{!installed, installed};
}

StrView BrowseInstruction(FolderChoice choice) {
  switch (choice) {
    case FolderChoice::PureBasic: return u"chose Purebasic Installation folder:";
    case FolderChoice::Japbe: return u"chose jaPBe Installation folder:";
    case FolderChoice::Prefs: return u"chose Purebasic preference folder:";
  }
  return {};
}

Str BrowseStartFolder(StrView fieldText) {
  // More than three characters, so a drive root such as "C:\\" keeps its backslash while
  // "C:\\PB\\" becomes "C:\\PB".
  if (fieldText.size() > 3 && fieldText.back() == u'\\') fieldText.remove_suffix(1);
  return Str(fieldText);
}

Str FolderWarning(Platform& platform, FolderChoice choice, StrView folder) {
  const Str f(folder);
  // Each choice is accepted by one marker inside the folder: a Compilers subfolder, the editor's
  // executable, or the preference file.
  switch (choice) {
    case FolderChoice::PureBasic:
      return IsFolder(platform, f + u"Compilers\\") ? Str() : u"The chosen path is not a Purebasic folder!";
    case FolderChoice::Japbe:
      return IsFile(platform, f + u"jaPBe.exe") ? Str() : u"The chosen path is not a jaPBe folder!";
    case FolderChoice::Prefs:
      return IsFile(platform, f + u"Purebasic.Prefs") ? Str()
                                                       : u"The chosen path is not a Purebasic preference folder!";
  }
  return Str();
}

}  // namespace qblx
