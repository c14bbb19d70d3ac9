#include "stand_in_ide.h"

#include <condition_variable>

namespace qblx::wine {
namespace {

constexpr wchar_t kMainClass[] = L"StandInIdeMain";
constexpr wchar_t kSplitterClass[] = L"StandInIdeSplitter";
constexpr wchar_t kEditorClass[] = L"Scintilla";

constexpr int kClientWidth = 1000, kClientHeight = 700;
constexpr int kToolPanelWidth = 240, kLogHeight = 150, kTabStripHeight = 26;

// Registering a class that already exists counts as success, so another Create in the same process
// still works. The brush value is a system colour index plus one.
bool RegisterWindowClass(const wchar_t* name, WNDPROC procedure, int background) {
  WNDCLASSEXW info{};
  info.cbSize = sizeof info;
  info.lpfnWndProc = procedure;
  info.hInstance = ::GetModuleHandleW(nullptr);
  info.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  info.hbrBackground = reinterpret_cast<HBRUSH>(INT_PTR(background + 1));
  info.lpszClassName = name;
  return ::RegisterClassExW(&info) || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Children start at 0,0 sized 10 by 10 until Layout places them; `self` is what SelfOf stores.
HWND Child(const wchar_t* windowClass, const wchar_t* text, DWORD style, HWND parent, LPVOID self,
           DWORD exStyle = 0) {
  return ::CreateWindowExW(exStyle, windowClass, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10,
                           parent, nullptr, ::GetModuleHandleW(nullptr), self);
}

// lpCreateParams is stored on WM_NCCREATE. Before that, and for windows made with a null
// parameter, the result is null, so callers check it.
StandInIde* SelfOf(HWND window, UINT message, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  return reinterpret_cast<StandInIde*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Digits and letters are their own virtual-key codes and stay as characters. Any other key becomes
// two upper-case hex digits; for example, 0xDB gives "DB".
std::wstring KeyName(WPARAM key) {
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::wstring(1, wchar_t(key));
  wchar_t hex[8] = {};
  ::wsprintfW(hex, L"%02X", unsigned(key));
  return hex;
}

bool IsModifier(WPARAM key) {
  return key == VK_CONTROL || key == VK_MENU || key == VK_SHIFT || key == VK_LCONTROL ||
         key == VK_RCONTROL || key == VK_LMENU || key == VK_RMENU || key == VK_LSHIFT ||
         key == VK_RSHIFT;
}

std::wstring ClipboardText(HWND owner) {
  std::wstring text;
  // Opening is retried up to 50 times, 10 ms apart, because the process that filled the clipboard
  // may still hold it. If it never opens, the text stays empty.
  for (int attempt = 0; attempt < 50 && !::OpenClipboard(owner); ++attempt) ::Sleep(10);
  if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* p = static_cast<const wchar_t*>(::GlobalLock(data))) {
      text = p;
      ::GlobalUnlock(data);
    }
  }
  ::CloseClipboard();
  return text;
}

}  // namespace

StandInIde::~StandInIde() {
  if (mainWindow && ::IsWindow(mainWindow)) ::DestroyWindow(mainWindow);
  if (font_) ::DeleteObject(font_);
}

// Classes are registered before any of their windows, and Layout runs before showing so the first
// paint already has the final geometry. Fails if a class, the main window, the editor or a list
// box cannot be made.
bool StandInIde::Create(const std::wstring& text) {
  text_ = text;
  if (!RegisterWindowClass(kMainClass, MainProcedure, COLOR_BTNFACE) ||
      !RegisterWindowClass(kSplitterClass, SplitterProcedure, COLOR_BTNSHADOW) ||
      !RegisterWindowClass(kEditorClass, EditorProcedure, COLOR_WINDOW))
    return false;
  RECT frame{0, 0, kClientWidth, kClientHeight};
  ::AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
  mainWindow = ::CreateWindowExW(0, kMainClass, L"PureBasic - Main.pb", WS_OVERLAPPEDWINDOW, 20, 20,
                                 frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                 nullptr, ::GetModuleHandleW(nullptr), this);
  if (!mainWindow) return false;
  font_ = ::CreateFontW(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                        FIXED_PITCH | FF_MODERN, L"Courier New");
  // main window > splitter (editor side | tool panel)
  //   editor side: splitter (editor panel with the Scintilla | log list)
  //   tool panel: procedure browser and variable viewer
  outerSplitter_ = Child(kSplitterClass, L"", WS_CLIPCHILDREN, mainWindow, this);
  editorSplitter_ = Child(kSplitterClass, L"", WS_CLIPCHILDREN, outerSplitter_, this);
  editorPanel_ = Child(kSplitterClass, L"", WS_CLIPCHILDREN, editorSplitter_, this);
  editor = Child(kEditorClass, L"", 0, editorPanel_, this, WS_EX_CLIENTEDGE);
  logList = Child(L"ListBox", L"", WS_VSCROLL | LBS_NOINTEGRALHEIGHT, editorSplitter_, nullptr,
                  WS_EX_CLIENTEDGE);
  toolPanel_ = Child(kSplitterClass, L"", WS_CLIPCHILDREN, outerSplitter_, this);
  procedureBrowser = Child(L"ListBox", L"", WS_VSCROLL | LBS_NOINTEGRALHEIGHT, toolPanel_, nullptr,
                           WS_EX_CLIENTEDGE);
  variableViewer = Child(L"ListBox", L"", WS_VSCROLL | LBS_NOINTEGRALHEIGHT, toolPanel_, nullptr,
                         WS_EX_CLIENTEDGE);
  if (!editor || !logList || !procedureBrowser || !variableViewer) return false;
  for (HWND list : {logList, procedureBrowser, variableViewer})
    ::SendMessageW(list, WM_SETFONT, WPARAM(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  Layout();
  ::ShowWindow(mainWindow, SW_SHOW);
  ::UpdateWindow(mainWindow);
  ::SetForegroundWindow(mainWindow);
  ::SetFocus(editor);
  return true;
}

// With these constants, the editor side is 760 wide less a 4-pixel gap. The editor sits below the
// 26-pixel tab strip and is 520 high, and the log starts at y 550, 150 high. The tool panel starts
// at x 760, with the browser 348 high above the viewer at y 350.
void StandInIde::Layout() {
  const int editorWidth = kClientWidth - kToolPanelWidth;
  const int editorHeight = kClientHeight - kLogHeight;
  ::MoveWindow(outerSplitter_, 0, 0, kClientWidth, kClientHeight, FALSE);
  ::MoveWindow(editorSplitter_, 0, 0, editorWidth - 4, kClientHeight, FALSE);
  ::MoveWindow(editorPanel_, 0, 0, editorWidth - 4, editorHeight - 4, FALSE);
  ::MoveWindow(editor, 0, kTabStripHeight, editorWidth - 4, editorHeight - 4 - kTabStripHeight, FALSE);
  ::MoveWindow(logList, 0, editorHeight, editorWidth - 4, kLogHeight, FALSE);
  ::MoveWindow(toolPanel_, editorWidth, 0, kToolPanelWidth, kClientHeight, FALSE);
  ::MoveWindow(procedureBrowser, 0, 0, kToolPanelWidth, kClientHeight / 2 - 2, FALSE);
  ::MoveWindow(variableViewer, 0, kClientHeight / 2, kToolPanelWidth, kClientHeight / 2, FALSE);
}

void StandInIde::RunMessageLoop() {
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Keys are caught here, before dispatch, so they are recorded whichever child has the focus.
    if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) HandleKey(message);
    // Clicking into the IDE brings it to the front, as a window manager would.
    if (message.message == WM_LBUTTONDOWN) ::SetForegroundWindow(mainWindow);
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
    // Ends once the main window is destroyed, even before its quit message is read.
    if (!::IsWindow(mainWindow)) break;
  }
}

void StandInIde::HandleKey(const MSG& message) {
  if (IsModifier(message.wParam)) return;
  const bool control = ::GetKeyState(VK_CONTROL) < 0;
  const bool alt = ::GetKeyState(VK_MENU) < 0;
  std::wstring name = std::wstring(control ? L"Ctrl+" : L"") + (alt ? L"Alt+" : L"") +
                      KeyName(message.wParam);
  {
    std::lock_guard<std::mutex> hold(lock_);
    record_.keys.push_back(name);
  }
  // The clipboard is read outside lock_, since opening it can sleep; only the appends are locked.
  // Invalidating the editor then repaints it with the pasted text.
  if (control && !alt && message.wParam == 'V') {
    const std::wstring text = ClipboardText(mainWindow);
    {
      std::lock_guard<std::mutex> hold(lock_);
      record_.pasted += text;
      text_ += text;
    }
    ::InvalidateRect(editor, nullptr, TRUE);
  }
  // The handler runs on this thread, inside the loop; without one, Ctrl+1 is only recorded.
  if (control && !alt && message.wParam == '1' && toolShortcut_) toolShortcut_();
}

StandInIde::Record StandInIde::Recorded() const {
  std::lock_guard<std::mutex> hold(lock_);
  return record_;
}

std::vector<std::wstring> StandInIde::ListLines(HWND list) {
  std::vector<std::wstring> lines;
  const LRESULT count = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = ::SendMessageW(list, LB_GETTEXTLEN, WPARAM(i), 0);
    // One extra character leaves room for the null that LB_GETTEXT writes, which is cut off
    // afterwards. A negative LB_ERR length gives an empty line.
    std::wstring line(size_t(length < 0 ? 0 : length) + 1, L'\0');
    ::SendMessageW(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(line.data()));
    line.resize(size_t(length < 0 ? 0 : length));
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::pair<std::wstring, std::wstring>> StandInIde::ToolEnvironment(
    const std::wstring& cursor) const {
  // Handles are passed as unsigned decimal; for example, handle 0x1A2B becomes "6699".
  auto decimal = [](HWND window) {
    return std::to_wstring(reinterpret_cast<uintptr_t>(window));
  };
  wchar_t self[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::vector<std::pair<std::wstring, std::wstring>> environment = {
      {L"PB_Tool_IDE", self},
      {L"PB_TOOL_MainWindow", decimal(mainWindow)},
      {L"PB_TOOL_Scintilla", decimal(editor)},
  };
  if (!cursor.empty()) environment.emplace_back(L"PB_TOOL_Cursor", cursor);
  return environment;
}

LRESULT CALLBACK StandInIde::MainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SelfOf(window, message, lParam);
  if (message == WM_CLOSE) {
    ::DestroyWindow(window);
    return 0;
  }
  if (message == WM_DESTROY) ::PostQuitMessage(0);
  return ::DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK StandInIde::SplitterProcedure(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
  SelfOf(window, message, lParam);
  return ::DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK StandInIde::EditorProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  StandInIde* self = SelfOf(window, message, lParam);
  // SCI_GOTOLINE and SCI_ENSUREVISIBLE are not acted on: they are recorded with their parameters
  // and answered with 0.
  constexpr UINT kSciGotoLine = 2024, kSciEnsureVisible = 2232;
  if (self && (message == kSciGotoLine || message == kSciEnsureVisible)) {
    std::lock_guard<std::mutex> hold(self->lock_);
    self->record_.editorMessages.push_back({message, wParam, lParam});
    return 0;
  }
  if (self && message == WM_PAINT) {
    self->PaintEditor();
    return 0;
  }
  if (message == WM_LBUTTONDOWN) ::SetFocus(window);
  return ::DefWindowProcW(window, message, wParam, lParam);
}

void StandInIde::PaintEditor() {
  PAINTSTRUCT paint;
  HDC dc = ::BeginPaint(editor, &paint);
  HGDIOBJ old = ::SelectObject(dc, font_);
  ::SetBkMode(dc, TRANSPARENT);
  std::wstring text;
  {
    std::lock_guard<std::mutex> hold(lock_);
    text = text_;
  }
  int y = 2, number = 1;
  for (size_t start = 0; start <= text.size(); ++number, y += 17) {
    size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring line = text.substr(start, end - start);
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    const std::wstring gutter = std::to_wstring(number);
    ::SetTextColor(dc, RGB(128, 128, 128));
    ::TextOutW(dc, 4, y, gutter.c_str(), int(gutter.size()));
    ::SetTextColor(dc, RGB(0, 0, 0));
    ::TextOutW(dc, 44, y, line.c_str(), int(line.size()));
    start = end + 1;
  }
  ::SelectObject(dc, old);
  ::EndPaint(editor, &paint);
}

// The constructor waits until Create has run on the new thread. That wait keeps the locals
// captured by reference alive for as long as the thread uses them.
StandInIdeThread::StandInIdeThread(const std::wstring& text, std::function<void()> toolShortcut) {
  std::mutex mutex;
  std::condition_variable created;
  bool done = false;
  thread_ = std::thread([&, text, toolShortcut] {
    // Create and the loop share this thread, because a window's messages arrive only on the thread
    // that created it.
    const bool ok = ide_.Create(text);
    if (toolShortcut) ide_.OnToolShortcut(toolShortcut);
    {
      // Notified under the lock: the waiting constructor, and with it these
      // locals, cannot go before the notification is done.
      std::lock_guard<std::mutex> hold(mutex);
      ready_ = ok;
      done = true;
      created.notify_one();
    }
    if (ok) ide_.RunMessageLoop();
  });
  std::unique_lock<std::mutex> wait(mutex);
  created.wait(wait, [&] { return done; });
}

StandInIdeThread::~StandInIdeThread() { Close(); }

void StandInIdeThread::Close() {
  if (!thread_.joinable()) return;
  // Posted rather than sent, so the IDE thread's loop handles it, destroys the window and ends,
  // and join returns.
  if (ide_.mainWindow) ::PostMessageW(ide_.mainWindow, WM_CLOSE, 0, 0);
  thread_.join();
}

}  // namespace qblx::wine
