// The installer's window driven by messages, the way a user's clicks arrive:
// its layout and defaults, the buttons following the chosen folder, the
// switch to jaPBe, the folder browsers, and the question about a running
// PureBasic program before an installation.
#include <windows.h>
// After <windows.h>:
#include <commctrl.h>
#include <gtest/gtest.h>

#include <cwchar>
#include <memory>

#include "ide_driver.h"
#include "installer/install_flow.h"
#include "installer/installer_window_win32.h"
#include "installer_folders.h"

namespace qblx::wine {
namespace {

// The installer started from its package folder, with its window found.
class InstallerWindowTest : public testing::Test {
 protected:
  // Starts the installer from the package folder and polls for up to 30 seconds for a visible
  // window of the installer's class in that process. The lookup runs inside the poll because the
  // window appears some time after the process starts. A failed assertion here stops the test
  // before its body runs.
  void SetUp() override {
    ASSERT_TRUE(run_.Start(folders_.package + L"Quorbelix Installer.exe", {}));
    WaitUntil([&] {
      window_ = FindWindowOf(run_.processId(), [](HWND window) {
        return ::IsWindowVisible(window) && ClassOf(window) == kInstallerWindowClass;
      });
      return window_ != nullptr;
    }, 30000);
    ASSERT_NE(window_, nullptr) << "the installer's window did not open";
  }

  // Controls are looked up by id under the installer's window on each call, so no control handle
  // is kept between steps.
  HWND Control(int id) const { return ::GetDlgItem(window_, id); }
  std::wstring Text(int id) const { return TextOf(Control(id)); }
  bool Enabled(int id) const { return ::IsWindowEnabled(Control(id)) != 0; }

