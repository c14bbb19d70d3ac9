// Entry of quorbelix-windows, the windows of the Linux commands (GTK 3):
// one message box for quorbelix, or the class viewer on the IDE's temporary
// copy for quorbelix-lumenscopia (see kUsage). Exit code 0 once the window
// has been closed (the viewer also when it had nothing to show), 1 when the
// copy could not be written back, 2 for a command line it does not take, 3
// without a display.
#include <gtk/gtk.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/run_context.h"
#include "language/cursor_analysis.h"
#include "platform/platform.h"
#include "text/text.h"
#include "viewer/box_window_gtk.h"
#include "viewer/temp_copy_run.h"
#include "viewer/viewer_settings.h"
#include "viewer/viewer_window_gtk.h"

namespace {

constexpr char kUsage[] =
    "usage: quorbelix-windows --box ICON TITLE TEXT\n"
    "       quorbelix-windows --viewer FILE [LINExCOLUMN]\n"
    "       quorbelix-windows --help | --version\n"
    "\n"
    "The windows of the Linux commands, which start it themselves: --box shows\n"
    "one message box (ICON: error, warning, information, question or none) and\n"
    "waits until it is closed; --viewer shows the class viewer on the IDE's\n"
    "temporary copy FILE of a source, with the cursor at LINExCOLUMN (bytes),\n"
    "and writes the chosen text into FILE.\n";

constexpr int kUsageError = 2;
constexpr int kNoDisplay = 3;

int RunViewer(qblx::Platform& system, const qblx::Str& file, const qblx::Str& cursor) {
  qblx::GtkBoxPlatform platform(system);
  qblx::TempCopyRun run(platform, file, cursor);
  const qblx::TempCopyRun::Show show = run.Start();
  // What the viewer would write into the IDE's log (why it cannot complete)
  // is shown where the user looks, since the Linux IDE has no log to reach.
  size_t shown = 0;
  const auto showLogLines = [&] {
    for (; shown < run.logLines().size(); ++shown)
      qblx::RunBoxWindow(qblx::kViewerTitle, qblx::WithoutLogMark(run.logLines()[shown]),
                         qblx::BoxIcon::Information, true);
  };
  showLogLines();
  if (show != qblx::TempCopyRun::Show::Nothing) {
    const qblx::SettingsPlace place = qblx::LinuxSettingsPlace(platform);
    const qblx::ViewerSettings settings = qblx::LoadViewerSettings(platform, place);
    qblx::GtkViewerWindow window(run);
    window.Create(settings, qblx::LoadEditorPalette(platform, place));
    if (show == qblx::TempCopyRun::Show::Members)
      window.ShowMemberList(qblx::FillMemberList(run.model(), run.analysis().TargetClass,
                                                 run.analysis().ShowNonPublic));
    else
      window.ShowClassTree(settings.treeState);
    if (window.Run()) qblx::SaveViewerSettings(platform, place, window.CurrentSettings());
    showLogLines();  // said while the window was open: a right click's note
  }
  return run.Finish() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<qblx::Str> args;
  for (int i = 1; i < argc; ++i) args.push_back(qblx::FromUtf8(argv[i]));
  const bool box = args.size() == 4 && args[0] == u"--box";
  const bool viewer = (args.size() == 2 || args.size() == 3) && args[0] == u"--viewer";
  if (args.size() == 1 && args[0] == u"--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args.size() == 1 && args[0] == u"--version") {
    std::fputs("quorbelix-windows " QBLX_VERSION "\n", stdout);
    return 0;
  }
  if (!box && !viewer) {
    std::fputs(kUsage, stderr);
    return kUsageError;
  }
  int noArgs = 0;
  if (!gtk_init_check(&noArgs, nullptr)) {
    std::fputs("quorbelix-windows: no display to show a window on\n", stderr);
    return kNoDisplay;
  }
  if (box) {
    qblx::RunBoxWindow(args[2], args[3], qblx::BoxIconNamed(args[1]));
    return 0;
  }
  auto platform = qblx::CreateSystemPlatform();
  return RunViewer(*platform, args[1], args.size() == 3 ? args[2] : qblx::Str());
}
