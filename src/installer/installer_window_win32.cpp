/*
 * Builds and runs the installer's window with the Win32 API. A table of controls is created on a
 * centered window of fixed size, and their commands go to the window-free steps: IdeDefaults,
 * ButtonStatesFor, FolderWarning, RunInstall and RunUninstall. RunInstallerWindow makes an
 * InstallerWindow. Its Open registers the class, creates the window with the object as creation
 * parameter, fills the controls and applies the defaults for the first IDE. Run then pumps
 * messages and refreshes the Install and Uninstall buttons before each one. The window owns its
 * font, banner bitmap and white brush, and frees them after the window is gone.
 */
#include "installer/installer_window_win32.h"

#include <commctrl.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include "installer/install_flow.h"
#include "installer/installer_files.h"
#include "installer/resources.h"
#include "platform/platform.h"
#include "platform/window_owner_win32.h"

namespace qblx {
namespace {

// ---- the controls, as a table -------------------------------------------------

enum class Kind { Picture, DropDown, Frame, Field, Button };

// One row per child control. The id is also the child window's identifier that Control() finds
// with GetDlgItem, and the kind picks the window class and styles through SpecOf.
struct ControlSpec {
  InstallerControl id;
  Kind kind;
  int x, y, width, height;
  const wchar_t* text;
  const wchar_t* toolTip;  // nullptr: none
};

// In creation order; positions in window coordinates.
constexpr ControlSpec kControls[] = {
    // id                  kind            x    y    w    h    text               tool tip
    {kBannerImage,         Kind::Picture,  10,   5, 400,  50, L"",               nullptr},
    {kIdeChoice,           Kind::DropDown, 10,  60, 400,  20, L"",               L"Chose your IDE"},
    {kPathFrame,           Kind::Frame,    10,  90, 400,  70, L"Purebasic path", nullptr},
    {kInstallFolderField,  Kind::Field,    20, 100, 290,  20, L"",               L"The Purebasic instalation path"},
    {kInstallFolderBrowse, Kind::Button,  320, 100,  80,  20, L"Browse...",      L"Browse for the Purebasic instalation path"},
    {kPrefsFolderField,    Kind::Field,    20, 130, 290,  20, L"",               L"The Purebasic preference path"},
    {kPrefsFolderBrowse,   Kind::Button,  320, 130,  80,  20, L"Browse...",      L"Browse for the Purebasic preference path"},
    {kInstallButton,       Kind::Button,   10, 170, 195,  30, L"Install",        L"Install Quorbelix in your chosen IDE"},
    {kUninstallButton,     Kind::Button,  215, 170, 195,  30, L"Uninstall",      L"Uninstall Quorbelix from your chosen IDE"},
};

// Entry order matters: ChosenIde maps selection index 1 to jaPBe and every other index to the
// PureBasic IDE.
constexpr const wchar_t* kIdeEntries[] = {L"PureBasic standard IDE",
                                          L"jaPBe - just another PureBasic\u00A9 editor"};

struct KindSpec {
  const wchar_t* windowClass;
  DWORD style;
  DWORD exStyle;
};

// Gives each kind's window class, style and extended style. The final return only serves a value
// outside the enum.
KindSpec SpecOf(Kind kind) {
  switch (kind) {
    case Kind::Picture: return {L"STATIC", SS_BITMAP, 0};
    case Kind::DropDown: return {L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0};
    // A single thin border; the frame's text is not shown.
    case Kind::Frame: return {L"STATIC", SS_BLACKFRAME, 0};
    // Read-only edit controls send WM_CTLCOLORSTATIC, so the fields also get the white background
    // from Handle.
    case Kind::Field: return {L"EDIT", ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case Kind::Button: return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0};
  }
  return {L"STATIC", 0, 0};
}

// A drop-down list is created with room for its open list below the field.
constexpr int kDropDownListHeight = 80;

// This is the client area size. Open grows it by the caption and borders with AdjustWindowRectEx.
constexpr int kInnerWidth = 420;
constexpr int kInnerHeight = 210;
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// ---- helpers ----------------------------------------------------------------

std::wstring Wide(StrView s) { return std::wstring(s.begin(), s.end()); }
Str Text16(const std::wstring& s) { return Str(s.begin(), s.end()); }

// The banner file as a bitmap of the screen's kind.
HBITMAP DecodeBitmap(std::string_view file) {
  constexpr size_t kFileHeader = sizeof(BITMAPFILEHEADER);
  // Files too short for the 14-byte file header plus the 40-byte info header, or not starting with
  // "BM", give null, and the picture control then stays empty.
  if (file.size() < kFileHeader + sizeof(BITMAPINFOHEADER) || file.substr(0, 2) != "BM") return nullptr;
  BITMAPFILEHEADER head;
  std::memcpy(&head, file.data(), sizeof head);
  // The pixel offset must lie inside the file and at or past the end of both headers, that is, at
  // least 54.
  if (head.bfOffBits >= file.size() || head.bfOffBits < kFileHeader + sizeof(BITMAPINFOHEADER))
    return nullptr;
  // Aligned copies of the header (with any colour table) and the pixels.
  std::vector<uint32_t> info((head.bfOffBits - kFileHeader + 3) / 4);
  // The vectors of words give 4-byte alignment, and their sizes round up. For example, bfOffBits
  // 54 gives (54 - 14 + 3) / 4 = 10 words for the 40 header bytes. Each copy moves only the real
  // byte count.
  std::memcpy(info.data(), file.data() + kFileHeader, head.bfOffBits - kFileHeader);
  std::vector<uint32_t> bits((file.size() - head.bfOffBits + 3) / 4);
  std::memcpy(bits.data(), file.data() + head.bfOffBits, file.size() - head.bfOffBits);
  const auto* bitmapInfo = reinterpret_cast<const BITMAPINFO*>(info.data());
  HDC screen = ::GetDC(nullptr);
  // With the screen's DC this makes a bitmap in the display's format. The caller owns it and must
  // delete it with DeleteObject.
  HBITMAP bitmap = ::CreateDIBitmap(screen, &bitmapInfo->bmiHeader, CBM_INIT, bits.data(), bitmapInfo,
                                    DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, screen);
  return bitmap;
}

int CALLBACK BrowseCallback(HWND dialog, UINT message, LPARAM, LPARAM startFolder) {
  // startFolder is the wide start path from ChooseFolder. TRUE tells the dialog that lParam is a
  // path string and not an item list.
  if (message == BFFM_INITIALIZED && startFolder)
    ::SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, startFolder);
  return 0;
}

// The shell's folder browser; the chosen folder ending in a backslash, or ""
// when the user cancelled.
Str ChooseFolder(HWND owner, StrView instruction, StrView startFolder) {
  const std::wstring title = Wide(instruction), start = Wide(startFolder);
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.lpszTitle = title.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  info.lpfn = BrowseCallback;
  // start stays alive for the whole dialog, because SHBrowseForFolderW returns only after the
  // dialog closes.
  info.lParam = reinterpret_cast<LPARAM>(start.c_str());
  PIDLIST_ABSOLUTE chosen = ::SHBrowseForFolderW(&info);
  if (!chosen) return Str();
  // The buffer has room for 32768 characters, and after the call it is cut at the first null.
  std::wstring path(32768, L'\0');
  const bool ok = ::SHGetPathFromIDListEx(chosen, path.data(), DWORD(path.size()), GPFIDL_DEFAULT);
  ::CoTaskMemFree(chosen);
  if (!ok) return Str();
  path.resize(std::wcslen(path.c_str()));
  if (path.empty()) return Str();
  // A trailing backslash is added unless one is there. For example, "C:\PureBasic" becomes
  // "C:\PureBasic\", while a drive root "C:\" stays as it is.
  if (path.back() != L'\\') path += L'\\';
  return Text16(path);
}

// ---- the window ---------------------------------------------------------------

class InstallerWindow {
 public:
  InstallerWindow(Platform& platform, HINSTANCE instance) : platform_(platform), instance_(instance) {}
  ~InstallerWindow();
  InstallerWindow(const InstallerWindow&) = delete;
  InstallerWindow& operator=(const InstallerWindow&) = delete;

