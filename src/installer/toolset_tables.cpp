/*
 * Holds each of the toolset's tools as one table row, plus one key layout per editor. ToolKeys
 * walks the chosen layout and takes each value either from the tool's row (including the editor's
 * ToolRun) or from the layout's fixed value. Every tool of an editor therefore gets the same keys
 * in the same order.
 */
#include "installer/toolset_tables.h"

#include "text/text.h"

namespace qblx {
namespace {

constexpr std::u16string_view kDebugStart = u"DebugStart \"%CompileFile\" \"%CompileFile\" \"%Path\" Format";
constexpr std::u16string_view kDebugStop = u"DebugStop \"%CompileFile\" \"%Executable\" \"%Path\" Format";
constexpr std::u16string_view kCompileStart = u"CompileStart \"%CompileFile\" \"%CompileFile\" \"%Path\" \"\"";
constexpr std::u16string_view kCompileStop = u"CompileStop \"%CompileFile\" \"\" \"%Path\" \"\"";

using enum ToolProgram;

// The triggers of the two editors count differently: the PureBasic IDE's 6
// and 7 (around creating an executable) are jaPBe's 5 and 6. Shortcut 131121
// = 0x20031: the control flag 0x20000 plus the key code of "1".
constexpr ToolsetTool kTools[] = {
    // program     arguments                   menu item name                                    PB key     hide  PB trigger, flags  jaPBe
    {Preprocessor, kDebugStart,                u"Quorbelix Debug Start",                         u"0",      u"1", {u"3", u"1"},      {u"3", u"1"}},
    {Preprocessor, kDebugStop,                 u"Quorbelix Debug Stop",                          u"0",      u"1", {u"4", u"0"},      {u"4", u"1"}},
    {Preprocessor, kCompileStart,              u"Quorbelix Compile Start",                       u"0",      u"1", {u"6", u"1"},      {u"5", u"1"}},
    {Preprocessor, kCompileStop,               u"Quorbelix Compile Stop",                        u"0",      u"1", {u"7", u"1"},      {u"6", u"1"}},
    {Viewer,       u"\"%TempFile\"",           u"Quorbelix Lumenscopia",                         u"131121", u"0", {u"0", u"0"},      {u"0", u"0"}},
    {Viewer,       u"AutoCompleteOnBackslash", u"Quorbelix Lumenscopia AutoCompleteOnBackslash", u"0",      u"1", {u"1", u"0"},      {}},
};

// Where a key's value comes from: the tool's row, or the layout itself.
enum class From { Command, Arguments, MenuItemName, PbShortcut, PbHideFromMenu, Trigger, Flags, Layout };

// One key of a layout, and where its value comes from. `value` is used only for From::Layout; a
// layout slot without one, such as WorkingDir, is written empty.
struct KeySlot {
  std::u16string_view key;
  From from;
  std::u16string_view value = {};  // for From::Layout
};

// PureBasic's 13 keys, in its order. Shortcut and HideFromMenu come from the tool's row.
constexpr KeySlot kPureBasicKeys[] = {
    {u"Command", From::Command},         {u"Arguments", From::Arguments},
    {u"WorkingDir", From::Layout},       {u"MenuItemName", From::MenuItemName},
    {u"Shortcut", From::PbShortcut},     {u"ConfigLine", From::Layout},
    {u"Trigger", From::Trigger},         {u"Flags", From::Flags},
    {u"ReloadSource", From::Layout, u"0"}, {u"HideEditor", From::Layout, u"0"},
    {u"HideFromMenu", From::PbHideFromMenu}, {u"SourceSpecific", From::Layout, u"0"},
    {u"Deactivate", From::Layout, u"0"}};

// jaPBe's 13 keys. Shortcut is always empty, Trigger comes last, and nothing is taken from the
// row's PureBasic-only fields.
constexpr KeySlot kJapbeKeys[] = {
    {u"Command", From::Command},          {u"Arguments", From::Arguments},
    {u"WorkingDir", From::Layout},        {u"MenuItemName", From::MenuItemName},
    {u"Shortcut", From::Layout},          {u"Flags", From::Flags},
    {u"ReloadSource", From::Layout, u"0"}, {u"HideEditor", From::Layout, u"0"},
    {u"IsPlugIn", From::Layout, u"0"},    {u"Menu", From::Layout, u"0"},
    {u"Language", From::Layout, u"0"},    {u"Hide", From::Layout, u"0"},
    {u"Trigger", From::Trigger}};

}  // namespace

std::span<const ToolsetTool> ToolsetTools() { return kTools; }

std::u16string_view WindowsCommand(ToolProgram program) {
  // The viewer tools run the viewer's program; every preprocessor tool runs the same other
  // program.
  return program == Viewer ? u"Quorbelix Lumenscopia.exe" : u"Quorbelix.exe";
}

std::vector<ToolKey> ToolKeys(const ToolsetTool& tool, ToolEditor editor, std::u16string_view command) {
  // Any editor other than Japbe gets the PureBasic layout.
  const std::span<const KeySlot> slots =
      editor == ToolEditor::Japbe ? std::span<const KeySlot>(kJapbeKeys) : kPureBasicKeys;
  // For a tool that is not in this editor, trigger and flags would be empty; callers first check
  // InEditor.
  const ToolRun& run = tool.RunIn(editor);
  std::vector<ToolKey> keys;
  keys.reserve(slots.size());
  for (const KeySlot& slot : slots) {
    // Starts from the layout's fixed value, which From::Layout keeps unchanged.
    std::u16string_view value = slot.value;
    switch (slot.from) {
      case From::Command: value = command; break;
      case From::Arguments: value = tool.arguments; break;
      case From::MenuItemName: value = tool.menuItemName; break;
      case From::PbShortcut: value = tool.pbShortcut; break;
      case From::PbHideFromMenu: value = tool.pbHideFromMenu; break;
      case From::Trigger: value = run.trigger; break;
      case From::Flags: value = run.flags; break;
      case From::Layout: break;
    }
    // The keys are views into the constants and into `command`, so `command`'s characters must
    // outlive the returned vector.
    keys.push_back(ToolKey{slot.key, value});
  }
  return keys;
}

}  // namespace qblx
