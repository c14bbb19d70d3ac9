/*
 * Helpers shared by the installer steps: message boxes under the installer title, matching of
 * names with ASCII letters folded, file and folder tests based on the size the platform reports,
 * and the copy, rename and delete steps that swap the toolset's debugger into a PureBasic
 * Compilers folder and back. A failing step shows its own error box and returns false through
 * InstallerError, so a caller can return that result directly.
 */
#include "installer/installer_files.h"

namespace qblx {

BoxAnswer InstallerBox(Platform& platform, StrView text, BoxIcon icon, BoxButtons buttons) {
  return platform.MessageBox(kInstallerTitle, text, icon, buttons);
}

bool InstallerError(Platform& platform, StrView text) {
  InstallerBox(platform, text, BoxIcon::Error);
  return false;
}

// Names of different lengths never match. Otherwise each pair of characters is compared with only
// A to Z folded to a to z, so "Tools" matches "TOOLS", while non-ASCII letters must match exactly.
bool SameName(StrView a, StrView b) {
  if (a.size() != b.size()) return false;
  const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

bool StartsWithName(StrView s, StrView prefix) {
  return s.size() >= prefix.size() && SameName(s.substr(0, prefix.size()), prefix);
}

// FileSize is read in three ways here: zero or more means a file and -2 means a folder, so a
// folder never counts as a file.
bool IsFile(Platform& platform, StrView path) { return platform.FileSize(path) >= 0; }
bool IsFolder(Platform& platform, StrView path) { return platform.FileSize(path) == -2; }

Str InstallerFolder(Platform& platform) {
  // The bare name is resolved against the current directory, and only the folder part of that full
  // path is kept.
  return FolderPart(platform.FullPathName(u"Quorbelix.exe"));
}

bool CheckToolsetFiles(Platform& platform, StrView installerFolder) {
  // This shared tail closes the quoted file name and names the folder, giving messages such as:
  // Error! Couldn't find "PBDebugger.exe" in "C:\Q\". The checks stop at the first missing file.
  const Str in = u"\" in \"" + Str(installerFolder) + u"\".";
  if (!IsFile(platform, Str(installerFolder) + u"Quorbelix.exe"))
    return InstallerError(platform, u"Error! Couldn't find \"Quorbelix.exe" + in);
  if (!IsFile(platform, Str(installerFolder) + u"PBDebugger.exe"))
    return InstallerError(platform, u"Error! Couldn't find \"PBDebugger.exe" + in);
  // The resident file is optional: nothing of the toolset needs it, so it is
  // copied when it lies here and otherwise left out.
  if (!IsFile(platform, Str(installerFolder) + u"Quorbelix Lumenscopia.exe"))
    return InstallerError(platform, u"Error! Couldn't find \"Quorbelix Lumenscopia.exe" + in);
  return true;
}

bool SwapInDebugger(Platform& platform, StrView installerFolder, StrView pbFolder,
                    StrView alreadySwappedWarning) {
  const Str compilers = Str(pbFolder) + u"Compilers\\";
  // A present _PBDebugger.exe means the IDE's own debugger is already set aside. Nothing is
  // renamed or copied then, and only the answer OK returns true.
  if (IsFile(platform, compilers + u"_PBDebugger.exe")) {
    return InstallerBox(platform, alreadySwappedWarning, BoxIcon::Warning, BoxButtons::OkCancel) ==
           BoxAnswer::Ok;
  }
  // The rename comes first so that the IDE's debugger is kept under the other name before the copy
  // takes its name. If the rename fails, nothing has been changed.
  if (!platform.RenameFile(compilers + u"PBDebugger.exe", compilers + u"_PBDebugger.exe"))
    return InstallerError(platform, u"Error! Couldn't rename \"PBDebugger.exe\" to \"_PBDebugger.exe\".");
  return CopyInto(platform, installerFolder, u"PBDebugger.exe", compilers);
}

bool CopyInto(Platform& platform, StrView fromFolder, StrView name, StrView toFolder) {
  if (platform.CopyFile(Str(fromFolder) + Str(name), Str(toFolder) + Str(name))) return true;
  return InstallerError(platform,
                        u"Error! Couldn't copy \"" + Str(name) + u"\" to \"" + Str(toFolder) + u"\".");
}

bool SwapOutDebugger(Platform& platform, StrView pbFolder, OtherEditor other) {
  const Str compilers = Str(pbFolder) + u"Compilers\\";
  const Str otherName = other == OtherEditor::Japbe ? u"jaPBe IDE" : u"Purebasic IDE";
  // Without the saved original there is nothing to restore. OK lets the caller go on, and Cancel
  // returns false.
  if (!IsFile(platform, compilers + u"_PBDebugger.exe")) {
    const Str text = u"Error! The original file \"_PBDebugger.exe\" doesn't exist in \"" + compilers +
                     u"\". This should't only happen if you already uninstalled Quorbelix for the " +
                     otherName + u"!";
    return InstallerBox(platform, text, BoxIcon::Error, BoxButtons::OkCancel) == BoxAnswer::Ok;
  }
  const Str question = u"Do you want to uninstall \"PBDebugger.exe\" in \"" + compilers +
                       u"\"? If you have installed Quorbelix for the " + otherName +
                       u", you should press No.";
  // Any answer but Yes leaves both files as they are and still counts as success.
  if (InstallerBox(platform, question, BoxIcon::Question, BoxButtons::YesNo) != BoxAnswer::Yes)
    return true;
  // If the delete fails, the rename is not tried and both files stay.
  if (!platform.DeleteFile(compilers + u"PBDebugger.exe"))
    return InstallerError(platform, u"Error! Couldn't delete \"PBDebugger.exe\" in \"" + compilers + u"\".");
  if (!platform.RenameFile(compilers + u"_PBDebugger.exe", compilers + u"PBDebugger.exe"))
    return InstallerError(platform, u"Error! Couldn't rename \"_PBDebugger.exe\" to \"PBDebugger.exe\" in \"" +
                                        compilers + u"\".");
  return true;
}

bool DeleteIfPresent(Platform& platform, StrView path, StrView message) {
  // The step succeeds when the delete worked or when FileSize then reports -1 (nothing at the
  // path). A folder (-2) or a file still present shows the message.
  if (platform.DeleteFile(path) || platform.FileSize(path) == -1) return true;
  return InstallerError(platform, message);
}

}  // namespace qblx
