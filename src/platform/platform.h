// The one interface to the operating system. Everything outside the process
// (message boxes, files, registry, processes, keyboard, dialogs) goes through
// it, so the passes can be tested with a fake and the programs run on Windows
// (Win32Platform) and on Linux (PosixPlatform).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "text/text.h"

// <windows.h> maps these names to their wide forms through macros; Windows
// code includes it first and calls the W functions by their full names.
#ifdef _WIN32
#undef MessageBox
#undef CopyFile
#undef DeleteFile
#undef CreateFolder
#undef ReplaceFile
#endif

namespace qblx {

enum class BoxIcon { None, Information, Warning, Error, Question };
enum class BoxButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class BoxAnswer { Ok, Cancel, Yes, No };

// Whether the program may change a file or folder.
enum class WriteAccess {
  Writable,
  Missing,   // no such file or folder
  ReadOnly,  // marked read-only (nobody may write it), or on a read-only file system
  Denied,    // others may write it, this program's user may not
};

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig };

// A registry value as stored: its type (REG_SZ = 1, REG_DWORD = 4, ...) and
// its raw bytes.
struct RegistryData {
  uint32_t type = 0;
  std::string bytes;
};

inline constexpr uint32_t kRegSz = 1;
inline constexpr uint32_t kRegExpandSz = 2;
inline constexpr uint32_t kRegDword = 4;

// Virtual-key code of the Ctrl key.
inline constexpr int kVkControl = 0x11;

// Thrown to end a program at once (unreadable source, cancelled dialog);
// main() catches it and exits with code 0, tests catch it instead.
struct ProgramExit {};

class Platform {
 public:
  virtual ~Platform() = default;

  // --- user interface -----------------------------------------------------
  // A modal message box owned by the program's front window.
  virtual BoxAnswer MessageBox(StrView title, StrView text, BoxIcon icon,
                               BoxButtons buttons = BoxButtons::Ok) = 0;
  // Open-file dialog; `filter` is "Name|pattern|Name|pattern", `filterIndex`
  // the filter selected at first (0 = the first one). Returns the chosen
  // path, or "" when the user cancelled.
  virtual Str OpenFileDialog(StrView title, StrView proposedFile, StrView filter,
                              int filterIndex) = 0;

  // --- text in the system ANSI code page ------------------------------------
  virtual Str AnsiToText(std::string_view bytes) = 0;
  virtual void AppendAnsi(std::string& out, StrView text) = 0;

  // --- files and folders ----------------------------------------------------
  virtual bool ReadWholeFile(StrView path, std::string& bytes) = 0;
  // Replaces the file with `bytes` through a temporary file in the same folder
  // and a rename, so a failed write leaves the old contents intact.
  virtual bool ReplaceFile(StrView path, std::string_view bytes) = 0;
  // The same, with the contents made piece by piece: `fill` appends the next
  // piece to its (emptied) buffer and returns false after the last one. This
  // default gathers the pieces and calls ReplaceFile.
  virtual bool ReplaceFileInPieces(StrView path, const std::function<bool(std::string&)>& fill) {
    std::string all, piece;
    bool more = true;
    while (more) {
      piece.clear();
      more = fill(piece);
      all += piece;
    }
    return ReplaceFile(path, all);
  }
  // Size in bytes; -1 when there is no such file, -2 when it is a folder.
  virtual int64_t FileSize(StrView path) = 0;
  // Whether the file or folder may be changed. This default knows no
  // permissions: Missing or Writable.
  virtual WriteAccess CanWrite(StrView path) {
    return FileSize(path) == -1 ? WriteAccess::Missing : WriteAccess::Writable;
  }
  virtual bool CopyFile(StrView from, StrView to) = 0;
  virtual bool DeleteFile(StrView path) = 0;
  // Gives a file a new name; fails when a file of the new name exists.
  virtual bool RenameFile(StrView from, StrView to) = 0;
  // Creates one folder (its parent must exist); false when it could not.
  virtual bool CreateFolder(StrView path) = 0;
  // The absolute form of a path, relative names taken against the current
  // directory ("" on failure or when longer than 259 characters).
  virtual Str FullPathName(StrView path) = 0;
  // The name the file system stores for the last component of `path`
  // (long form, stored letter case), or nothing when it does not exist.
  virtual std::optional<Str> StoredName(StrView path) = 0;
  // The temporary folder in its long form, ending in a separator.
  virtual Str TempFolder() = 0;
  virtual bool SetCurrentFolder(StrView path) = 0;
  // Opens a document the way the shell does (a program is started directly).
  virtual bool OpenDocument(StrView path) = 0;
  // The folder separator this system writes: '\\' on Windows, '/' elsewhere.
  virtual char16_t Separator() const = 0;

  // --- environment ------------------------------------------------------------
  virtual Str GetEnv(StrView name) = 0;
  // The roaming application-data folder ending in a separator, or "".
  virtual Str AppDataFolder() = 0;
  virtual std::optional<RegistryData> QueryRegistry(RegistryRoot root, StrView keyPath,
                                                     StrView valueName) = 0;

  // --- processes, time, keyboard -----------------------------------------------
  // Id of the first running process whose program matches `name` (a full path
  // when byFullPath, else a file name), compared lower-cased and trimmed; 0 if none.
  virtual uint32_t FindProcessId(StrView name, bool byFullPath) = 0;
  virtual void SleepMs(int milliseconds) = 0;
  virtual int64_t NowMs() = 0;
  virtual bool IsKeyDown(int virtualKey) = 0;
};

// The real platform of the system the program was built for.
std::unique_ptr<Platform> CreateSystemPlatform();

}  // namespace qblx
