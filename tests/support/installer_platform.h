// A fake platform for the installer's steps, which glue Windows names to
// folders ("Compilers\\PBDebugger.exe"): file operations read every backslash
// as a folder separator, so the steps work on real temporary folders on any
// system while their messages keep the names as written. Relative names are
// taken against `installerFolder`, the folder of the installer's program.
#pragma once

#include <functional>

#include "support/fake_platform.h"

namespace qblx {

class InstallerPlatform : public FakePlatform {
 public:
  Str installerFolder;
  // When set and true for a path (as the step gives it), replacing that file fails.
  std::function<bool(StrView)> failReplace;
  // When set and true for a path, the user has no permission to write it
  // (another user's file or folder), whoever runs the tests.
  std::function<bool(StrView)> denyWrite;

  bool ReadWholeFile(StrView path, std::string& bytes) override;
  bool ReplaceFile(StrView path, std::string_view bytes) override;
  int64_t FileSize(StrView path) override;
  WriteAccess CanWrite(StrView path) override;
  bool CopyFile(StrView from, StrView to) override;
  bool DeleteFile(StrView path) override;
  bool RenameFile(StrView from, StrView to) override;
  bool CreateFolder(StrView path) override;
  Str FullPathName(StrView path) override;

  // The path with backslashes read as separators of this system.
  static Str Native(StrView path);
};

}  // namespace qblx