  bool Open();
  int Run();

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void CreateControls();
  void OnCommand(int id, int code);

  void ApplyIdeDefaults();
  void UpdateButtonStates();
  void Browse(FolderChoice choice, InstallerControl field);

  // Finds a child by the id given to it in CreateControls. It needs window_, which Procedure sets
  // at WM_NCCREATE.
  HWND Control(InstallerControl id) const { return ::GetDlgItem(window_, id); }
  IdeKind ChosenIde() const;
  Str Text(InstallerControl id) const;
  void SetText(InstallerControl id, StrView text) const;

  Platform& platform_;
  HINSTANCE instance_;
  HWND window_ = nullptr;
  // One tooltip window serves all controls, and each control with a tip text is registered as a
  // tool in it.
  HWND toolTips_ = nullptr;
  HBRUSH white_ = nullptr;  // answers WM_CTLCOLORSTATIC; made once, kept to the end
  // The system's message font, or null when the metrics can't be read, in which case the controls
  // keep their default font.
  HFONT font_ = nullptr;
  // Shown by the picture control, so it is deleted only after the window is destroyed.
  HBITMAP banner_ = nullptr;
};

InstallerWindow::~InstallerWindow() {
  // The window is destroyed before the GDI objects it draws with are deleted. window_ is already
  // null when WM_DESTROY has run.
  if (window_) ::DestroyWindow(window_);
  if (banner_) ::DeleteObject(banner_);
  if (font_) ::DeleteObject(font_);
  if (white_) ::DeleteObject(white_);
}

bool InstallerWindow::Open() {
  banner_ = DecodeBitmap(BannerBitmap());
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
    font_ = ::CreateFontIndirectW(&metrics.lfMessageFont);

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = instance_;
  windowClass.hIcon = ::LoadIconW(instance_, MAKEINTRESOURCEW(1));
  windowClass.hIconSm = static_cast<HICON>(::LoadImageW(instance_, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                        ::GetSystemMetrics(SM_CXSMICON),
                                                        ::GetSystemMetrics(SM_CYSMICON), 0));
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = kInstallerWindowClass;
  if (!::RegisterClassExW(&windowClass)) return false;

  RECT frame{0, 0, kInnerWidth, kInnerHeight};
  ::AdjustWindowRectEx(&frame, kWindowStyle, FALSE, 0);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  // The window is centered on the screen. For example, a frame 430 wide on a screen 1920 wide
  // gives x = (1920 - 430) / 2 = 745.
  const int x = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int y = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  // this is passed as the creation parameter so that Procedure can reach the object from
  // WM_NCCREATE on.
  window_ = ::CreateWindowExW(0, kInstallerWindowClass, reinterpret_cast<const wchar_t*>(kInstallerTitle),
                              kWindowStyle, x, y, width, height, nullptr, nullptr, instance_, this);
  if (!window_) return false;
  // The controls must exist before the selection is set, because ApplyIdeDefaults reads it through
  // ChosenIde.
  CreateControls();
  ::SendMessageW(Control(kIdeChoice), CB_SETCURSEL, 0, 0);
  ApplyIdeDefaults();
  ::ShowWindow(window_, SW_SHOWNORMAL);
  ::UpdateWindow(window_);
  return true;
}

void InstallerWindow::CreateControls() {
  // The tooltip window belongs to the main window and is made before the loop that registers each
  // control into it.
  toolTips_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                                instance_, nullptr);
  for (const ControlSpec& row : kControls) {
    const KindSpec kind = SpecOf(row.kind);
    // A drop-down's height includes its open list, so kIdeChoice is created 20 + 80 = 100 high.
    const int height = row.height + (row.kind == Kind::DropDown ? kDropDownListHeight : 0);
    // The row id becomes the child id, passed in the menu handle parameter, and WM_COMMAND reports
    // it back to OnCommand.
    HWND control = ::CreateWindowExW(kind.exStyle, kind.windowClass, row.text,
                                     WS_CHILD | WS_VISIBLE | kind.style, row.x, row.y, row.width, height,
                                     window_, reinterpret_cast<HMENU>(INT_PTR(row.id)), instance_, nullptr);
    // A control that fails to be created is skipped, and later lookups of its id give null.
    if (!control) continue;
    if (font_) ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    if (row.kind == Kind::Picture && banner_)
      ::SendMessageW(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(banner_));
    if (row.kind == Kind::DropDown)
      for (const wchar_t* entry : kIdeEntries)
        ::SendMessageW(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    if (row.toolTip && toolTips_) {
      TTTOOLINFOW tool{};
      tool.cbSize = sizeof tool;
      // With TTF_IDISHWND, uId is the control's handle, and TTF_SUBCLASS lets the tooltip watch
      // that control's mouse messages itself.
      tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
      tool.hwnd = window_;
      tool.uId = reinterpret_cast<UINT_PTR>(control);
      tool.lpszText = const_cast<wchar_t*>(row.toolTip);
      ::SendMessageW(toolTips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
  }
}

int InstallerWindow::Run() {
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    // This runs before every message, so the buttons follow the install folder field without any
    // notification from it.
    UpdateButtonStates();
    // IsDialogMessageW gives Tab movement between the WS_TABSTOP controls, and the messages it
    // handles are not dispatched again.
    if (::IsDialogMessageW(window_, &message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return 0;
}

LRESULT CALLBACK InstallerWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = WindowOwner<InstallerWindow>(window, message, lParam);
  // window_ is set at the earliest message so that Control() works inside messages sent during
  // CreateWindowExW.
  if (self && message == WM_NCCREATE) self->window_ = window;
  return self ? self->Handle(window, message, wParam, lParam) : ::DefWindowProcW(window, message, wParam, lParam);
}

LRESULT InstallerWindow::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The first message this window's procedure sees makes the one white brush.
  if (!white_) white_ = ::CreateSolidBrush(RGB(255, 255, 255));
  switch (message) {
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      ::SetBkMode(dc, TRANSPARENT);
      ::SetTextColor(dc, RGB(0, 0, 0));
      // The returned brush paints the control's background and must stay valid, hence one brush
      // kept until the destructor.
      return reinterpret_cast<LRESULT>(white_);
    }
    case WM_COMMAND:
      // LOWORD carries the control id and HIWORD the notification code.
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      // Clearing window_ makes UpdateButtonStates return early and keeps the destructor from
      // destroying the window a second time.
      window_ = nullptr;
      return 0;
    default:
      return ::DefWindowProcW(window, message, wParam, lParam);
  }
}

void InstallerWindow::OnCommand(int id, int code) {
  switch (id) {
    case kIdeChoice:
      if (code != CBN_SELCHANGE) return;
      ApplyIdeDefaults();
      // No control keeps the focus, so the buttons follow the fields again.
      ::SetFocus(window_);
      return;
    case kInstallFolderBrowse:
      if (code == BN_CLICKED)
        Browse(ChosenIde() == IdeKind::Japbe ? FolderChoice::Japbe : FolderChoice::PureBasic, kInstallFolderField);
      return;
    case kPrefsFolderBrowse:
      if (code == BN_CLICKED) Browse(FolderChoice::Prefs, kPrefsFolderField);
      return;
    case kInstallButton:
      if (code == BN_CLICKED)
        RunInstall(platform_, ChosenIde(), Text(kInstallFolderField), Text(kPrefsFolderField));
      return;
    case kUninstallButton:
      if (code == BN_CLICKED)
        RunUninstall(platform_, ChosenIde(), Text(kInstallFolderField), Text(kPrefsFolderField));
      return;
    default:
      return;
  }
}

void InstallerWindow::ApplyIdeDefaults() {
  // Each change of IDE overwrites both fields. The prefs field and its browse button are enabled
  // or disabled as the defaults say.
  const FolderDefaults defaults = IdeDefaults(platform_, ChosenIde());
  SetText(kInstallFolderField, defaults.installFolder);
  SetText(kPrefsFolderField, defaults.prefsFolder);
  ::EnableWindow(Control(kPrefsFolderField), defaults.prefsEnabled);
  ::EnableWindow(Control(kPrefsFolderBrowse), defaults.prefsEnabled);
}

void InstallerWindow::UpdateButtonStates() {
  // Nothing is updated while the drop-down has the focus. The SetFocus in OnCommand ends that
  // after a selection.
  if (!window_ || ::GetFocus() == Control(kIdeChoice)) return;
  const ButtonStates states = ButtonStatesFor(platform_, Text(kInstallFolderField));
  ::EnableWindow(Control(kInstallButton), states.install);
  ::EnableWindow(Control(kUninstallButton), states.uninstall);
}

void InstallerWindow::Browse(FolderChoice choice, InstallerControl field) {
  const Str folder = ChooseFolder(window_, BrowseInstruction(choice), BrowseStartFolder(Text(field)));
  // An empty result means the user cancelled or no path came back, and the field keeps its text.
  if (folder.empty()) return;
  // Only an accepted folder reaches the field. Otherwise the warning is shown and the field stays
  // unchanged.
  const Str warning = FolderWarning(platform_, choice, folder);
  if (warning.empty())
    SetText(field, folder);
  else
    platform_.MessageBox(kInstallerTitle, warning, BoxIcon::Warning, BoxButtons::Ok);
}

IdeKind InstallerWindow::ChosenIde() const {
  // Index 1 is jaPBe. Any other value, including CB_ERR when nothing is selected, means the
  // PureBasic IDE.
  return ::SendMessageW(Control(kIdeChoice), CB_GETCURSEL, 0, 0) == 1 ? IdeKind::Japbe : IdeKind::PureBasic;
}

Str InstallerWindow::Text(InstallerControl id) const {
  HWND control = Control(id);
  const int length = ::GetWindowTextLengthW(control);
  // The buffer holds the length taken first plus the terminator, and it is then cut to the count
  // GetWindowTextW actually copied.
  std::wstring text(size_t(length) + 1, L'\0');
  text.resize(size_t(::GetWindowTextW(control, text.data(), length + 1)));
  return Text16(text);
}

void InstallerWindow::SetText(InstallerControl id, StrView text) const {
  ::SetWindowTextW(Control(id), Wide(text).c_str());
}

}  // namespace

int RunInstallerWindow(Platform& platform, HINSTANCE instance) {
  // Registers the common control classes, which the tooltip window needs.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);
  InstallerWindow window(platform, instance);
  if (!window.Open()) {
    platform.MessageBox(kInstallerTitle, u"Error! Couldn't open the installer's window.", BoxIcon::Error);
    // 1 reports that the window could not be opened, while Run returns 0 once WM_QUIT arrives.
    return 1;
  }
  return window.Run();
}

}  // namespace qblx
