// Small pieces every installer step uses: its message boxes, file and folder
// tests, the installer's own folder, and the debugger swap that the PureBasic
// IDE and jaPBe integrations share.
#pragma once

#include "platform/platform.h"
#include "text/text.h"

namespace qblx {

// The title of every box the installer shows.
inline constexpr char16_t kInstallerTitle[] = u"Quorbelix Installer";

BoxAnswer InstallerBox(Platform& platform, StrView text, BoxIcon icon,
                       BoxButtons buttons = BoxButtons::Ok);
// An error box with the OK button; always false, so a step can return it.
bool InstallerError(Platform& platform, StrView text);

// Names of settings groups and keys compare with ASCII letters lower-cased,
// as the preference file reader matches them.
bool SameName(StrView a, StrView b);
bool StartsWithName(StrView s, StrView prefix);

bool IsFile(Platform& platform, StrView path);
bool IsFolder(Platform& platform, StrView path);

// The folder of the installer's own program file: the current directory,
// ending in a separator.
Str InstallerFolder(Platform& platform);

// Checks the toolset's files beside the installer: "Quorbelix.exe",
// "PBDebugger.exe", "Quorbelix Lumenscopia.exe" must be there;
// "Quorbelix.res" is optional. Reports the first one missing.
bool CheckToolsetFiles(Platform& platform, StrView installerFolder);

// Swaps the toolset's debugger into pbFolder + "Compilers\\", keeping the
// IDE's own one as "_PBDebugger.exe"; when that exists already, asks with
// `alreadySwappedWarning` (Cancel fails silently, OK leaves both alone).
bool SwapInDebugger(Platform& platform, StrView installerFolder, StrView pbFolder,
                    StrView alreadySwappedWarning);

// The other editor's integration that may still need the replacement debugger.
enum class OtherEditor { Japbe, PureBasic };
// Puts the IDE's debugger back after asking (or after confirming that it is
// missing); false on Cancel or a failed delete or rename.
bool SwapOutDebugger(Platform& platform, StrView pbFolder, OtherEditor other);

// Copies fromFolder + name to toFolder + name; on failure the error box
// "Error! Couldn't copy "name" to "toFolder"." and false.
bool CopyInto(Platform& platform, StrView fromFolder, StrView name, StrView toFolder);

// Deletes a file; an error (reported with `message`) only when it is still
// there afterwards.
bool DeleteIfPresent(Platform& platform, StrView path, StrView message);

}  // namespace qblx
