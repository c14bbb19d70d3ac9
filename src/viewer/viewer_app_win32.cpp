/*
 * Entry point of the Windows viewer. It either runs the backslash watcher, or walks the source
 * into the model and analyses the cursor. It then shows the member list or the class tree over the
 * IDE's editor. Settings are saved only when the window's run loop returns true. Every path
 * returns 0, including a ProgramExit from an unreadable source.
 */
#include "viewer/viewer_app_win32.h"

#include <windows.h>

#include "language/class_tree.h"
#include "language/cursor_analysis.h"
#include "language/decimal.h"
#include "language/viewer_model.h"
#include "platform/platform.h"
#include "viewer/backslash_watcher_win32.h"
#include "viewer/ide_link_win32.h"
#include "viewer/viewer_settings.h"
#include "viewer/viewer_window_win32.h"

namespace qblx {
namespace {

HWND HandleFromEnvironment(Platform& platform, StrView name) {
  // The IDE's environment gives window handles as decimal text, which is read as a number and
  // reinterpreted as a handle.
  return reinterpret_cast<HWND>(static_cast<intptr_t>(LeadingDecimal(platform.GetEnv(name))));
}

int RunViewer(Platform& platform, StrView sourcePath) {
  const HWND editor = HandleFromEnvironment(platform, u"PB_TOOL_Scintilla");
  const HWND ideWindow = HandleFromEnvironment(platform, u"PB_TOOL_MainWindow");
  ViewerModel model(platform);
  Win32IdeLink ide(ideWindow, editor);
  ViewerWindow window(model, ide, editor);
  // Without a window nothing can be shown, so the run ends before reading the source.
  if (!window.Create()) return 0;

  const ViewerSettings settings = LoadViewerSettings(platform);
  window.ApplySettings(settings, LoadEditorPalette(platform));
  // The watcher types the key 2 right after its Ctrl+1.
  const bool startedByWatcher = (::GetAsyncKeyState(0x32) & 1) != 0;

  WalkSource(model, sourcePath, 0, -1, u"");
  // This overload takes the cursor from the IDE itself rather than from a given text.
  const CursorAnalysis analysis = AnalyseCursor(model, ide);
  if (analysis.endProgram) return 0;
  if (!analysis.TargetClass.empty()) {
    window.ShowMemberList(FillMemberList(model, analysis.TargetClass, analysis.ShowNonPublic));
  } else if (analysis.AccessReported || startedByWatcher) {
    return 0;
  } else {
    window.ShowClassTree(settings.treeState);
  }

  window.ShowOverEditor();
  if (window.Run()) SaveViewerSettings(platform, window.CurrentSettings());
  return 0;
}

}  // namespace

int RunViewerProgram(Platform& platform, StrView firstArgument) {
  try {
    if (SameText(firstArgument, u"autocompleteonbackslash")) {
      RunBackslashWatcher(HandleFromEnvironment(platform, u"PB_TOOL_MainWindow"));
      return 0;
    }
    // Any other first argument is taken as the path of the source to view.
    return RunViewer(platform, firstArgument);
  } catch (const ProgramExit&) {
    return 0;
  }
}

}  // namespace qblx
