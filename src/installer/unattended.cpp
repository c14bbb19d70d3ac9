#include "installer/unattended.h"

#include <optional>

#include "installer/installer_steps.h"
#include "platform/platform.h"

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

// The real platform with its message boxes turned into lines and answered:
// OK to the warnings about the debugger files, Cancel to the question about a
// running IDE, and Yes (No with /keep-debugger) to swapping the debugger back.
class UnattendedPlatform final : public Platform {
 public:
  UnattendedPlatform(Platform& inner, std::ostream& out, std::ostream& err, bool keepDebugger)
      : inner_(inner), out_(out), err_(err), keepDebugger_(keepDebugger) {}

  BoxAnswer MessageBox(StrView title, StrView text, BoxIcon icon, BoxButtons buttons) override {
    // One line per box: the line breaks inside a message become blanks.
    Str line = Str(title) + u": ";
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
      line += text[i] == u'\r' || text[i] == u'\n' ? u' ' : text[i];
    }
    (icon == BoxIcon::Information ? out_ : err_) << ToUtf8(line) << '\n' << std::flush;
    switch (buttons) {
      case BoxButtons::Ok: return BoxAnswer::Ok;
      case BoxButtons::OkCancel: return text == kIdeRunningMessage ? BoxAnswer::Cancel : BoxAnswer::Ok;
      case BoxButtons::YesNo:
      case BoxButtons::YesNoCancel: return keepDebugger_ ? BoxAnswer::No : BoxAnswer::Yes;
    }
    return BoxAnswer::Cancel;
  }

  Str OpenFileDialog(StrView, StrView, StrView, int) override { return Str(); }
  Str AnsiToText(std::string_view bytes) override { return inner_.AnsiToText(bytes); }
  void AppendAnsi(std::string& out, StrView text) override { inner_.AppendAnsi(out, text); }
  bool ReadWholeFile(StrView path, std::string& bytes) override { return inner_.ReadWholeFile(path, bytes); }
  bool ReplaceFile(StrView path, std::string_view bytes) override { return inner_.ReplaceFile(path, bytes); }
  bool ReplaceFileInPieces(StrView path, const std::function<bool(std::string&)>& fill) override {
    return inner_.ReplaceFileInPieces(path, fill);
  }
  int64_t FileSize(StrView path) override { return inner_.FileSize(path); }
  bool CopyFile(StrView from, StrView to) override { return inner_.CopyFile(from, to); }
  bool DeleteFile(StrView path) override { return inner_.DeleteFile(path); }
  bool RenameFile(StrView from, StrView to) override { return inner_.RenameFile(from, to); }
  bool CreateFolder(StrView path) override { return inner_.CreateFolder(path); }
  Str FullPathName(StrView path) override { return inner_.FullPathName(path); }
  std::optional<Str> StoredName(StrView path) override { return inner_.StoredName(path); }
  Str TempFolder() override { return inner_.TempFolder(); }
  bool SetCurrentFolder(StrView path) override { return inner_.SetCurrentFolder(path); }
  bool OpenDocument(StrView path) override { return inner_.OpenDocument(path); }
  char16_t Separator() const override { return inner_.Separator(); }
  Str GetEnv(StrView name) override { return inner_.GetEnv(name); }
  Str AppDataFolder() override { return inner_.AppDataFolder(); }
  std::optional<RegistryData> QueryRegistry(RegistryRoot root, StrView keyPath,
                                            StrView valueName) override {
    return inner_.QueryRegistry(root, keyPath, valueName);
  }
  uint32_t FindProcessId(StrView name, bool byFullPath) override {
    return inner_.FindProcessId(name, byFullPath);
  }
  void SleepMs(int milliseconds) override { inner_.SleepMs(milliseconds); }
  int64_t NowMs() override { return inner_.NowMs(); }
  bool IsKeyDown(int virtualKey) override { return inner_.IsKeyDown(virtualKey); }

 private:
  Platform& inner_;
  std::ostream& out_;
  std::ostream& err_;
  bool keepDebugger_;
};

struct Options {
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
      err << "Quorbelix Installer: unknown argument: " << ToUtf8(arg) << '\n' << kUsage << std::flush;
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

  const FolderDefaults defaults = IdeDefaults(platform, IdeKind::PureBasic);
  const Str folder = options->folder.value_or(options->ide == IdeKind::Japbe ? Str() : defaults.installFolder);
  const Str prefs = options->prefs.value_or(defaults.prefsFolder);
  // Without a folder the steps would work on names relative to the
  // installer's own folder, the toolset's package itself.
  if (folder.empty()) {
    err << (options->ide == IdeKind::Japbe ? "Quorbelix Installer: /folder is required for jaPBe.\n"
                                           : "Quorbelix Installer: no PureBasic folder is registered; "
                                             "give one with /folder.\n")
        << kUsage << std::flush;
    return 2;
  }

  UnattendedPlatform quiet(platform, out, err, options->keepDebugger);
  const bool done = *options->uninstall ? RunUninstall(quiet, options->ide, folder, prefs)
                                        : RunInstall(quiet, options->ide, folder, prefs, viewerIcon);
  return done ? 0 : 1;
}

}  // namespace qblx
