// Plays the IDE's part for end-to-end scenarios on Windows (run under Wine):
// starts a program the way the IDE starts its tools, watches for the program's
// message boxes, reads what they show, answers them and waits for the end.
// Every wait has a deadline.
#pragma once

#include <windows.h>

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

  DWORD processId() const { return info_.dwProcessId; }
  // The folder the next Start runs the program in ("" the driver's own), as
  // the IDE starts its tools in the folder of the current source.
  void SetWorkingFolder(const std::wstring& folder) { workingFolder_ = folder; }

 private:
  PROCESS_INFORMATION info_{};
  std::wstring workingFolder_;
  std::wstring outputFile_, errorFile_;
  std::vector<HWND> answered_;
};

}  // namespace qblx::wine
