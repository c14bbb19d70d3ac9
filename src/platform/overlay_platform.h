// A platform for translations that must not touch the disk: files are read
// from a set of documents held in memory (an editor's unsaved texts) before
// the disk, everything written stays in memory, and message boxes are
// recorded instead of shown. Relative names are taken against a folder of
// its own, so the process's current folder never changes.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/forwarding_platform.h"
#include "text/text.h"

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
  // Forgets what was written, the recorded boxes and the last read;
  // documents stay.
  void ResetRun();
  // Reads `path` as ReadWholeFile does, without counting as a read of the
  // run: for caches that look whether a file changed.
  bool Peek(StrView path, std::string& bytes);

  // The boxes shown since ResetRun, in order; DropBoxes(n) keeps the first n.
  const std::vector<Box>& boxes() const { return boxes_; }
  void DropBoxes(size_t keep) { boxes_.resize(std::min(keep, boxes_.size())); }
  // Full path of the last file read successfully since ResetRun.
  const Str& lastRead() const { return lastRead_; }
  // How many reads reached the disk since ResetRun (for caches and tests).
  int diskReads() const { return diskReads_; }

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

  std::vector<Box> boxes_;
  Str lastRead_;
  int diskReads_ = 0;
  Str baseFolder_;
  std::map<Str, std::string> documents_;
  std::map<Str, std::string> written_;
  std::map<Str, bool> deleted_;
};

}  // namespace qblx
