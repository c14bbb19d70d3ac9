// The toolset's keywords, folding words and indentation words in the Linux
// IDE's "purebasic.prefs", edited in place: the toolset's entries are taken
// out with exactly their lines and, when installing, added beside the keys
// of their kind (a group the file lacks is added at its end); keys after
// them are renumbered and the counts set. Every other line keeps its bytes,
// so uninstalling after installing gives the file back as it was.
#pragma once

#include "foundation/prefs_file.h"

namespace qblx {

// True when anything changed.
bool EditLanguageGroupsInPlace(PrefsFile& file, bool uninstall);

}  // namespace qblx
