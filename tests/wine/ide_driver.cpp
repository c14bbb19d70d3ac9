/*
 * Starts a Windows program for a test and plays its user. ProgramRun quotes the arguments into one
 * command line and builds an environment block. It starts the program plainly, with standard
 * output and error sent to two files, or with piped standard input and output. WaitForBox finds
 * the program's dialog windows and reads their title, text and icon; Answer clicks a button;
 * WaitForExit collects the exit code; RunToEnd chains them under one deadline. Icons are
 * recognised by comparing screen pixels with system icons drawn here.
 */
#include "ide_driver.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace qblx::wine {
namespace {

// The pause between polls in every waiting loop here.
constexpr DWORD kPollMs = 20;

// Command-line quoting that CommandLineToArgvW and the C runtime undo.
void AppendQuoted(std::wstring& line, const std::wstring& argument) {
  // An argument with no space, tab, newline, vertical tab or quote is passed bare; an empty one is
  // quoted so it still counts as an argument, becoming "".
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += argument;
    return;
  }
  line += L'"';
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped.
    line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

// The driver's environment with `extra` set on top, as a block for
// CreateProcessW.
std::wstring EnvironmentBlock(const std::vector<std::pair<std::wstring, std::wstring>>& extra) {
  std::vector<std::wstring> entries;
  if (wchar_t* block = ::GetEnvironmentStringsW()) {
    // The block holds NUL-terminated NAME=value strings and ends with an empty one, where this
    // loop stops.
    for (const wchar_t* p = block; *p; p += wcslen(p) + 1) entries.emplace_back(p);
    ::FreeEnvironmentStringsW(block);
  }
  for (const auto& [name, value] : extra) {
    const std::wstring prefix = name + L"=";
    // Names compare ignoring case (the TRUE argument), so setting path replaces an inherited Path;
    // the new entry is then appended at the end.
    std::erase_if(entries, [&](const std::wstring& e) {
      return e.size() >= prefix.size() &&
             ::CompareStringOrdinal(e.c_str(), int(prefix.size()), prefix.c_str(),
                                    int(prefix.size()), TRUE) == CSTR_EQUAL;
    });
    entries.push_back(prefix + value);
  }
  std::wstring out;
  for (const auto& e : entries) {
    out += e;
    out += L'\0';
  }
  // A second NUL after the last entry's own one ends the block.
  out += L'\0';
  return out;
}

}  // namespace

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  ::GetClassNameW(window, name, 64);
  return name;
}

std::wstring TextOf(HWND window) {
  DWORD_PTR length = 0;
  // A hung window gives up after five seconds and yields empty text instead of blocking the test.
  if (!::SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
    return L"";
  // One extra character leaves room for the terminating NUL.
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!::SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, 5000, &copied))
    return L"";
  // The text may change between the two messages, so the result is cut to the smaller of the
  // length asked first and the count copied.
  text.resize(std::min<size_t>(copied, length));
  return text;
}

std::wstring WindowText(HWND window) {
  wchar_t text[512] = {};
  ::GetWindowTextW(window, text, 512);
  return text;
}

