// A platform that hands every call to another one. Decorators derive from it
// and override only what they change (message boxes as lines, writes kept in
// memory, ...).
#pragma once

#include "platform/platform.h"

namespace qblx {

// Holds a reference, not ownership, so the wrapped platform must outlive this one. Every virtual
// of Platform is forwarded, including the two with base defaults, so those defaults never run on
// the decorator's own FileSize or ReplaceFile.
class ForwardingPlatform : public Platform {
 public:
  explicit ForwardingPlatform(Platform& inner) : inner_(inner) {}

  BoxAnswer MessageBox(StrView title, StrView text, BoxIcon icon, BoxButtons buttons) override {
    return inner_.MessageBox(title, text, icon, buttons);
  }
  Str OpenFileDialog(StrView title, StrView proposedFile, StrView filter,
                      int filterIndex) override {
    return inner_.OpenFileDialog(title, proposedFile, filter, filterIndex);
  }
  // Text conversion stays with the wrapped platform, so a decorator keeps the system's code page.
  Str AnsiToText(std::string_view bytes) override { return inner_.AnsiToText(bytes); }
  void AppendAnsi(std::string& out, StrView text) override { inner_.AppendAnsi(out, text); }
  bool ReadWholeFile(StrView path, std::string& bytes) override {
    return inner_.ReadWholeFile(path, bytes);
  }
  bool ReplaceFile(StrView path, std::string_view bytes) override {
    return inner_.ReplaceFile(path, bytes);
  }
  // Passed through so that the inner platform writes piece by piece itself, instead of the base
  // default gathering every piece in memory first. OverlayPlatform switches back to that default.
  bool ReplaceFileInPieces(StrView path, const std::function<bool(std::string&)>& fill) override {
    return inner_.ReplaceFileInPieces(path, fill);
  }
  int64_t FileSize(StrView path) override { return inner_.FileSize(path); }
  // The base default would only tell Missing from Writable through FileSize; forwarding keeps the
  // inner platform's permission checks.
  WriteAccess CanWrite(StrView path) override { return inner_.CanWrite(path); }
  bool CopyFile(StrView from, StrView to) override { return inner_.CopyFile(from, to); }
  bool DeleteFile(StrView path) override { return inner_.DeleteFile(path); }
  bool RenameFile(StrView from, StrView to) override { return inner_.RenameFile(from, to); }
  bool CreateFolder(StrView path) override { return inner_.CreateFolder(path); }
  Str FullPathName(StrView path) override { return inner_.FullPathName(path); }
  std::optional<Str> StoredName(StrView path) override { return inner_.StoredName(path); }
  Str TempFolder() override { return inner_.TempFolder(); }
  bool SetCurrentFolder(StrView path) override { return inner_.SetCurrentFolder(path); }
  bool OpenDocument(StrView path) override { return inner_.OpenDocument(path); }
  // OverlayPlatform's case-folding key depends on this inner separator.
  char16_t Separator() const override { return inner_.Separator(); }
  Str GetEnv(StrView name) override { return inner_.GetEnv(name); }
  Str AppDataFolder() override { return inner_.AppDataFolder(); }
  std::optional<RegistryData> QueryRegistry(RegistryRoot root, StrView keyPath,
                                            StrView valueName) override {
    return inner_.QueryRegistry(root, keyPath, valueName);
  }
  uint32_t FindProcessId(StrView name, bool byFullPath) override {
    return inner_.FindProcessId(name, byFullPath);
  }
  void SleepMs(int milliseconds) override { inner_.SleepMs(milliseconds); }
  int64_t NowMs() override { return inner_.NowMs(); }
  bool IsKeyDown(int virtualKey) override { return inner_.IsKeyDown(virtualKey); }

 protected:
  // Lets decorators reach the wrapped platform past their own overrides, for example to read the
  // disk after an in-memory lookup misses.
  Platform& inner() const { return inner_; }

 private:
  // A reference member, so the class cannot be copy-assigned and always refers to the same inner
  // platform.
  Platform& inner_;
};

}  // namespace qblx
