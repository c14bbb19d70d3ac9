/*
 * Puts the toolset's programs into a PureBasic folder and takes them out again. Installing first
 * checks that the IDE has written its prefs file and that the installer folder holds the toolset's
 * files. Only then does it swap the debugger, write the viewer's icon and copy the preprocessor,
 * the optional resident file and the viewer. Each step is joined by an early return or `&&`, so
 * the first failure ends the run with its error box. Uninstalling swaps the debugger out before
 * the four deletions.
 */
#include "installer/pb_integration.h"

#include "installer/installer_files.h"
#include "installer/resources.h"

namespace qblx {

bool CheckIdeStarted(Platform& platform, StrView prefsFolder) {
  if (IsFile(platform, Str(prefsFolder) + u"PureBasic.prefs")) return true;
  return InstallerError(platform, u"Error! Couldn't find \"" + Str(prefsFolder) +
                                      u"PureBasic.prefs\". This file does not exist until the "
                                      u"first start of the IDE.");
}

bool InstallPureBasicFiles(Platform& platform, StrView pbFolder, StrView prefsFolder) {
  // Uses the icon bytes embedded in the installer; the tests call the other overload with known
  // bytes instead.
  return InstallPureBasicFiles(platform, pbFolder, prefsFolder, ViewerIcon());
}

bool InstallPureBasicFiles(Platform& platform, StrView pbFolder, StrView prefsFolder,
                           std::string_view viewerIcon) {
  const Str p(pbFolder);
  // Both checks come before anything in the PureBasic folder is touched, so a missing file there
  // leaves the debugger unswapped.
  if (!CheckIdeStarted(platform, prefsFolder)) return false;
  const Str in = InstallerFolder(platform);
  if (!CheckToolsetFiles(platform, in)) return false;

  const Str warning = u"Warning! \"_PBDebugger.exe\" already exsists in \"" + p +
                      u"Compilers\\\". This should only happen If you already installed "
                      u"Quorbelix For the jaPBe IDE!";
  // The warning is shown only when "_PBDebugger.exe" already exists; the tests show that OK goes
  // on without swapping again and Cancel returns false before any copy.
  if (!SwapInDebugger(platform, in, p, warning)) return false;

  // The icon is written from the given bytes rather than copied, so an older icon is simply
  // replaced.
  if (!platform.ReplaceFile(p + u"Quorbelix Lumenscopia.ico", viewerIcon)) {
    return InstallerError(platform,
                          u"Error! Couldn't create \"Quorbelix Lumenscopia.ico\" in \"" + p + u"\".");
  }
  // The resident file is optional.
  return CopyInto(platform, in, u"Quorbelix.exe", p) &&
         (!IsFile(platform, in + u"Quorbelix.res") ||
          CopyInto(platform, in, u"Quorbelix.res", p + u"Residents\\")) &&
         CopyInto(platform, in, u"Quorbelix Lumenscopia.exe", p);
}

bool UninstallPureBasicFiles(Platform& platform, StrView pbFolder) {
  const Str p(pbFolder);
  // When the debugger question is cancelled, nothing is deleted.
  if (!SwapOutDebugger(platform, p, OtherEditor::Japbe)) return false;
  // A file that is already missing counts as deleted; the chain stops at the first deletion that
  // fails.
  return DeleteIfPresent(platform, p + u"Quorbelix.exe",
                         u"Error! Couldn't delete \"Quorbelix.exe\" in \"" + p + u"\".") &&
         DeleteIfPresent(platform, p + u"Residents\\Quorbelix.res",
                         u"Error! Couldn't delete file: \"" + p + u"Residents\\Quorbelix.res\"") &&
         DeleteIfPresent(platform, p + u"Quorbelix Lumenscopia.exe",
                         u"Error! Couldn't delete \"Quorbelix Lumenscopia.exe\" in \"" + p + u"\".") &&
         DeleteIfPresent(platform, p + u"Quorbelix Lumenscopia.ico",
                         u"Error! Couldn't delete \"Quorbelix Lumenscopia.ico\" in \"" + p + u"\".");
}

}  // namespace qblx