HWND FindWindowOf(DWORD processId, const std::function<bool(HWND)>& match) {
  struct Search {
    DWORD processId;
    const std::function<bool(HWND)>* match;
    HWND found;
  } search{processId, &match, nullptr};
  ::EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto* state = reinterpret_cast<Search*>(param);
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        if (owner != state->processId || !(*state->match)(window)) return TRUE;
        state->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

namespace {

// ---- the icon of a box ------------------------------------------------------
// Icon handles are private to the process that loaded them, so the icon is
// read from the screen: the pixels of the box's icon control are compared
// with the system icons as this process draws them.

struct Pixels {
  // Zero sizes and empty data mean the bitmap could not be made.
  int width = 0, height = 0;
  std::vector<uint32_t> data;  // 0x00RRGGBB, top-down
};

// A 32-bit top-down bitmap that `paint` draws into.
template <typename Paint>
Pixels Render(int width, int height, Paint paint) {
  Pixels out;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height makes rows run top-down, so the first pixel is the top left.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (memory && bitmap && bits) {
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    paint(memory, screen);
    ::GdiFlush();
    const auto* p = static_cast<const uint32_t*>(bits);
    out.width = width;
    out.height = height;
    out.data.resize(size_t(width) * size_t(height));
    // Masking drops the top byte, leaving each pixel's 0x00RRGGBB colour.
    for (size_t i = 0; i < out.data.size(); ++i) out.data[i] = p[i] & 0xFFFFFF;
    ::SelectObject(memory, old);
  }
  if (bitmap) ::DeleteObject(bitmap);
  if (memory) ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  return out;
}

Pixels DrawnIcon(HICON icon, int width, int height, COLORREF background) {
  return Render(width, height, [&](HDC dc, HDC) {
    // The background is filled first, so pixels the icon leaves transparent show that colour.
    HBRUSH brush = ::CreateSolidBrush(background);
    RECT all{0, 0, width, height};
    ::FillRect(dc, &all, brush);
    ::DeleteObject(brush);
    ::DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
  });
}

bool Near(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
    // Each of the three channels must lie within 24: 0x102030 and 0x283030 differ by 24 in red and
    // are near; 0x102030 and 0x293030 are not.
    if (d > 24 || d < -24) return false;
  }
  return true;
}

// Share of the icon's opaque pixels (those that do not depend on the
// background) that the screen shows unchanged.
double Likeness(const Pixels& screen, HICON icon) {
  // A pixel the icon covers fully has the same colour on black and on white; only such pixels are
  // compared.
  const Pixels onBlack = DrawnIcon(icon, screen.width, screen.height, RGB(0, 0, 0));
  const Pixels onWhite = DrawnIcon(icon, screen.width, screen.height, RGB(255, 255, 255));
  // A size mismatch, including a failed render, counts as no likeness.
  if (onBlack.data.size() != screen.data.size() || onWhite.data.size() != screen.data.size())
    return 0;
  size_t opaque = 0, same = 0;
  for (size_t i = 0; i < screen.data.size(); ++i) {
    if (onBlack.data[i] != onWhite.data[i]) continue;
    ++opaque;
    if (Near(onBlack.data[i], screen.data[i])) ++same;
  }
  // Fewer than 16 opaque pixels give 0. Example: 600 opaque pixels of which 560 match give about
  // 0.93.
  return opaque < 16 ? 0 : double(same) / double(opaque);
}

struct IconControlSearch {
  HWND found;
};

BOOL CALLBACK FindIconControl(HWND child, LPARAM param) {
  const LONG style = ::GetWindowLongW(child, GWL_STYLE);
  // The first visible static control in icon style, searched among all descendants of the box, is
  // taken as the icon.
  if (ClassOf(child) == L"Static" && (style & SS_TYPEMASK) == SS_ICON && ::IsWindowVisible(child)) {
    reinterpret_cast<IconControlSearch*>(param)->found = child;
    return FALSE;
  }
  return TRUE;
}

// The icon the box shows; None when it shows none. Waits (up to the
// deadline) for the box to be painted.
BoxIcon ReadIcon(HWND box, DWORD timeoutMs) {
  IconControlSearch search{nullptr};
  ::EnumChildWindows(box, FindIconControl, reinterpret_cast<LPARAM>(&search));
  if (!search.found) return BoxIcon::None;
  DWORD_PTR handle = 0;
  // A zero handle means the control holds no icon; if the message times out, the pixels are still
  // tried.
  if (::SendMessageTimeoutW(search.found, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, 5000, &handle) &&
      handle == 0)
    return BoxIcon::None;

  // The system icons are tried in this order; only a strictly greater likeness replaces the best,
  // so a tie keeps the earlier kind.
  const std::pair<BoxIcon, LPCWSTR> candidates[] = {{BoxIcon::Error, IDI_HAND},
                                                    {BoxIcon::Warning, IDI_EXCLAMATION},
                                                    {BoxIcon::Information, IDI_ASTERISK},
                                                    {BoxIcon::Question, IDI_QUESTION}};
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  for (;;) {
    RECT r{};
    ::GetWindowRect(search.found, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (width > 0 && height > 0) {
      // Copies the control's current screen area through the screen DC.
      const Pixels screen = Render(width, height, [&](HDC dc, HDC screenDc) {
        ::BitBlt(dc, 0, 0, width, height, screenDc, r.left, r.top, SRCCOPY);
      });
      BoxIcon best = BoxIcon::None;
      double bestLikeness = 0;
      for (const auto& [kind, id] : candidates) {
        const double likeness = Likeness(screen, ::LoadIconW(nullptr, id));
        if (likeness > bestLikeness) {
          best = kind;
          bestLikeness = likeness;
        }
      }
      // Only a likeness of at least 0.9 is accepted. Below that the capture is retried every poll
      // until the deadline, then None is returned.
      if (bestLikeness >= 0.9) return best;
    }
    if (::GetTickCount64() >= deadline) return BoxIcon::None;
    ::Sleep(kPollMs);
  }
}

}  // namespace

std::wstring WindowsPath(const std::wstring& path) {
  // Example: /tmp/w/a.pb becomes Z:\tmp\w\a.pb; paths not starting with / are returned unchanged.
  if (path.empty() || path[0] != L'/') return path;
  std::wstring out = L"Z:" + path;
  std::replace(out.begin(), out.end(), L'/', L'\\');
  return out;
}

std::wstring Env(const wchar_t* name) {
  // Called with no buffer, this gives the size needed including the NUL, or 0 when the name is
  // unset.
  const DWORD n = ::GetEnvironmentVariableW(name, nullptr, 0);
  if (n == 0) return L"";
  std::wstring value(n, L'\0');
  const DWORD got = ::GetEnvironmentVariableW(name, value.data(), n);
  // The second call gives the characters copied without the NUL: for abc, n is 4 and got is 3,
  // which keeps abc; a count not below n leaves an empty value.
  value.resize(got < n ? got : 0);
  return value;
}

bool Exists(const std::wstring& path) {
  return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring LongTempFolder() {
  wchar_t shortForm[MAX_PATH + 1] = {};
  ::GetTempPathW(MAX_PATH + 1, shortForm);
  wchar_t longForm[MAX_PATH + 1] = {};
  // GetTempPathW may give a short 8.3 form; the long form is returned when it can be got, else the
  // short one.
  if (::GetLongPathNameW(shortForm, longForm, MAX_PATH + 1) == 0) return shortForm;
  return longForm;
}

std::string ReadFileBytes(const std::wstring& path) {
  std::string bytes;
  // Sharing writes lets a file still open for writing elsewhere be read.
  const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  if (file == INVALID_HANDLE_VALUE) return bytes;
  char buffer[65536];
  DWORD got = 0;
  while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  ::CloseHandle(file);
  return bytes;
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  // CREATE_ALWAYS truncates an existing file.
  const HANDLE file =
      ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  // True only when every byte was written and the handle then closed.
  const bool ok = ::WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
                  written == bytes.size();
  return ::CloseHandle(file) && ok;
}

ProgramRun::~ProgramRun() {
  if (outputPipe_) ::CloseHandle(outputPipe_);
  // There is no process handle when nothing was started.
  if (!info_.hProcess) return;
  // A program still running is killed with exit code 1 and given five seconds to end before its
  // handles are closed.
  if (::WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
    ::TerminateProcess(info_.hProcess, 1);
    ::WaitForSingleObject(info_.hProcess, 5000);
  }
  ::CloseHandle(info_.hProcess);
  ::CloseHandle(info_.hThread);
}

bool ProgramRun::Start(const std::wstring& program, const std::vector<std::wstring>& arguments,
                       const std::vector<std::pair<std::wstring, std::wstring>>& environment) {
  std::wstring line;
  for (const auto& argument : arguments) {
    // Quoted arguments are joined by single spaces.
    if (!line.empty()) line += L' ';
    AppendQuoted(line, argument);
  }
  return StartWithLine(program, line, environment);
}

bool ProgramRun::StartWithLine(const std::wstring& program, const std::wstring& argumentLine,
                               const std::vector<std::pair<std::wstring, std::wstring>>& environment) {
  std::wstring line;
  // The program itself is quoted as the first token of the line.
  AppendQuoted(line, program);
  if (!argumentLine.empty()) line += L' ' + argumentLine;
  std::wstring block = EnvironmentBlock(environment);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // An empty working folder lets the program start in this process's current folder.
  const wchar_t* folder = workingFolder_.empty() ? nullptr : workingFolder_.c_str();
  // Piped input takes precedence over output files.
  if (pipedInput_) return StartPiped(program, line, block, folder, startup);
  if (outputFile_.empty())
    return ::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE,
                            CREATE_UNICODE_ENVIRONMENT, block.data(), folder, &startup, &info_) != 0;
  // Inheritable handles of the two files become the program's standard
  // output and error.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  auto open = [&](const std::wstring& path) {
    return ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                         CREATE_ALWAYS, 0, nullptr);
  };
  // Both files are opened before the check, so when one open fails the other is still closed
  // below.
  const HANDLE output = open(outputFile_), error = open(errorFile_);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nullptr;
  startup.hStdOutput = output;
  startup.hStdError = error;
  const bool started = output != INVALID_HANDLE_VALUE && error != INVALID_HANDLE_VALUE &&
                       ::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                                        CREATE_UNICODE_ENVIRONMENT, block.data(), folder, &startup,
                                        &info_) != 0;
  // Once started, the program holds its own copies, so these copies are closed in every case.
  if (output != INVALID_HANDLE_VALUE) ::CloseHandle(output);
  if (error != INVALID_HANDLE_VALUE) ::CloseHandle(error);
  return started;
}

