// The folders of the installer's end-to-end scenarios, laid out afresh for
// each scenario inside the Wine prefix:
//   package  the toolset as delivered: the installer, the preprocessor, the
//            viewer (a stand-in), the replacement debugger, the resident file
//   pb       a PureBasic installation, registered as PureBasic's install
//            location (installer-registry.sh): Compilers\PBDebugger.exe (the
//            stand-in program) and an empty Residents folder
//   prefs    the PureBasic preference folder in the application data folder,
//            with a PureBasic.prefs shaped like the IDE's and a Tools.prefs
//            holding a user's own tool
//   japbe    a jaPBe folder using `pb`, with its settings, tool menu and the
//            three syntax files
// Every folder ends in a backslash.
#pragma once

#include <string>
#include <vector>

namespace qblx::wine {

// Made, the folders are laid out anew (what an earlier scenario left is
// removed first); gone, they are removed again, so no other scenario meets them.
struct InstallerFolders {
  InstallerFolders();
  ~InstallerFolders();
  InstallerFolders(const InstallerFolders&) = delete;
  InstallerFolders& operator=(const InstallerFolders&) = delete;

  std::wstring package, pb, prefs, japbe;
};

// The fixture files as written.
extern const char kPureBasicPrefs[];
extern const char kToolsPrefs[];
extern const char kUserTool[];  // the user's tool group inside kToolsPrefs
extern const char kJapbeTools[];
extern const char kJapbeKeywords[];
extern const char kJapbeFolding[];
extern const char kJapbeIndentation[];

// Lines of a text file (CR LF, CR or LF), without their ends.
std::vector<std::string> TextLines(const std::string& text);
// How many lines equal `line`.
size_t CountLines(const std::string& text, const std::string& line);
bool FileExists(const std::wstring& path);

}  // namespace qblx::wine
