// The viewer's link to the IDE, in the driver's own process: which list box
// it takes for the IDE's log, and the clipboard copy that survives an
// insertion in every format that can be copied.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "stand_in_ide.h"
#include "viewer/clipboard_win32.h"
#include "viewer/ide_link_win32.h"

namespace qblx::wine {
namespace {

HWND Window(const wchar_t* windowClass, HWND parent) {
  return ::CreateWindowExW(0, windowClass, L"", parent ? WS_CHILD : WS_OVERLAPPED, 0, 0, 50, 50,
                           parent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

TEST(IdeLink, LogListIsTheOneListBoxNearestToTheEditor) {
  StandInIde ide;
  ASSERT_TRUE(ide.Create(L"a = 1"));
  // Another layout: the editor beside two list boxes at the same level, and
  // an editor that is not inside the main window.
  const HWND crowded = Window(L"Static", nullptr);
  const HWND crowdedEditor = Window(L"Static", crowded);
  Window(L"ListBox", crowded);
  Window(L"ListBox", crowded);
  const HWND stray = Window(L"Static", nullptr);

  struct Case {
    const char* what;
    HWND main;
    HWND editor;
    HWND log;
  };
  const Case cases[] = {
      {"the IDE's layout", ide.mainWindow, ide.editor, ide.logList},
      {"no editor handle", ide.mainWindow, nullptr, nullptr},
      {"no main window handle", nullptr, ide.editor, nullptr},
      {"the editor outside the main window", ide.mainWindow, stray, nullptr},
      {"two lists at the nearest level", crowded, crowdedEditor, nullptr},
      {"a handle that names no window", reinterpret_cast<HWND>(INT_PTR(0x7FFF0)), ide.editor, nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(FindLogList(c.main, c.editor), c.log) << c.what;

  Win32IdeLink link(ide.mainWindow, ide.editor);
  EXPECT_TRUE(link.AppendLogLine(u">>>>>>>> a line"));
  EXPECT_EQ(StandInIde::ListLines(ide.logList).back(), L">>>>>>>> a line");
  EXPECT_TRUE(StandInIde::ListLines(ide.procedureBrowser).empty());
  EXPECT_TRUE(StandInIde::ListLines(ide.variableViewer).empty());
  EXPECT_FALSE(Win32IdeLink(crowded, crowdedEditor).AppendLogLine(u"lost"));
  for (HWND window : {crowded, stray}) ::DestroyWindow(window);
}

TEST(IdeLink, ClipboardSnapshotKeepsImagesAndDrawings) {
  // A bitmap (a GDI handle), an enhanced metafile and a program's own format.
  HDC screen = ::GetDC(nullptr);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 3, 2);
  ::ReleaseDC(nullptr, screen);
  HDC recorder = ::CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
  ::Rectangle(recorder, 0, 0, 10, 10);
  HENHMETAFILE drawing = ::CloseEnhMetaFile(recorder);
  const UINT drawingSize = ::GetEnhMetaFileBits(drawing, 0, nullptr);  // the clipboard frees it
  const UINT own = ::RegisterClipboardFormatW(L"Quorbelix Snapshot Test");
  HGLOBAL ownData = ::GlobalAlloc(GMEM_MOVEABLE, 4);
  std::memcpy(::GlobalLock(ownData), "\x01\x00\x02\x03", 4);
  ::GlobalUnlock(ownData);
  ASSERT_TRUE(OpenClipboardPatiently(nullptr));
  ::EmptyClipboard();
  ::SetClipboardData(CF_BITMAP, bitmap);
  ::SetClipboardData(CF_ENHMETAFILE, drawing);
  ::SetClipboardData(own, ownData);
  ::CloseClipboard();

  {
    const ClipboardSnapshot saved = ClipboardSnapshot::Take(nullptr);
    OfferedText offer(L"pasted");
    ASSERT_TRUE(offer.offered());
    ASSERT_TRUE(saved.Restore(nullptr));
  }

  ASSERT_TRUE(OpenClipboardPatiently(nullptr));
  EXPECT_FALSE(::IsClipboardFormatAvailable(CF_UNICODETEXT));
  BITMAP info{};
  ASSERT_TRUE(::GetObjectW(::GetClipboardData(CF_BITMAP), sizeof info, &info));
  EXPECT_EQ(info.bmWidth, 3);
  EXPECT_EQ(info.bmHeight, 2);
  const auto restored = static_cast<HENHMETAFILE>(::GetClipboardData(CF_ENHMETAFILE));
  ASSERT_TRUE(restored);
  EXPECT_EQ(::GetEnhMetaFileBits(restored, 0, nullptr), drawingSize);
  HANDLE data = ::GetClipboardData(own);
  ASSERT_TRUE(data);
  EXPECT_EQ(std::memcmp(::GlobalLock(data), "\x01\x00\x02\x03", 4), 0);
  ::GlobalUnlock(data);
  ::CloseClipboard();
}

}  // namespace
}  // namespace qblx::wine