bool ProgramRun::StartPiped(const std::wstring& program, std::wstring& line, std::wstring& block,
                            const wchar_t* folder, STARTUPINFOW& startup) {
  // Only the program's ends of the pipes are inherited.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE inputRead = nullptr, inputWrite = nullptr, outputWrite = nullptr;
  // Both 64 KiB pipes are created inheritable. The parent ends are then made uninheritable, so the
  // program never holds the write end of its own input, which would keep it from seeing the end of
  // input.
  if (!::CreatePipe(&inputRead, &inputWrite, &inherit, 1 << 16)) return false;
  if (!::CreatePipe(&outputPipe_, &outputWrite, &inherit, 1 << 16)) {
    ::CloseHandle(inputRead);
    ::CloseHandle(inputWrite);
    return false;
  }
  ::SetHandleInformation(inputWrite, HANDLE_FLAG_INHERIT, 0);
  ::SetHandleInformation(outputPipe_, HANDLE_FLAG_INHERIT, 0);
  // The program reads the first pipe, writes to the second, and shares this process's standard
  // error.
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inputRead;
  startup.hStdOutput = outputWrite;
  startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  const bool started = ::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                                        CREATE_UNICODE_ENVIRONMENT, block.data(), folder,
                                        &startup, &info_) != 0;
  ::CloseHandle(inputRead);
  ::CloseHandle(outputWrite);
  // The whole input fits the pipe's buffer, so this write does not wait.
  DWORD written = 0;
  // Closing the write end below gives the program its end of input; a failed start or a short
  // write returns false.
  const bool fed = started && ::WriteFile(inputWrite, pipedInput_->data(),
                                          DWORD(pipedInput_->size()), &written, nullptr) &&
                   written == pipedInput_->size();
  ::CloseHandle(inputWrite);
  // The input is fed only once; a later start is not piped unless input is set again.
  pipedInput_.reset();
  return fed;
}

