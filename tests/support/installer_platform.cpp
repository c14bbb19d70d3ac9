/*
 * Lets the installer's backslash paths reach real files on any system. Each file call converts its
 * paths with Native and forwards to FakePlatform. When set, failReplace and denyWrite make chosen
 * paths fail.
 */
#include "support/installer_platform.h"

namespace qblx {

Str InstallerPlatform::Native(StrView path) {
  Str native(path);
#ifndef _WIN32
  // Off Windows each backslash becomes a slash, so "pb\Compilers" becomes "pb/Compilers".
  for (char16_t& c : native)
    if (c == u'\\') c = u'/';
#endif
  return native;
}

bool InstallerPlatform::ReadWholeFile(StrView path, std::string& bytes) {
  return FakePlatform::ReadWholeFile(Native(path), bytes);
}
bool InstallerPlatform::ReplaceFile(StrView path, std::string_view bytes) {
  // failReplace sees the path as given, before conversion. A true answer stops the call before any
  // file is touched.
  if (failReplace && failReplace(path)) return false;
  return FakePlatform::ReplaceFile(Native(path), bytes);
}
int64_t InstallerPlatform::FileSize(StrView path) { return FakePlatform::FileSize(Native(path)); }
WriteAccess InstallerPlatform::CanWrite(StrView path) {
  const WriteAccess access = FakePlatform::CanWrite(Native(path));
  // Denial applies only to files that exist, so a missing file still reads as Missing.
  if (denyWrite && access != WriteAccess::Missing && denyWrite(path)) return WriteAccess::Denied;
  return access;
}
bool InstallerPlatform::CopyFile(StrView from, StrView to) {
  return FakePlatform::CopyFile(Native(from), Native(to));
}
bool InstallerPlatform::DeleteFile(StrView path) { return FakePlatform::DeleteFile(Native(path)); }
bool InstallerPlatform::RenameFile(StrView from, StrView to) {
  return FakePlatform::RenameFile(Native(from), Native(to));
}
bool InstallerPlatform::CreateFolder(StrView path) { return FakePlatform::CreateFolder(Native(path)); }
Str InstallerPlatform::FullPathName(StrView path) {
  // A bare name with no backslash, slash or colon resolves against installerFolder. For example,
  // "Quorbelix.exe" becomes the setup folder followed by that name.
  if (path.find_first_of(u"\\/:") == StrView::npos) return installerFolder + Str(path);
  return FakePlatform::FullPathName(Native(path));
}

}  // namespace qblx
