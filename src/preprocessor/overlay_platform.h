// A platform for translations that must not touch the disk: files are read
// from a set of documents held in memory (an editor's unsaved texts) before
// the disk, everything written stays in memory, and message boxes are
// recorded instead of shown. Relative names are taken against a folder of
// its own, so the process's current folder never changes.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/forwarding_platform.h"

namespace qblx {

class OverlayPlatform final : public ForwardingPlatform {
 public:
  struct Box {
    Str title;
    Str text;
    Str lastRead;  // the file read last before the box
  };

  explicit OverlayPlatform(Platform& base) : ForwardingPlatform(base) {}

  // Serves `bytes` for `path` (a full path) instead of the file on disk.
  void SetDocument(StrView path, std::string bytes);
  void RemoveDocument(StrView path);
  const std::string* Document(StrView path) const;
  // Relative names are made full against this folder (ending in a separator).
  void SetBaseFolder(StrView folder) { baseFolder_ = Str(folder); }
  // Forgets what was written and the recorded boxes; documents stay.
  void ResetRun();

  std::vector<Box> boxes;
  Str lastRead;  // full path of the last file read successfully
  // How many reads reached the disk since ResetRun (for caches and tests).
  int diskReads = 0;
  // Told of every file read successfully, with its bytes.
  std::function<void(StrView path, const std::string& bytes)> onRead;

  BoxAnswer MessageBox(StrView title, StrView text, BoxIcon icon, BoxButtons buttons) override;
  Str OpenFileDialog(StrView, StrView, StrView, int) override { return Str(); }
  bool ReadWholeFile(StrView path, std::string& bytes) override;
  bool ReplaceFile(StrView path, std::string_view bytes) override;
  // Gathers the pieces and keeps them in memory like ReplaceFile.
  bool ReplaceFileInPieces(StrView path, const std::function<bool(std::string&)>& fill) override {
    return Platform::ReplaceFileInPieces(path, fill);
  }
  int64_t FileSize(StrView path) override;
  bool CopyFile(StrView from, StrView to) override;
  bool DeleteFile(StrView path) override;
  bool RenameFile(StrView from, StrView to) override;
  bool CreateFolder(StrView) override { return true; }
  Str FullPathName(StrView path) override;
  bool SetCurrentFolder(StrView path) override;
  bool OpenDocument(StrView) override { return false; }
  Str GetEnv(StrView name) override;
  uint32_t FindProcessId(StrView, bool) override { return 0; }
  void SleepMs(int) override {}
  bool IsKeyDown(int) override { return false; }

  // Environment variables this platform answers itself (the viewer's cursor).
  std::map<Str, Str> environment;

 private:
  Str Key(StrView path) const;

  Str baseFolder_;
  std::map<Str, std::string> documents_;
  std::map<Str, std::string> written_;
  std::map<Str, bool> deleted_;
};

}  // namespace qblx