std::optional<std::string> ProgramRun::ReadOutput(DWORD timeoutMs) {
  std::string output;
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  for (;;) {
    DWORD available = 0;
    // Fails once the program closed its end and all was read.
    if (!::PeekNamedPipe(outputPipe_, nullptr, 0, nullptr, &available, nullptr)) return output;
    // Whatever is waiting is read and the pipe peeked again at once; the loop sleeps only when the
    // pipe is empty.
    if (available > 0) {
      std::string piece(available, '\0');
      DWORD read = 0;
      if (!::ReadFile(outputPipe_, piece.data(), available, &read, nullptr)) return output;
      output.append(piece, 0, read);
      continue;
    }
    // Passing the deadline with the pipe still open discards the output collected so far.
    if (::GetTickCount64() >= deadline) return std::nullopt;
    ::Sleep(kPollMs);
  }
}

std::optional<SeenBox> ProgramRun::WaitForBox(DWORD timeoutMs) {
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  for (;;) {
    // A visible dialog window not answered yet.
    const HWND found = FindWindowOf(info_.dwProcessId, [&](HWND window) {
      // #32770 is the class of standard dialog windows, which message boxes use.
      return ::IsWindowVisible(window) && ClassOf(window) == L"#32770" &&
             std::find(answered_.begin(), answered_.end(), window) == answered_.end();
    });
    if (found) {
      SeenBox box;
      box.window = found;
      box.title = TextOf(found);
      // The child with ID 0xFFFF, when present, supplies the box's text.
      if (HWND text = ::GetDlgItem(found, 0xFFFF)) box.text = TextOf(text);
      // Waits up to five seconds for the icon to be painted.
      box.icon = ReadIcon(found, 5000);
      return box;
    }
    // A box that appeared just before the end was found above.
    if (::WaitForSingleObject(info_.hProcess, 0) != WAIT_TIMEOUT) return std::nullopt;
    if (::GetTickCount64() >= deadline) return std::nullopt;
    ::Sleep(kPollMs);
  }
}

