/*
 * Runs the installer from its command line. Parse turns the arguments into Options, or prints the
 * usage and returns nothing. RunUnattended returns 2 for bad arguments, and kOpenInstallerWindow
 * when neither /install nor /uninstall is given. Otherwise it fills the missing folders from the
 * PureBasic defaults and runs the install or uninstall through an UnattendedPlatform wrapped
 * around the caller's platform and streams, returning 0 on success and 1 on failure.
 */
#include "installer/unattended.h"

#include <optional>

#include "installer/install_flow.h"
#include "installer/resources.h"
#include "installer/unattended_platform.h"

namespace qblx {
namespace {

constexpr char kUsage[] =
    "Usage: \"Quorbelix Installer.exe\" /install|/uninstall [/ide:purebasic|/ide:japbe] "
    "[/folder:P] [/prefs:S] [/keep-debugger]\n"
    "  /install, /uninstall  what to do (without either the window opens)\n"
    "  /ide:                 the editor, purebasic (the default) or japbe\n"
    "  /folder:P             the PureBasic folder (default: from the registry), or the jaPBe folder (required)\n"
    "  /prefs:S              the PureBasic preference folder (default: the application data folder + Purebasic\\)\n"
    "  /keep-debugger        when uninstalling, leave the replacement debugger in place\n";

struct Options {
  // Left empty when neither /install nor /uninstall appears.
  std::optional<bool> uninstall;
  IdeKind ide = IdeKind::PureBasic;
  std::optional<Str> folder;
  std::optional<Str> prefs;
  bool keepDebugger = false;
};

// The value after a switch's colon, when the argument is that switch.
std::optional<Str> ValueOf(StrView arg, StrView name) {
  if (arg.size() < name.size() || !SameText(arg.substr(0, name.size()), name)) return std::nullopt;
  return Str(arg.substr(name.size()));
}

Str WithBackslash(Str folder) {
  // An empty folder stays empty, so the empty check in RunUnattended still catches it.
  if (!folder.empty() && folder.back() != u'\\' && folder.back() != u'/') folder += u'\\';
  return folder;
}

// Nothing when an argument is unknown, repeated in contradiction, or empty.
std::optional<Options> Parse(const std::vector<Str>& args, std::ostream& err) {
  Options o;
  for (const Str& arg : args) {
    std::optional<Str> value;
    bool known = true;
    if (SameText(arg, u"/install") || SameText(arg, u"/uninstall")) {
      const bool uninstall = SameText(arg, u"/uninstall");
      // Repeating the same switch is allowed; mixing /install and /uninstall is rejected. A later
      // /ide, /folder or /prefs replaces an earlier one.
      known = !o.uninstall || *o.uninstall == uninstall;
      o.uninstall = uninstall;
    } else if (SameText(arg, u"/ide:purebasic")) {
      o.ide = IdeKind::PureBasic;
    } else if (SameText(arg, u"/ide:japbe")) {
      o.ide = IdeKind::Japbe;
    } else if (SameText(arg, u"/keep-debugger")) {
      o.keepDebugger = true;
    } else if ((value = ValueOf(arg, u"/folder:"))) {
      known = !value->empty();
      o.folder = WithBackslash(*value);
    } else if ((value = ValueOf(arg, u"/prefs:"))) {
      known = !value->empty();
      o.prefs = WithBackslash(*value);
    } else {
      known = false;
    }
    if (!known) {
      // Only the first bad argument is reported.
      UsageError(err, u"unknown argument: " + arg, kUsage);
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace

int RunUnattended(Platform& platform, const std::vector<Str>& args, std::ostream& out,
                  std::ostream& err, std::string_view viewerIcon) {
  const std::optional<Options> options = Parse(args, err);
  if (!options) return 2;
  if (!options->uninstall) return kOpenInstallerWindow;

  // The defaults are always PureBasic's, even for jaPBe. A jaPBe folder therefore defaults to
  // empty and must be given, while its prefs folder still defaults to PureBasic's.
  const FolderDefaults defaults = IdeDefaults(platform, IdeKind::PureBasic);
  const Str folder = options->folder.value_or(options->ide == IdeKind::Japbe ? Str() : defaults.installFolder);
  const Str prefs = options->prefs.value_or(defaults.prefsFolder);
  // Without a folder the steps would work on names relative to the
  // installer's own folder, the toolset's package itself.
  if (folder.empty()) {
    return UsageError(err,
                      options->ide == IdeKind::Japbe
                          ? u"/folder is required for jaPBe."
                          : u"no PureBasic folder is registered; give one with /folder.",
                      kUsage);
  }

  UnattendedPlatform quiet(platform, out, err, options->keepDebugger);
  // `uninstall` is set here, because the unset case returned above.
  const bool done = *options->uninstall ? RunUninstall(quiet, options->ide, folder, prefs)
                                        : RunInstall(quiet, options->ide, folder, prefs, viewerIcon);
  return done ? 0 : 1;
}

int RunUnattended(Platform& platform, const std::vector<Str>& args, std::ostream& out,
                  std::ostream& err) {
  // Passes in the built-in icon bytes.
  return RunUnattended(platform, args, out, err, ViewerIcon());
}

}  // namespace qblx
