// What the toolset registers with an editor besides its words
// (language/keyword_tables.h): its tools, each tool said once and laid out in
// each editor's keys.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace qblx {

// One key of a tool entry.
struct ToolKey {
  std::u16string_view key;
  std::u16string_view value;
};

// The editors whose tool menus the toolset's tools go into.
enum class ToolEditor { PureBasic, Japbe };
// The program a tool runs.
enum class ToolProgram { Preprocessor, Viewer };

// When an editor runs a tool, and how.
struct ToolRun {
  std::u16string_view trigger;  // "": the editor does not get this tool
  std::u16string_view flags;
};

// One of the toolset's tools, with what differs between the editors.
struct ToolsetTool {
  ToolProgram program;
  std::u16string_view arguments;
  std::u16string_view menuItemName;
  std::u16string_view pbShortcut;      // the PureBasic IDE's key code, "0" for none
  std::u16string_view pbHideFromMenu;  // the PureBasic IDE's "1" or "0"
  ToolRun pb;
  ToolRun japbe;

  const ToolRun& RunIn(ToolEditor editor) const { return editor == ToolEditor::Japbe ? japbe : pb; }
  bool InEditor(ToolEditor editor) const { return !RunIn(editor).trigger.empty(); }
};

// The toolset's six tools, in the order they are added to a menu: the
// PureBasic IDE gets all six, jaPBe the first five.
std::span<const ToolsetTool> ToolsetTools();

// The program file name a Windows editor's tool entry runs.
std::u16string_view WindowsCommand(ToolProgram program);

// The tool's 13 keys in the order the editor writes them, with `command` as
// the value of "Command".
std::vector<ToolKey> ToolKeys(const ToolsetTool& tool, ToolEditor editor, std::u16string_view command);

}  // namespace qblx