bool ProgramRun::Answer(const SeenBox& box, int id, DWORD timeoutMs) {
  // The window is recorded before posting, so WaitForBox ignores it even if the click fails or the
  // box lingers while closing.
  answered_.push_back(box.window);
  HWND button = ::GetDlgItem(box.window, id);
  // The click is posted, not sent, so a box running its own message loop does not block the test.
  if (!::PostMessageW(box.window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                      reinterpret_cast<LPARAM>(button)))
    return false;
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  // Succeeds once the window is destroyed or hidden; returns false if the deadline passes first.
  while (::IsWindow(box.window) && ::IsWindowVisible(box.window)) {
    if (::GetTickCount64() >= deadline) return false;
    ::Sleep(kPollMs);
  }
  return true;
}

std::optional<DWORD> ProgramRun::WaitForExit(DWORD timeoutMs) {
  // A timeout or a failed wait gives no exit code.
  if (::WaitForSingleObject(info_.hProcess, timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  ::GetExitCodeProcess(info_.hProcess, &code);
  return code;
}

ProgramRun::Outcome ProgramRun::RunToEnd(DWORD timeoutMs, int id) {
  Outcome outcome;
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  // The time remaining, clamped to 0 rather than wrapping once the deadline has passed.
  auto left = [&] {
    const ULONGLONG now = ::GetTickCount64();
    return DWORD(now >= deadline ? 0 : deadline - now);
  };
  // Every box is recorded and answered with the same button id, all under one deadline; a box that
  // does not close in time ends the run without an exit code. Example: with 10000 ms and a box
  // answered by 3200 ms, 6800 ms remain.
  while (auto box = WaitForBox(left())) {
    outcome.boxes.push_back(*box);
    if (!Answer(*box, id, left())) return outcome;
  }
  // Reached when no box is left, because the program ended or time ran out.
  outcome.exitCode = WaitForExit(left());
  return outcome;
}

}  // namespace qblx::wine
