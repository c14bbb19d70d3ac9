#include "installer/linux_installer.h"

#include <optional>

#include "installer/install_flow.h"
#include "installer/installer_files.h"
#include "installer/pb_integration.h"
#include "installer/pb_prefs_groups.h"
#include "installer/tool_menu_file.h"
#include "installer/unattended_platform.h"

namespace qblx {
namespace {

constexpr char kUsage[] =
    "Usage: quorbelix-installer --install|--uninstall [--prefs DIR]\n"
    "       quorbelix-installer --help | --version\n"
    "\n"
    "Adds the toolset to the PureBasic IDE's settings, or takes it out again:\n"
    "the four tools that run quorbelix around each compile (with the path of\n"
    "the quorbelix beside this program) and the keywords, folding and\n"
    "indentation words. Close the IDE first.\n"
    "\n"
    "  --install, --uninstall  what to do\n"
    "  --prefs DIR             the IDE's preference folder (default: $HOME/.purebasic/)\n"
    "  --help                  show this text and exit\n"
    "  --version               show the version and exit\n";

// The Linux IDE's program, which writes "PureBasic.prefs" when it ends.
constexpr std::u16string_view kLinuxIdePrograms[] = {u"purebasic"};

Str WithSlash(Str folder) {
  if (!folder.empty() && folder.back() != u'/') folder += u'/';
  return folder;
}

Str ToolsFile(Platform& platform, StrView prefsFolder) {
  for (std::u16string_view name : kLinuxToolsFiles)
    if (IsFile(platform, Str(prefsFolder) + Str(name))) return Str(prefsFolder) + Str(name);
  return Str(prefsFolder) + Str(kLinuxToolsFiles[0]);
}

bool Install(Platform& platform, StrView prefs, StrView programFolder) {
  if (!CheckIdeStarted(platform, prefs)) return false;
  const Str preprocessor = Str(programFolder) + u"quorbelix";
  if (!IsFile(platform, preprocessor)) {
    return InstallerError(platform,
                          u"Error! Couldn't find \"quorbelix\" in \"" + Str(programFolder) + u"\".");
  }
  return UpdateLinuxToolMenuFile(platform, ToolsFile(platform, prefs), preprocessor, false) &&
         UpdateLanguageGroups(platform, Str(prefs) + u"PureBasic.prefs", false);
}

bool Uninstall(Platform& platform, StrView prefs, StrView programFolder) {
  return UpdateLinuxToolMenuFile(platform, ToolsFile(platform, prefs), Str(programFolder) + u"quorbelix",
                                 true) &&
         UpdateLanguageGroups(platform, Str(prefs) + u"PureBasic.prefs", true);
}

}  // namespace

int RunLinuxInstaller(Platform& platform, const std::vector<Str>& args, StrView programFolder,
                      std::ostream& out, std::ostream& err) {
  if (args.size() == 1 && args[0] == u"--help") {
    out << kUsage << std::flush;
    return 0;
  }
  if (args.size() == 1 && args[0] == u"--version") {
    out << "quorbelix-installer " QBLX_VERSION "\n" << std::flush;
    return 0;
  }
  std::optional<bool> uninstall;
  std::optional<Str> prefs;
  for (size_t i = 0; i < args.size(); ++i) {
    const Str& arg = args[i];
    if (arg == u"--install" || arg == u"--uninstall") {
      const bool wanted = arg == u"--uninstall";
      if (uninstall && *uninstall != wanted) return UsageError(err, u"unknown argument: " + arg, kUsage);
      uninstall = wanted;
    } else if (arg == u"--prefs" && i + 1 < args.size() && !args[i + 1].empty()) {
      prefs = WithSlash(args[++i]);
    } else {
      return UsageError(err, u"unknown argument: " + arg, kUsage);
    }
  }
  if (!uninstall) return UsageError(err, u"--install or --uninstall is required.", kUsage);
  if (!prefs) {
    const Str home = platform.GetEnv(u"HOME");
    if (home.empty()) return UsageError(err, u"HOME is not set; give the preference folder with --prefs.", kUsage);
    prefs = WithSlash(home) + u".purebasic/";
  }

  UnattendedPlatform quiet(platform, out, err, false);
  if (!ConfirmNoIdeRunning(quiet, kLinuxIdePrograms)) return 1;
  const bool done = *uninstall ? Uninstall(quiet, *prefs, programFolder) : Install(quiet, *prefs, programFolder);
  if (done) InstallerBox(quiet, *uninstall ? u"Uninstall Complete!" : u"Install Complete!", BoxIcon::Information);
  return done ? 0 : 1;
}

}  // namespace qblx
