// A platform for tests: files, folders and paths are the real ones of the
// system (tests work in temporary folders), while message boxes are recorded
// and answered from a script, and the dialog, keyboard, registry, environment,
// processes and clock are scripted.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace qblx {

struct RecordedBox {
  Str title;
  Str text;
  BoxIcon icon;
  BoxButtons buttons;
};

class FakePlatform : public Platform {
 public:
  FakePlatform();

  std::vector<RecordedBox> boxes;
  std::deque<BoxAnswer> answers;  // next answers; the default button when empty
  Str dialogAnswer;               // what the open-file dialog returns
  int dialogCalls = 0;
  Str dialogRequest;              // the last dialog's "title|proposed file|filter|index"
  bool ctrlDown = false;
  std::map<Str, Str> environment;
  std::map<Str, RegistryData> registry;  // key: root number + "|" + key path + "|" + value
  std::map<Str, uint32_t> processes;     // full path of a running program -> id
  int64_t clockMs = 0;                   // advanced by SleepMs
  std::function<void()> onSleep;         // called after each SleepMs, the clock advanced
  Str tempFolder;                        // TempFolder() when not empty, else the system's
  std::vector<Str> openedDocuments;

  // "Title: text" per box, one per line, for compact assertions.
  std::string BoxLog() const;

  BoxAnswer MessageBox(StrView title, StrView text, BoxIcon icon, BoxButtons buttons) override;
  Str OpenFileDialog(StrView title, StrView proposedFile, StrView filter, int filterIndex) override;
  Str AnsiToText(std::string_view bytes) override;
  void AppendAnsi(std::string& out, StrView text) override;
  bool ReadWholeFile(StrView path, std::string& bytes) override;
  bool ReplaceFile(StrView path, std::string_view bytes) override;
  int64_t FileSize(StrView path) override;
  WriteAccess CanWrite(StrView path) override;
  bool CopyFile(StrView from, StrView to) override;
  bool DeleteFile(StrView path) override;
  bool RenameFile(StrView from, StrView to) override;
  bool CreateFolder(StrView path) override;
  Str FullPathName(StrView path) override;
  std::optional<Str> StoredName(StrView path) override;
  Str TempFolder() override;
  bool SetCurrentFolder(StrView path) override;
  bool OpenDocument(StrView path) override;
  char16_t Separator() const override;
  Str GetEnv(StrView name) override;
  Str AppDataFolder() override;
  std::optional<RegistryData> QueryRegistry(RegistryRoot root, StrView keyPath,
                                            StrView valueName) override;
  uint32_t FindProcessId(StrView name, bool byFullPath) override;
  void SleepMs(int milliseconds) override;
  int64_t NowMs() override;
  bool IsKeyDown(int virtualKey) override;

  static Str RegistryKey(RegistryRoot root, StrView keyPath, StrView valueName);

 private:
  std::unique_ptr<Platform> system_;
};

}  // namespace qblx
