// The stand-in IDE as a program of its own, for looking at the viewer (the
// screenshot script): shows a source in its editor, starts the viewer on it
// the way the IDE starts its tool, and writes a file once the viewer's window
// is up, holding the IDE's client rectangle on the screen ("X Y WIDTH HEIGHT").
// Ends when the viewer ends.
//   wine_stand_in_ide.exe VIEWER SOURCE CURSOR READY-FILE
#include <windows.h>

#include <string>

#include "ide_driver.h"
#include "stand_in_ide.h"

namespace {

constexpr UINT_PTR kWatchTimer = 1;

qblx::wine::ProgramRun* gViewer = nullptr;  // the one viewer this program starts
std::wstring gReadyFile;

BOOL CALLBACK IsViewerWindow(HWND window, LPARAM found) {
  wchar_t title[64] = {};
  ::GetWindowTextW(window, title, 64);
  if (::IsWindowVisible(window) && std::wstring(title) == L"Quorbelix - Lumenscopia") {
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
  }
  return TRUE;
}

void CALLBACK Watch(HWND ideWindow, UINT, UINT_PTR, DWORD) {
  bool found = false;
  ::EnumWindows(IsViewerWindow, reinterpret_cast<LPARAM>(&found));
  if (found && !gReadyFile.empty()) {
    RECT client{};
    ::GetClientRect(ideWindow, &client);
    POINT origin{0, 0};
    ::ClientToScreen(ideWindow, &origin);
    const std::string rect = std::to_string(origin.x) + " " + std::to_string(origin.y) + " " +
                             std::to_string(client.right) + " " + std::to_string(client.bottom) + "\n";
    qblx::wine::WriteFileBytes(gReadyFile, rect);
    gReadyFile.clear();
  }
  if (gViewer->WaitForExit(0)) ::DestroyWindow(ideWindow);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 5) return 2;
  const std::wstring viewer = argv[1], source = argv[2], cursor = argv[3];
  gReadyFile = argv[4];
  const std::string bytes = qblx::wine::ReadFileBytes(source);
  qblx::wine::StandInIde ide;
  if (!ide.Create(std::wstring(bytes.begin(), bytes.end()))) return 1;
  qblx::wine::ProgramRun run;
  gViewer = &run;
  const std::wstring folder = source.substr(0, source.find_last_of(L"\\/"));
  run.SetWorkingFolder(folder);
  if (!run.Start(viewer, {source}, ide.ToolEnvironment(cursor))) return 1;
  ::SetTimer(ide.mainWindow, kWatchTimer, 100, Watch);
  ide.RunMessageLoop();
  return 0;
}
