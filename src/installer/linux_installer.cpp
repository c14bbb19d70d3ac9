#include "installer/linux_installer.h"

#include <optional>
#include <string>
#include <vector>

#include "foundation/prefs_file.h"
#include "installer/install_flow.h"
#include "installer/installer_files.h"
#include "installer/linux_prefs_groups.h"
#include "installer/linux_tool_menu.h"
#include "installer/unattended_platform.h"

namespace qblx {
namespace {

constexpr char kUsage[] =
    "Usage: quorbelix-installer --install|--uninstall [--prefs DIR]\n"
    "       quorbelix-installer --help | --version\n"
    "\n"
    "Adds the toolset to the PureBasic IDE's settings, or takes it out again:\n"
    "the four tools that run quorbelix around each compile and the class\n"
    "viewer on Ctrl+1 (with the paths of the quorbelix and\n"
    "quorbelix-lumenscopia beside this program) in tools.prefs, and the\n"
    "keywords, folding and indentation words in purebasic.prefs. Every other\n"
    "line of both files stays as it is. Close the IDE first.\n"
    "\n"
    "  --install, --uninstall  what to do\n"
    "  --prefs DIR             the IDE's preference folder (default: $HOME/.purebasic/)\n"
    "  --help                  show this text and exit\n"
    "  --version               show the version and exit\n";

// The Linux IDE's program, which writes "purebasic.prefs" when it ends.
constexpr std::u16string_view kLinuxIdePrograms[] = {u"purebasic"};

Str WithSlash(Str folder) {
  if (!folder.empty() && folder.back() != u'/') folder += u'/';
  return folder;
}

// One of the two files as read and as it is to be: `before` nothing when
// it does not exist, `after` nothing when it is to be deleted.
struct FileChange {
  Str path;
  std::optional<std::string> before;
  std::optional<std::string> after;
  std::u16string_view failure;  // the start of the message when writing fails

