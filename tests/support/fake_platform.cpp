/*
 * Implements the test platform. File and path calls pass straight to the system platform made in
 * the constructor, while boxes, the dialog, opened documents, environment, registry, processes,
 * clock and keyboard work on public fields that the test fills and reads. Each message box is
 * recorded before its answer is chosen, so BoxLog lists boxes even after the scripted answers run
 * out.
 */
#include "support/fake_platform.h"

#include "text/text.h"

namespace qblx {

FakePlatform::FakePlatform() : system_(CreateSystemPlatform()) {}

std::string FakePlatform::BoxLog() const {
  std::string log;
  for (const auto& box : boxes) log += ToUtf8(box.title) + ": " + ToUtf8(box.text) + "\n";
  return log;
}

BoxAnswer FakePlatform::MessageBox(StrView title, StrView text, BoxIcon icon, BoxButtons buttons) {
  boxes.push_back(RecordedBox{Str(title), Str(text), icon, buttons});
  // Answers are used one per box, in order. When none remain, Ok and OkCancel boxes get Ok and
  // every other button set gets Yes; for example, a YesNo box with an empty queue answers Yes.
  if (!answers.empty()) {
    const BoxAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  return buttons == BoxButtons::Ok || buttons == BoxButtons::OkCancel ? BoxAnswer::Ok
                                                                      : BoxAnswer::Yes;
}

Str FakePlatform::OpenFileDialog(StrView title, StrView proposedFile, StrView filter,
                                 int filterIndex) {
  ++dialogCalls;
  // Each call overwrites dialogRequest, so only the last request remains while dialogCalls counts
  // all of them. For example, title "Open", no proposed file, filter "*.pb" and index 0 give
  // "Open||*.pb|0".
  dialogRequest = Str(title) + u"|" + Str(proposedFile) + u"|" + Str(filter) + u"|" +
                  NumberText(filterIndex);
  return dialogAnswer;
}

// ANSI bytes are always read as code page 1252, whatever the system's code page.
Str FakePlatform::AnsiToText(std::string_view bytes) { return FromCp1252(bytes); }
void FakePlatform::AppendAnsi(std::string& out, StrView text) { AppendCp1252(out, text); }
bool FakePlatform::ReadWholeFile(StrView path, std::string& bytes) {
  return system_->ReadWholeFile(path, bytes);
}
bool FakePlatform::ReplaceFile(StrView path, std::string_view bytes) {
  return system_->ReplaceFile(path, bytes);
}
int64_t FakePlatform::FileSize(StrView path) { return system_->FileSize(path); }
WriteAccess FakePlatform::CanWrite(StrView path) { return system_->CanWrite(path); }
bool FakePlatform::CopyFile(StrView from, StrView to) { return system_->CopyFile(from, to); }
bool FakePlatform::DeleteFile(StrView path) { return system_->DeleteFile(path); }
bool FakePlatform::RenameFile(StrView from, StrView to) { return system_->RenameFile(from, to); }
bool FakePlatform::CreateFolder(StrView path) { return system_->CreateFolder(path); }
Str FakePlatform::FullPathName(StrView path) { return system_->FullPathName(path); }
std::optional<Str> FakePlatform::StoredName(StrView path) { return system_->StoredName(path); }
Str FakePlatform::TempFolder() {
  // An empty tempFolder field means the real system temporary folder.
  return tempFolder.empty() ? system_->TempFolder() : tempFolder;
}
bool FakePlatform::SetCurrentFolder(StrView path) { return system_->SetCurrentFolder(path); }
// Nothing is opened: the path is only recorded, and success is reported.
bool FakePlatform::OpenDocument(StrView path) {
  openedDocuments.emplace_back(path);
  return true;
}
char16_t FakePlatform::Separator() const { return system_->Separator(); }

Str FakePlatform::GetEnv(StrView name) {
  const auto it = environment.find(Str(name));
  // An unset variable reads as the empty string, the same as one set to empty.
  return it == environment.end() ? Str() : it->second;
}

// Follows the scripted APPDATA variable, so it is empty unless the test sets
// environment[u"APPDATA"].
Str FakePlatform::AppDataFolder() { return GetEnv(u"APPDATA"); }

Str FakePlatform::RegistryKey(RegistryRoot root, StrView keyPath, StrView valueName) {
  // Joins the root's numeric value, the key path and the value name with "|". Tests must build
  // registry keys the same way, and letter case is kept in the comparison.
  return NumberText(int64_t(root)) + u"|" + Str(keyPath) + u"|" + Str(valueName);
}

std::optional<RegistryData> FakePlatform::QueryRegistry(RegistryRoot root, StrView keyPath,
                                                        StrView valueName) {
  const auto it = registry.find(RegistryKey(root, keyPath, valueName));
  if (it == registry.end()) return std::nullopt;
  return it->second;
}

// As the system's lookup: the whole path, or only its file name, compared
// without letter case and surrounding blanks.
uint32_t FakePlatform::FindProcessId(StrView name, bool byFullPath) {
  const Str wanted = Lower(TrimBlanks(name));
  // Programs are visited in the map's key order, and the first match wins. 0 means no match.
  for (const auto& [program, id] : processes) {
    const Str seen = byFullPath ? program : FilePart(program);
    if (Lower(TrimBlanks(seen)) == wanted) return id;
  }
  return 0;
}

void FakePlatform::SleepMs(int milliseconds) {
  // The clock moves only here, by exactly the requested amount, before onSleep runs, so the
  // callback already sees the advanced time.
  clockMs += milliseconds;
  if (onSleep) onSleep();
}
int64_t FakePlatform::NowMs() { return clockMs; }
// Only the Control key can read as down, and only while ctrlDown is set.
bool FakePlatform::IsKeyDown(int virtualKey) { return virtualKey == kVkControl && ctrlDown; }

}  // namespace qblx