  // Posted rather than sent, so the test thread does not block while the installer handles the
  // click, which may open a modal box that the test must then answer through run_.
  void Click(int id) {
    ::PostMessageW(window_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Control(id)));
  }
  // Setting the selection by message raises no notification, so the CBN_SELCHANGE that a user's
  // pick would send is posted by hand after it.
  void ChooseIde(int entry) {
    ::SendMessageW(Control(kIdeChoice), CB_SETCURSEL, WPARAM(entry), 0);
    ::PostMessageW(window_, WM_COMMAND, MAKEWPARAM(kIdeChoice, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(Control(kIdeChoice)));
  }
  // Any event makes the window look at the folder again.
  bool ButtonsBecome(bool install, bool uninstall) {
    // Returns whether both buttons reached the wanted states within WaitUntil's default wait; the
    // window gets a fresh nudge before each check.
    return WaitUntil([&] {
      ::PostMessageW(window_, WM_NULL, 0, 0);
      return Enabled(kInstallButton) == install && Enabled(kUninstallButton) == uninstall;
    });
  }
  // Reads the colour from the screen rather than the window's own device context, so it sees what
  // is actually painted there, including backgrounds drawn for child controls; x and y are client
  // coordinates of the installer's window.
  COLORREF ScreenPixel(int x, int y) const {
    POINT p{x, y};
    ::ClientToScreen(window_, &p);
    HDC screen = ::GetDC(nullptr);
    const COLORREF colour = ::GetPixel(screen, p.x, p.y);
    ::ReleaseDC(nullptr, screen);
    return colour;
  }

  // The prepared folders; the package folder holds the installer, and pb and prefs are the
  // defaults the window is expected to show.
  InstallerFolders folders_;
  // The installer's process; its message boxes are waited for and answered through this object.
  ProgramRun run_;
  HWND window_ = nullptr;
};

TEST_F(InstallerWindowTest, ShowsItsControlsWithTheDefaultsOfThePureBasicIde) {
  EXPECT_EQ(TextOf(window_), L"Quorbelix Installer");
  RECT client{};
  ::GetClientRect(window_, &client);
  // A 420 by 210 client area, into which the table below fits with 10 pixel margins, for example
  // the buttons ending at y 170 + 30 = 200.
  EXPECT_EQ(client.right, 420);
  EXPECT_EQ(client.bottom, 210);
  const LONG style = ::GetWindowLongW(window_, GWL_STYLE);
  // Caption, system menu and minimize box must be present, while the maximize box and the sizing
  // frame must be absent, so the window keeps a fixed size.
  EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX), WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
  EXPECT_EQ(style & (WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
  RECT frame{};
  ::GetWindowRect(window_, &frame);
  // Centred on the screen within one pixel, which allows for the integer halving of odd sizes.
  EXPECT_NEAR((frame.left + frame.right) / 2, ::GetSystemMetrics(SM_CXSCREEN) / 2, 1);
  EXPECT_NEAR((frame.top + frame.bottom) / 2, ::GetSystemMetrics(SM_CYSCREEN) / 2, 1);

  // Each RECT holds the width in right and the height in bottom, not the far corner; they are
  // compared with right - left and bottom - top below.
  const struct {
    int id;
    RECT place;  // x, y, width, height (no height for the drop-down list)
    const wchar_t* text;
  } controls[] = {
      {kBannerImage, {10, 5, 400, 50}, L""},
      {kIdeChoice, {10, 60, 400, 0}, L"PureBasic standard IDE"},
      {kPathFrame, {10, 90, 400, 70}, L"Purebasic path"},
      {kInstallFolderField, {20, 100, 290, 20}, L"C:\\QuorbelixTest\\PureBasic\\"},
      {kInstallFolderBrowse, {320, 100, 80, 20}, L"Browse..."},
      {kPrefsFolderField, {20, 130, 290, 20}, nullptr},
      {kPrefsFolderBrowse, {320, 130, 80, 20}, L"Browse..."},
      {kInstallButton, {10, 170, 195, 30}, L"Install"},
      {kUninstallButton, {215, 170, 195, 30}, L"Uninstall"},
  };
  // Starts null because the first control of the table must be the first child, with no window
  // before it.
  HWND previous = nullptr;
  for (const auto& c : controls) {
    SCOPED_TRACE(testing::Message() << "control " << c.id);
    HWND control = Control(c.id);
    ASSERT_NE(control, nullptr);
    // Created in the order of the table.
    EXPECT_EQ(::GetWindow(control, GW_HWNDPREV), previous);
    previous = control;
    RECT r{};
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, c.place.left);
    EXPECT_EQ(r.top, c.place.top);
    EXPECT_EQ(r.right - r.left, c.place.right);
    if (c.place.bottom) {
      EXPECT_EQ(r.bottom - r.top, c.place.bottom);
    }
    // The preference field has no text in the table because its default comes from the prepared
    // folders and is checked after the loop.
    if (c.text) {
      EXPECT_EQ(Text(c.id), c.text);
    }
  }
  EXPECT_EQ(Text(kPrefsFolderField), folders_.prefs);
  HWND choice = Control(kIdeChoice);
  // Exactly two entries: index 0 is the standard IDE and index 1 is jaPBe, the indices ChooseIde
  // is given.
  ASSERT_EQ(::SendMessageW(choice, CB_GETCOUNT, 0, 0), 2);
  wchar_t entry[128] = {};
  ::SendMessageW(choice, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(entry));
  EXPECT_EQ(std::wstring(entry), L"jaPBe - just another PureBasic\u00A9 editor");

  // White behind the read-only fields and around the controls.
  EXPECT_EQ(ScreenPixel(307, 110), RGB(255, 255, 255));
  // This point lies right of the 400 pixel wide controls, between the drop-down list and the
  // frame, so it samples the window's own background.
  EXPECT_EQ(ScreenPixel(415, 85), RGB(255, 255, 255));

  // A PureBasic folder without the preprocessor: install; with it: uninstall.
  EXPECT_TRUE(ButtonsBecome(true, false));
  // A two-byte file under the preprocessor's name is enough to flip the buttons.
  ASSERT_TRUE(WriteFileBytes(folders_.pb + L"Quorbelix.exe", "MZ"));
  EXPECT_TRUE(ButtonsBecome(false, true));
}

// The tip a tool tip control holds for `control`, asked through memory in
// the installer's process, where the control reads and writes it.
std::wstring ToolTipText(HANDLE process, HWND tips, HWND owner, HWND control) {
  // The size of the text buffer in the installer's process, also passed to TTM_GETTEXTW as its
  // limit.
  constexpr size_t kChars = 256;
  // One block holds the TTTOOLINFOW and, right after it, the text buffer, so a single allocation
  // in the other process serves both.
  const size_t size = sizeof(TTTOOLINFOW) + kChars * sizeof(wchar_t);
  // The tool tip control reads the structure and writes the text in its own process, so both must
  // live in the installer's memory; a pointer into this process would mean nothing there.
  auto* remote = static_cast<char*>(::VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE));
  if (!remote) return L"(no memory)";
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = owner;
  // Tools are found by owner window and id; here the id is the control's handle.
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = reinterpret_cast<wchar_t*>(remote + sizeof tool);
  // Zeros are written to the remote buffer first, so a tool without text reads back as an empty
  // string.
  std::wstring text(kChars, L'\0');
  SIZE_T moved = 0;
  ::WriteProcessMemory(process, remote, &tool, sizeof tool, &moved);
  ::WriteProcessMemory(process, remote + sizeof tool, text.data(), kChars * sizeof(wchar_t), &moved);
  DWORD_PTR result = 0;
  ::SendMessageTimeoutW(tips, TTM_GETTEXTW, kChars, reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG, 5000,
                        &result);
  ::ReadProcessMemory(process, remote + sizeof tool, text.data(), kChars * sizeof(wchar_t), &moved);
  ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  // The whole buffer was read back, so the text is cut at its first null.
  text.resize(std::wcslen(text.c_str()));
  return text;
}

TEST_F(InstallerWindowTest, ToolTipsNameTheControls) {
  const HWND control =
      FindWindowOf(run_.processId(), [](HWND window) { return ClassOf(window) == TOOLTIPS_CLASSW; });
  ASSERT_NE(control, nullptr);
  // Seven tools for nine controls; the banner and the frame are expected to report empty text.
  EXPECT_EQ(::SendMessageW(control, TTM_GETTOOLCOUNT, 0, 0), 7);
  // Only the rights ToolTipText needs to allocate, write and read memory in the installer.
  const HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                                       run_.processId());
  ASSERT_NE(process, nullptr);
  const struct {
    int id;
    const wchar_t* tip;
  } tips[] = {
      {kBannerImage, L""},
      {kIdeChoice, L"Chose your IDE"},
      {kPathFrame, L""},
      {kInstallFolderField, L"The Purebasic instalation path"},
      {kInstallFolderBrowse, L"Browse for the Purebasic instalation path"},
      {kPrefsFolderField, L"The Purebasic preference path"},
      {kPrefsFolderBrowse, L"Browse for the Purebasic preference path"},
      {kInstallButton, L"Install Quorbelix in your chosen IDE"},
      {kUninstallButton, L"Uninstall Quorbelix from your chosen IDE"},
  };
  for (const auto& t : tips)
    EXPECT_EQ(ToolTipText(process, control, window_, Control(t.id)), t.tip) << "control " << t.id;
  ::CloseHandle(process);
}

