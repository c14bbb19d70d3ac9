// A small world for the installer's tests in a temporary folder: the
// toolset's package beside the installer, a PureBasic folder with the IDE's
// debugger, a preference folder with "PureBasic.prefs" and "Tools.prefs" as
// the IDE writes them, and on request a jaPBe folder.
#pragma once

#include <string>

#include "support/installer_platform.h"
#include "support/test_util.h"

namespace qblx {

struct InstallerWorld {
  TempFolder temp;
  InstallerPlatform platform;
  // Folders as the installer is given them, ending in a backslash.
  Str installer, pb, prefs, japbe;

  // The bytes of the replacement debugger, the IDE's own debugger and the icon.
  static constexpr char kOurDebugger[] = "toolset debugger";
  static constexpr char kIdeDebugger[] = "ide debugger";
  static constexpr char kIcon[] = "icon bytes";

  InstallerWorld();
  // Adds the jaPBe folder: "jaPBe.exe", "jaPBe.pref" naming the PureBasic
  // folder, and the three syntax files.
  void AddJapbe();
  // PureBasic's uninstall entry in the registry, "InstallLocation" as given.
  void RegisterPureBasic(StrView folder);

  // Files by their path below the temporary folder ("pb/Compilers/PBDebugger.exe").
  void Write(const std::string& name, const std::string& bytes) const { temp.Write(name, bytes); }
  std::string Read(const std::string& name) const { return temp.Read(name); }
  bool Exists(const std::string& name) const { return temp.Exists(name); }
  void Remove(const std::string& name) const;

  // The text of the recorded boxes, one "text" per line.
  std::string Boxes() const;
  // The folder text as the messages show it.
  std::string Text(const Str& folder) const { return ToUtf8(folder); }
};

// "PureBasic.prefs" shaped like the IDE's own, with a user's own keyword,
// folding words, indentation entries and toolbar buttons.
std::string IdePrefsFile();
// "Tools.prefs" with two tools of the user.
std::string IdeToolsFile();

}  // namespace qblx