  bool Changes() const { return before != after; }
};

// Reads a file that may be missing; false (after the error box) when it is
// there but cannot be read.
bool ReadIfThere(Platform& platform, StrView path, std::optional<std::string>& bytes) {
  std::string read;
  if (platform.ReadWholeFile(path, read)) bytes = std::move(read);
  else if (platform.FileSize(path) != -1)
    return InstallerError(platform, u"Error! Couldn't open file: \"" + Str(path) + u"\"");
  return true;
}

// Refuses a file, or its folder, that may not be written, before anything
// is written: the message names the file and the reason.
bool CheckWritable(Platform& platform, const FileChange& change) {
  const Str head = (change.before ? u"Error! Couldn't change \"" : u"Error! Couldn't create \"") + change.path + u"\": ";
  const Str tail = u" Nothing was changed.";
  if (change.before) {
    switch (platform.CanWrite(change.path)) {
      case WriteAccess::ReadOnly: return InstallerError(platform, head + u"the file is read-only." + tail);
      case WriteAccess::Denied:
        return InstallerError(platform, head + u"you have no permission to write it." + tail);
      default: break;
    }
  }
  // The file is replaced through a new file beside it, so its folder must
  // be writable too.
  const Str folder = FolderPart(change.path);
  switch (platform.CanWrite(folder)) {
    case WriteAccess::ReadOnly:
      return InstallerError(platform, head + u"its folder \"" + folder + u"\" is read-only." + tail);
    case WriteAccess::Denied:
      return InstallerError(platform,
                            head + u"you have no permission to write into its folder \"" + folder + u"\"." + tail);
    default: return true;
  }
}

bool Apply(Platform& platform, const Str& path, const std::optional<std::string>& bytes) {
  return bytes ? platform.ReplaceFile(path, *bytes) : platform.DeleteFile(path);
}

// Writes the changes in order; when one fails, the ones written before get
// their old contents back, so no half installation is left.
bool WriteAll(Platform& platform, const std::vector<FileChange>& changes) {
  for (const FileChange& change : changes)
    if (change.Changes() && !CheckWritable(platform, change)) return false;
  for (size_t i = 0; i < changes.size(); ++i) {
    const FileChange& change = changes[i];
    if (!change.Changes() || Apply(platform, change.path, change.after)) continue;
    for (size_t j = i; j-- > 0;)
      if (changes[j].Changes()) Apply(platform, changes[j].path, changes[j].before);
    return InstallerError(platform, Str(change.failure) + change.path + u"\"");
  }
  return true;
}

bool Update(Platform& platform, StrView prefs, StrView programFolder, bool uninstall) {
  const Str prefsFile = Str(prefs) + u"purebasic.prefs";
  if (!uninstall && !IsFile(platform, prefsFile)) {
    return InstallerError(platform, u"Error! Couldn't find \"" + prefsFile +
                                        u"\". This file does not exist until the first start of the IDE.");
  }
  const LinuxToolPrograms programs{Str(programFolder) + u"quorbelix", Str(programFolder) + u"quorbelix-lumenscopia"};
  if (!uninstall) {
    for (const Str& program : {programs.preprocessor, programs.viewer}) {
      if (IsFile(platform, program)) continue;
      return InstallerError(platform, u"Error! Couldn't find \"" + FilePart(program) + u"\" in \"" +
                                          Str(programFolder) + u"\".");
    }
  }

  FileChange tools{Str(prefs) + u"tools.prefs", {}, {}, u"Error! Couldn't create file: \""};
  FileChange groups{prefsFile, {}, {}, u"Error! Couldn't write file: \""};
  if (!ReadIfThere(platform, tools.path, tools.before) || !ReadIfThere(platform, groups.path, groups.before))
    return false;
  if (!groups.before) return InstallerError(platform, u"Error! Couldn't open file: \"" + groups.path + u"\"");

  tools.after = tools.before;
  Str shortcutOwner;  // a tool of the user's already on the viewer's key
  if (tools.before || !uninstall) {
    PrefsFile menu = tools.before ? PrefsFile::FromBytes(platform, tools.path, *tools.before, PrefsForm::Kept)
                                  : NewLinuxToolMenu(platform, tools.path);
    const bool removed = EditLinuxToolMenu(menu, programs, uninstall, &shortcutOwner);
    // A file the installation created goes again with the last of its tools.
    if (uninstall && removed && IsNewLinuxToolMenu(menu)) tools.after.reset();
    else if (removed || !uninstall) tools.after = menu.Serialize();
  }
  PrefsFile language = PrefsFile::FromBytes(platform, groups.path, *groups.before, PrefsForm::Kept);
  groups.after = EditLanguageGroupsInPlace(language, uninstall) ? language.Serialize() : groups.before;
  // The viewer keeps its check boxes beside the IDE's files; uninstalling
  // takes that file out too.
  FileChange viewerSettings{Str(prefs) + u"Quorbelix Lumenscopia.ini", {}, {},
                            u"Error! Couldn't delete file: \""};
  if (uninstall && !ReadIfThere(platform, viewerSettings.path, viewerSettings.before)) return false;
  if (!WriteAll(platform, {tools, groups, viewerSettings})) return false;
  if (!shortcutOwner.empty()) {
    InstallerBox(platform,
                 u"Warning! The tool \"" + shortcutOwner +
                     u"\" already has Ctrl+1, so \"Quorbelix Lumenscopia\" was added without a "
                     u"shortcut. Give it a key in the IDE: Tools > Configure Tools.",
                 BoxIcon::Warning);
  }
  return true;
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
      if (uninstall && *uninstall != wanted)
        return UsageError(err, u"--install and --uninstall exclude each other; give one of them.", kUsage);
      uninstall = wanted;
    } else if (arg == u"--prefs") {
      if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].starts_with(u"--"))
        return UsageError(err, u"--prefs needs the preference folder: --prefs DIR", kUsage);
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
  const bool done = Update(quiet, *prefs, programFolder, *uninstall);
  if (done) InstallerBox(quiet, *uninstall ? u"Uninstall Complete!" : u"Install Complete!", BoxIcon::Information);
  return done ? 0 : 1;
}

}  // namespace qblx