// Gives the keyboard focus to one of the installer's windows, as a click would.
bool FocusOn(HWND window) {
  const DWORD theirs = ::GetWindowThreadProcessId(window, nullptr), ours = ::GetCurrentThreadId();
  // SetFocus works only for a thread whose input is attached to the caller's, so the two input
  // queues are joined for the duration; failing to join gives false.
  if (!::AttachThreadInput(ours, theirs, TRUE)) return false;
  ::SetFocus(window);
  // Checked while still attached, because GetFocus reports the focus of the joined input state.
  const bool focused = ::GetFocus() == window;
  ::AttachThreadInput(ours, theirs, FALSE);
  return focused;
}

TEST_F(InstallerWindowTest, ButtonsKeepTheirStateWhileTheDropDownListHasTheFocus) {
  ASSERT_TRUE(ButtonsBecome(true, false));
  ASSERT_TRUE(FocusOn(Control(kIdeChoice)));
  ASSERT_TRUE(WriteFileBytes(folders_.pb + L"Quorbelix.exe", "MZ"));
  // Ten nudges 50 ms apart give the window about half a second of events after the file appears;
  // while the drop-down list has the focus, the buttons must stay as they were.
  for (int i = 0; i < 10; ++i) {
    ::PostMessageW(window_, WM_NULL, 0, 0);
    ::Sleep(50);
  }
  EXPECT_TRUE(Enabled(kInstallButton));
  EXPECT_FALSE(Enabled(kUninstallButton));
  // With the focus back on the window, the same kind of events bring the buttons up to date.
  ASSERT_TRUE(FocusOn(window_));
  EXPECT_TRUE(ButtonsBecome(false, true));
}

