// The forms of the steps that use the program's own artwork: the viewer's
// icon embedded in the installer.
#include "installer/installer_steps.h"
#include "installer/resources.h"
#include "installer/unattended.h"

namespace qblx {

bool InstallPureBasicFiles(Platform& platform, StrView pbFolder, StrView prefsFolder) {
  return InstallPureBasicFiles(platform, pbFolder, prefsFolder, ViewerIcon());
}

bool RunInstall(Platform& platform, IdeKind ide, StrView installFolder, StrView prefsFolder) {
  return RunInstall(platform, ide, installFolder, prefsFolder, ViewerIcon());
}

int RunUnattended(Platform& platform, const std::vector<Str>& args, std::ostream& out,
                  std::ostream& err) {
  return RunUnattended(platform, args, out, err, ViewerIcon());
}

}  // namespace qblx
