/*
 * Layers in-memory files over a wrapped platform. Every path is first turned into a key, which is
 * lower-cased when the inner separator is a backslash. A read tries the written files, then the
 * deleted set, then the documents, and only then the disk. Writes, copies, deletes and renames
 * change only the written and deleted maps. Boxes are recorded together with the last file read.
 * ResetRun clears all of this per run and keeps the documents.
 */
#include "platform/overlay_platform.h"

namespace qblx {

Str OverlayPlatform::Key(StrView path) const {
  // Windows compares file names without letter case.
  return inner().Separator() == u'\\' ? Lower(path) : Str(path);
}

void OverlayPlatform::SetDocument(StrView path, std::string bytes) {
  // Replaces any earlier document of the same key; on Windows "C:\A.pb" and "c:\a.pb" share one
  // entry.
  documents_[Key(path)] = std::move(bytes);
}

void OverlayPlatform::RemoveDocument(StrView path) { documents_.erase(Key(path)); }

const std::string* OverlayPlatform::Document(StrView path) const {
  const auto it = documents_.find(Key(path));
  return it == documents_.end() ? nullptr : &it->second;
}

void OverlayPlatform::ResetRun() {
  boxes_.clear();
  written_.clear();
  deleted_.clear();
  lastRead_.clear();
  diskReads_ = 0;
}

BoxAnswer OverlayPlatform::MessageBox(StrView title, StrView text, BoxIcon, BoxButtons buttons) {
  // Records the box with the file read last, then answers Yes or Ok so that a run never waits for
  // input.
  boxes_.push_back(Box{Str(title), Str(text), lastRead_});
  switch (buttons) {
    case BoxButtons::YesNo:
    case BoxButtons::YesNoCancel: return BoxAnswer::Yes;
    default: return BoxAnswer::Ok;
  }
}

bool OverlayPlatform::Peek(StrView path, std::string& bytes) {
  const Str key = Key(path);
  if (auto it = written_.find(key); it != written_.end()) {
    bytes = it->second;
    return true;
  }
  // A deletion hides both the document and the disk file until a later ReplaceFile writes the name
  // again.
  if (deleted_.count(key)) return false;
  if (auto doc = documents_.find(key); doc != documents_.end()) {
    bytes = doc->second;
    return true;
  }
  return inner().ReadWholeFile(path, bytes);
}

bool OverlayPlatform::ReadWholeFile(StrView path, std::string& bytes) {
  const Str key = Key(path);
  // Counted before the lookup, so a read of a disk file that does not exist counts too.
  if (!written_.count(key) && !deleted_.count(key) && !documents_.count(key)) ++diskReads_;
  if (!Peek(path, bytes)) return false;
  // Kept as given, not as the key, so the letter case of the path survives.
  lastRead_ = Str(path);
  return true;
}

bool OverlayPlatform::ReplaceFile(StrView path, std::string_view bytes) {
  const Str key = Key(path);
  written_[key] = std::string(bytes);
  deleted_.erase(key);
  return true;
}

int64_t OverlayPlatform::FileSize(StrView path) {
  const Str key = Key(path);
  if (auto it = written_.find(key); it != written_.end()) return int64_t(it->second.size());
  // A deleted name answers -1, the same as a file that never existed.
  if (deleted_.count(key)) return -1;
  if (auto doc = documents_.find(key); doc != documents_.end()) return int64_t(doc->second.size());
  return inner().FileSize(path);
}

bool OverlayPlatform::CopyFile(StrView from, StrView to) {
  std::string bytes;
  return Peek(from, bytes) && ReplaceFile(to, bytes);
}

bool OverlayPlatform::DeleteFile(StrView path) {
  // FileSize looks through every layer, so a name found nowhere cannot be deleted. A document or a
  // disk file is only hidden, never removed.
  if (FileSize(path) < 0) return false;
  const Str key = Key(path);
  written_.erase(key);
  deleted_[key] = true;
  return true;
}

bool OverlayPlatform::RenameFile(StrView from, StrView to) {
  // Refuses an existing target, as the system rename does. Both the copy and the delete then stay
  // in memory.
  if (FileSize(to) >= 0) return false;
  return CopyFile(from, to) && DeleteFile(from);
}

Str OverlayPlatform::FullPathName(StrView path) {
  if (path.empty() || baseFolder_.empty()) return inner().FullPathName(path);
  // A leading slash, a backslash or a drive colon marks a name as absolute. For example "sub/a.pb"
  // with base "/w/" becomes "/w/sub/a.pb".
  const bool absolute = path[0] == u'/' || path[0] == u'\\' ||
                        (path.size() >= 2 && path[1] == u':');
  return inner().FullPathName(absolute ? Str(path) : baseFolder_ + Str(path));
}

bool OverlayPlatform::SetCurrentFolder(StrView path) {
  Str folder = FullPathName(path);
  if (folder.empty()) return false;
  // The base must end in a separator because FullPathName joins it to a relative name without
  // adding one.
  if (folder.back() != u'/' && folder.back() != u'\\') folder += Separator();
  baseFolder_ = folder;
  return true;
}

Str OverlayPlatform::GetEnv(StrView name) {
  if (auto it = environment.find(Str(name)); it != environment.end()) return it->second;
  return inner().GetEnv(name);
}

}  // namespace qblx
