// The PureBasic IDE's files: the debugger swap, the icon of the viewer's
// toolbar button and the copies of the toolset's programs.
#include "installer/installer_files.h"
#include "installer/installer_steps.h"

namespace qblx {

bool InstallPureBasicFiles(Platform& platform, StrView pbFolder, StrView prefsFolder,
                           std::string_view viewerIcon) {
  const Str p(pbFolder);
  if (!IsFile(platform, Str(prefsFolder) + u"PureBasic.prefs")) {
    return InstallerError(platform, u"Error! Couldn't find \"" + Str(prefsFolder) +
                                        u"PureBasic.prefs\". This file does not exist until the "
                                        u"first start of the IDE.");
  }
  const Str in = InstallerFolder(platform);
  if (!CheckToolsetFiles(platform, in)) return false;

  const Str warning = u"Warning! \"_PBDebugger.exe\" already exsists in \"" + p +
                      u"Compilers\\\". This should only happen If you already installed "
                      u"Quorbelix For the jaPBe IDE!";
  if (!SwapInDebugger(platform, in, p, warning)) return false;

  if (!platform.ReplaceFile(p + u"Quorbelix Lumenscopia.ico", viewerIcon)) {
    return InstallerError(platform,
                          u"Error! Couldn't create \"Quorbelix Lumenscopia.ico\" in \"" + p + u"\".");
  }
  if (!platform.CopyFile(in + u"Quorbelix.exe", p + u"Quorbelix.exe"))
    return InstallerError(platform, u"Error! Couldn't copy \"Quorbelix.exe\" to \"" + p + u"\".");
  if (IsFile(platform, in + u"Quorbelix.res") &&
      !platform.CopyFile(in + u"Quorbelix.res", p + u"Residents\\Quorbelix.res")) {
    return InstallerError(platform,
                          u"Error! Couldn't copy \"Quorbelix.res\" to \"" + p + u"Residents\\\".");
  }
  if (!platform.CopyFile(in + u"Quorbelix Lumenscopia.exe", p + u"Quorbelix Lumenscopia.exe")) {
    return InstallerError(platform,
                          u"Error! Couldn't copy \"Quorbelix Lumenscopia.exe\" to \"" + p + u"\".");
  }
  return true;
}

bool UninstallPureBasicFiles(Platform& platform, StrView pbFolder) {
  const Str p(pbFolder);
  if (!SwapOutDebugger(platform, p, OtherEditor::Japbe)) return false;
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
