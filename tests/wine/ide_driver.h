// Plays the IDE's part for end-to-end scenarios on Windows (run under Wine):
// starts a program the way the IDE starts its tools, watches for the program's
// message boxes, reads what they show, answers them and waits for the end.
// Every wait has a deadline.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace qblx {
// Readable icons in test failures.
inline void PrintTo(BoxIcon icon, std::ostream* os) {
  static const char* const names[] = {"None", "Information", "Warning", "Error", "Question"};
  *os << names[static_cast<int>(icon)];
}
}  // namespace qblx

namespace qblx::wine {

// A message box as the user sees it.
struct SeenBox {
  HWND window = nullptr;
  std::wstring title;
  std::wstring text;
  BoxIcon icon = BoxIcon::None;
};

// The Windows form of a path the build knows in its Linux form: Wine shows
// the Linux root as drive Z:. Windows paths are returned unchanged.
std::wstring WindowsPath(const std::wstring& path);
// A variable of the driver's own environment ("" when unset).
std::wstring Env(const wchar_t* name);

std::string ReadFileBytes(const std::wstring& path);
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);
// A file or folder of that name exists.
bool Exists(const std::wstring& path);
// The system's temporary folder in its long form, as the IDE names it.
std::wstring LongTempFolder();

// A window's class name.
std::wstring ClassOf(HWND window);
// The text of a window of another process, asked with a deadline so a hung
// program cannot hang the driver.
std::wstring TextOf(HWND window);
// A window's text as GetWindowTextW gives it (a top-level window's title).
std::wstring WindowText(HWND window);
// The first top-level window of `processId` that `match` accepts; nullptr
// when there is none.
HWND FindWindowOf(DWORD processId, const std::function<bool(HWND)>& match);

// Waits until `condition` holds or the deadline passes; its last result.
template <typename Condition>
bool WaitUntil(Condition condition, DWORD timeoutMs = 10000) {
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  for (;;) {
    if (condition()) return true;
    if (::GetTickCount64() >= deadline) return false;
    ::Sleep(20);
  }
}

// One started program. Ends it if it still runs when the object goes.
class ProgramRun {
 public:
  ProgramRun() = default;
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;
  ~ProgramRun();

  // Starts `program` with `arguments` (quoted as needed) and, on top of the
  // driver's environment, the variables in `environment`.
  bool Start(const std::wstring& program, const std::vector<std::wstring>& arguments,
             const std::vector<std::pair<std::wstring, std::wstring>>& environment = {});
  // The same with the arguments written as one line, passed on unchanged
  // after the quoted program name, the way the IDE starts its tools.
  bool StartWithLine(const std::wstring& program, const std::wstring& argumentLine,
                     const std::vector<std::pair<std::wstring, std::wstring>>& environment = {});

  // The next visible message box of the program that was not answered yet;
  // nothing when the program ended first or the deadline passed.
  std::optional<SeenBox> WaitForBox(DWORD timeoutMs);
  // Clicks the button with `id` (IDOK, IDYES, ...) and waits until the box
  // has gone.
  bool Answer(const SeenBox& box, int id, DWORD timeoutMs = 10000);
  // The program's exit code, or nothing if it still runs at the deadline.
  std::optional<DWORD> WaitForExit(DWORD timeoutMs);

  // Answers every box with `id` until the program ends; the boxes in order.
  struct Outcome {
    std::vector<SeenBox> boxes;
    std::optional<DWORD> exitCode;  // nothing: still running at the deadline
  };
  Outcome RunToEnd(DWORD timeoutMs, int id = IDOK);

  // Sends the standard output and error of the next start into these files.
  void CaptureOutput(const std::wstring& outputFile, const std::wstring& errorFile) {
    outputFile_ = outputFile;
    errorFile_ = errorFile;
  }

  // Gives the next start a pipe as its standard input, fed `input` and then
  // closed, and a pipe as its standard output (its errors go where the
  // driver's go). `input` must fit the pipe's buffer (64 KiB).
  void PipeInputOutput(std::string input) { pipedInput_ = std::move(input); }
  // Everything the program wrote to the piped output until it closed it;
  // nothing when the deadline passed first.
  std::optional<std::string> ReadOutput(DWORD timeoutMs);

  DWORD processId() const { return info_.dwProcessId; }
  // The folder the next Start runs the program in ("" the driver's own), as
  // the IDE starts its tools in the folder of the current source.
  void SetWorkingFolder(const std::wstring& folder) { workingFolder_ = folder; }

 private:
  bool StartPiped(const std::wstring& program, std::wstring& line, std::wstring& block,
                  const wchar_t* folder, STARTUPINFOW& startup);

  PROCESS_INFORMATION info_{};
  std::wstring workingFolder_;
  std::wstring outputFile_, errorFile_;
  std::optional<std::string> pipedInput_;
  HANDLE outputPipe_ = nullptr;  // the reading end of the piped output
  std::vector<HWND> answered_;
};

}  // namespace qblx::wine
