// What the toolset registers with an editor: its keywords, its block words
// and its tools, each tool said once and laid out in each editor's keys.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace qblx {

// The 21 custom keywords, in the order they are added.
inline constexpr std::array<std::u16string_view, 21> kToolsetKeywords = {
    u"Singleton",  u"Class",        u"EndClass",   u"Abstract",    u"Private",     u"BeginPrivate",
    u"EndPrivate", u"Protect",      u"BeginProtect", u"EndProtect", u"Public",     u"BeginPublic",
    u"EndPublic",  u"Method",       u"Parent",     u"MethodReturn", u"EndMethod",  u"This",
    u"NewObject",  u"FreeObject",   u"_"};

// The words that open and close a block, as pairs: opening word first.
inline constexpr std::array<std::u16string_view, 10> kBlockKeywords = {
    u"Class",       u"EndClass",   u"BeginPrivate", u"EndPrivate", u"BeginProtect",
    u"EndProtect",  u"BeginPublic", u"EndPublic",   u"Method",     u"EndMethod"};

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

// True when the lower-cased word is one of the list's lower-cased words.
bool IsToolsetWord(std::u16string_view word, std::span<const std::u16string_view> words);

}  // namespace qblx