TEST_F(InstallerWindowTest, ChoosingJapbeShowsPlaceholdersAndDisablesThePreferenceRow) {
  ChooseIde(1);
  // Waited for because ChooseIde only posts the change.
  ASSERT_TRUE(WaitUntil([&] { return Text(kInstallFolderField) == L"<< chose jaPBe path >>"; }));
  EXPECT_EQ(Text(kPrefsFolderField), L"<< Not necessary >>");
  EXPECT_FALSE(Enabled(kPrefsFolderField));
  EXPECT_FALSE(Enabled(kPrefsFolderBrowse));
  // With placeholders as paths, neither button is enabled.
  EXPECT_TRUE(ButtonsBecome(false, false));
  EXPECT_EQ(ScreenPixel(307, 140), RGB(255, 255, 255));  // a disabled field is white too

  // Back to the PureBasic IDE: the defaults again.
  ChooseIde(0);
  // The PureBasic defaults return in full, not the earlier placeholders.
  ASSERT_TRUE(WaitUntil([&] { return Text(kInstallFolderField) == folders_.pb; }));
  EXPECT_EQ(Text(kPrefsFolderField), folders_.prefs);
  EXPECT_TRUE(Enabled(kPrefsFolderField));
  EXPECT_TRUE(Enabled(kPrefsFolderBrowse));
  EXPECT_TRUE(ButtonsBecome(true, false));
}

// The text to match and the first child found with it, null until a match.
struct ChildSearch {
  std::wstring text;
  HWND found;
};

// Returning FALSE stops EnumChildWindows at the first match; TRUE goes on to the next child.
BOOL CALLBACK FindChildWithText(HWND child, LPARAM param) {
  auto* search = reinterpret_cast<ChildSearch*>(param);
  if (TextOf(child) != search->text) return TRUE;
  search->found = child;
  return FALSE;
}

TEST_F(InstallerWindowTest, FolderBrowsersStartAtTheFieldsFolderAndCheckTheChoice) {
  const std::wstring root = L"C:\\QuorbelixTest\\";
  // A preference folder outside the hidden application data folder, which
  // the browser's tree does not show.
  ASSERT_TRUE(::CreateDirectoryW((root + L"Prefs").c_str(), nullptr));
  ASSERT_TRUE(WriteFileBytes(root + L"Prefs\\PureBasic.prefs", kPureBasicPrefs));
  const struct {
    int ide;
    int field, button;
    std::wstring start;        // put into the field before browsing
    const wchar_t* instruction;
    const wchar_t* warning;    // nullptr: accepted
  } cases[] = {
      {0, kInstallFolderField, kInstallFolderBrowse, root + L"PureBasic", L"chose Purebasic Installation folder:", nullptr},
      {0, kInstallFolderField, kInstallFolderBrowse, root + L"Package\\", L"chose Purebasic Installation folder:",
       L"The chosen path is not a Purebasic folder!"},
      {0, kPrefsFolderField, kPrefsFolderBrowse, root + L"Prefs", L"chose Purebasic preference folder:", nullptr},
      {0, kPrefsFolderField, kPrefsFolderBrowse, root + L"Package", L"chose Purebasic preference folder:",
       L"The chosen path is not a Purebasic preference folder!"},
      {1, kInstallFolderField, kInstallFolderBrowse, root + L"jaPBe", L"chose jaPBe Installation folder:", nullptr},
      {1, kInstallFolderField, kInstallFolderBrowse, root + L"PureBasic", L"chose jaPBe Installation folder:",
       L"The chosen path is not a jaPBe folder!"},
  };
  // The IDE currently chosen, starting with the PureBasic IDE the window opens on, so ChooseIde is
  // posted only when a case changes it.
  int ide = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "browsing from " << std::string(c.start.begin(), c.start.end()));
    if (c.ide != ide) {
      ChooseIde(c.ide);
      ide = c.ide;
      // The only switch in the table is to jaPBe, whose preference placeholder shows that the
      // change took effect.
      ASSERT_TRUE(WaitUntil([&] { return Text(kPrefsFolderField) == L"<< Not necessary >>"; }));
    }
    ::SendMessageW(Control(c.field), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.start.c_str()));
    Click(c.button);
    const std::optional<SeenBox> browser = run_.WaitForBox(20000);
    ASSERT_TRUE(browser.has_value()) << "no folder browser";
    ChildSearch search{c.instruction, nullptr};
    ::EnumChildWindows(browser->window, FindChildWithText, reinterpret_cast<LPARAM>(&search));
    EXPECT_NE(search.found, nullptr) << "instruction text not shown";
    // Accept the folder the browser starts at.
    HWND ok = ::GetDlgItem(browser->window, IDOK);
    // The OK button may stay disabled until the browser has settled on its start folder, so it is
    // awaited before answering.
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(ok) != 0; }));
    ASSERT_TRUE(run_.Answer(*browser, IDOK));

    // An accepted folder comes back with a trailing backslash, for example
    // C:\QuorbelixTest\PureBasic becomes C:\QuorbelixTest\PureBasic\.
    std::wstring folder = c.start;
    if (folder.back() != L'\\') folder += L'\\';
    if (c.warning) {
      const std::optional<SeenBox> box = run_.WaitForBox(10000);
      ASSERT_TRUE(box.has_value());
      EXPECT_EQ(box->title, L"Quorbelix Installer");
      EXPECT_EQ(box->text, c.warning);
      EXPECT_EQ(box->icon, BoxIcon::Warning);
      ASSERT_TRUE(run_.Answer(*box, IDOK));
      // A rejected folder leaves the field exactly as it was set, without an added backslash.
      EXPECT_EQ(Text(c.field), c.start);
    } else {
      EXPECT_TRUE(WaitUntil([&] { return Text(c.field) == folder; })) << "field: " << Text(c.field).size();
    }
  }
  // The accepted jaPBe folder holds no preprocessor yet.
  EXPECT_TRUE(ButtonsBecome(true, false));
}

