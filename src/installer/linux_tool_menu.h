// The Linux IDE's tool menu file "tools.prefs", edited in place: the
// toolset's tools are taken out with exactly the lines they stand on and,
// when installing, added at the end of the file; every other line keeps its
// bytes unless a tool group's number or the count changes.
#pragma once

#include "foundation/prefs_file.h"
#include "text/text.h"

namespace qblx {

class Platform;

// The absolute paths of the programs the tools run.
struct LinuxToolPrograms {
  Str preprocessor;  // quorbelix, for the four tools around a compile
  Str viewer;        // quorbelix-lumenscopia, for the class viewer on Ctrl+1
};

// A tool menu file that does not exist yet, as the installer creates it:
// UTF-8 with the mark, LF line ends, the group ToolsInfo with ToolCount 0.
// It has none of the comment lines the IDE writes, so after uninstalling a
// file still in this form is known to be the installer's own.
PrefsFile NewLinuxToolMenu(Platform& platform, StrView path);
bool IsNewLinuxToolMenu(const PrefsFile& file);

// Takes out every tool whose MenuItemName is one of the toolset's (with the
// two empty comments the IDE writes above a tool group) and, unless
// `uninstall`, adds the five tools at the end; then numbers the tool groups
// from 0 and sets ToolCount. True when a tool of the toolset was taken out.
// Where a tool of the user's already has Ctrl+1, the viewer's tool is added
// without a shortcut and `shortcutOwner` (when given) gets that tool's menu
// name.
bool EditLinuxToolMenu(PrefsFile& file, const LinuxToolPrograms& programs, bool uninstall,
                       Str* shortcutOwner = nullptr);

}  // namespace qblx