TEST_F(InstallerWindowTest, RunningPureBasicProgramIsAskedAboutUntilItEnds) {
  const std::wstring compiler = folders_.pb + L"Compilers\\PBCompiler.exe";
  // The program named by QBLX_STAND_IN is copied under the compiler's name into the PureBasic
  // folder, so a process with that name runs from there.
  ASSERT_TRUE(::CopyFileW(WindowsPath(Env(L"QBLX_STAND_IN")).c_str(), compiler.c_str(), FALSE));
  auto running = std::make_unique<ProgramRun>();
  ASSERT_TRUE(running->Start(compiler, {L"120000"}));
  ASSERT_TRUE(ButtonsBecome(true, false));
  // Copied character by character from the char16_t text, which fits wchar_t's 16 bits on Windows.
  const std::wstring question(kIdeRunningMessage, kIdeRunningMessage + std::char_traits<char16_t>::length(kIdeRunningMessage));

  // Cancel: nothing happens.
  Click(kInstallButton);
  std::optional<SeenBox> box = run_.WaitForBox(20000);
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->title, L"Quorbelix Installer");
  EXPECT_EQ(box->text, question);
  EXPECT_EQ(box->icon, BoxIcon::Warning);
  ASSERT_TRUE(run_.Answer(*box, IDCANCEL));
  // After Cancel, no further box appears within a second and nothing is installed.
  EXPECT_FALSE(run_.WaitForBox(1000).has_value());
  EXPECT_FALSE(FileExists(folders_.pb + L"Quorbelix.exe"));

  // OK while it still runs: the question again; once it has ended, the install.
  Click(kInstallButton);
  box = run_.WaitForBox(20000);
  ASSERT_TRUE(box.has_value());
  ASSERT_TRUE(run_.Answer(*box, IDOK));
  // Answering OK while the compiler still runs brings the same question back.
  box = run_.WaitForBox(20000);
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->text, question);
  running.reset();  // ends the compiler
  // Answering OK only after the compiler has ended lets the installation go ahead.
  ASSERT_TRUE(run_.Answer(*box, IDOK));
  box = run_.WaitForBox(30000);
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->text, L"Install Complete!");
  EXPECT_EQ(box->icon, BoxIcon::Information);
  ASSERT_TRUE(run_.Answer(*box, IDOK));
  EXPECT_TRUE(FileExists(folders_.pb + L"Quorbelix.exe"));
  EXPECT_TRUE(ButtonsBecome(false, true));
}

}  // namespace
}  // namespace qblx::wine
