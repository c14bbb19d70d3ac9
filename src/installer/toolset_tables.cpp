#include "installer/toolset_tables.h"

#include "text/text.h"

namespace qblx {
namespace {

constexpr std::u16string_view kDebugStart = u"DebugStart \"%CompileFile\" \"%CompileFile\" \"%Path\" Format";
constexpr std::u16string_view kDebugStop = u"DebugStop \"%CompileFile\" \"%Executable\" \"%Path\" Format";
constexpr std::u16string_view kCompileStart = u"CompileStart \"%CompileFile\" \"%CompileFile\" \"%Path\" \"\"";
constexpr std::u16string_view kCompileStop = u"CompileStop \"%CompileFile\" \"\" \"%Path\" \"\"";

// The PureBasic IDE's 13 keys per tool.
constexpr ToolKey kPbTool1[] = {
    {u"Command", u"Quorbelix.exe"}, {u"Arguments", kDebugStart}, {u"WorkingDir", u""},
    {u"MenuItemName", u"Quorbelix Debug Start"}, {u"Shortcut", u"0"}, {u"ConfigLine", u""},
    {u"Trigger", u"3"}, {u"Flags", u"1"}, {u"ReloadSource", u"0"}, {u"HideEditor", u"0"},
    {u"HideFromMenu", u"1"}, {u"SourceSpecific", u"0"}, {u"Deactivate", u"0"}};
constexpr ToolKey kPbTool2[] = {
    {u"Command", u"Quorbelix.exe"}, {u"Arguments", kDebugStop}, {u"WorkingDir", u""},
    {u"MenuItemName", u"Quorbelix Debug Stop"}, {u"Shortcut", u"0"}, {u"ConfigLine", u""},
    {u"Trigger", u"4"}, {u"Flags", u"0"}, {u"ReloadSource", u"0"}, {u"HideEditor", u"0"},
    {u"HideFromMenu", u"1"}, {u"SourceSpecific", u"0"}, {u"Deactivate", u"0"}};
constexpr ToolKey kPbTool3[] = {
    {u"Command", u"Quorbelix.exe"}, {u"Arguments", kCompileStart}, {u"WorkingDir", u""},
    {u"MenuItemName", u"Quorbelix Compile Start"}, {u"Shortcut", u"0"}, {u"ConfigLine", u""},
    {u"Trigger", u"6"}, {u"Flags", u"1"}, {u"ReloadSource", u"0"}, {u"HideEditor", u"0"},
    {u"HideFromMenu", u"1"}, {u"SourceSpecific", u"0"}, {u"Deactivate", u"0"}};
constexpr ToolKey kPbTool4[] = {
    {u"Command", u"Quorbelix.exe"}, {u"Arguments", kCompileStop}, {u"WorkingDir", u""},
    {u"MenuItemName", u"Quorbelix Compile Stop"}, {u"Shortcut", u"0"}, {u"ConfigLine", u""},
    {u"Trigger", u"7"}, {u"Flags", u"1"}, {u"ReloadSource", u"0"}, {u"HideEditor", u"0"},
    {u"HideFromMenu", u"1"}, {u"SourceSpecific", u"0"}, {u"Deactivate", u"0"}};
// Shortcut 131121 = 0x20031: the control flag 0x20000 plus the key code of "1".
constexpr ToolKey kPbTool5[] = {
    {u"Command", u"Quorbelix Lumenscopia.exe"}, {u"Arguments", u"\"%TempFile\""}, {u"WorkingDir", u""},
    {u"MenuItemName", u"Quorbelix Lumenscopia"}, {u"Shortcut", u"131121"}, {u"ConfigLine", u""},
    {u"Trigger", u"0"}, {u"Flags", u"0"}, {u"ReloadSource", u"0"}, {u"HideEditor", u"0"},
    {u"HideFromMenu", u"0"}, {u"SourceSpecific", u"0"}, {u"Deactivate", u"0"}};
constexpr ToolKey kPbTool6[] = {
    {u"Command", u"Quorbelix Lumenscopia.exe"}, {u"Arguments", u"AutoCompleteOnBackslash"},
    {u"WorkingDir", u""}, {u"MenuItemName", u"Quorbelix Lumenscopia AutoCompleteOnBackslash"},
    {u"Shortcut", u"0"}, {u"ConfigLine", u""}, {u"Trigger", u"1"}, {u"Flags", u"0"},
    {u"ReloadSource", u"0"}, {u"HideEditor", u"0"}, {u"HideFromMenu", u"1"},
    {u"SourceSpecific", u"0"}, {u"Deactivate", u"0"}};

constexpr ToolEntry kPbTools[] = {kPbTool1, kPbTool2, kPbTool3, kPbTool4, kPbTool5, kPbTool6};

// jaPBe's 13 keys per tool.
constexpr ToolKey kJaTool1[] = {
    {u"Command", u"Quorbelix.exe"}, {u"Arguments", kDebugStart}, {u"WorkingDir", u""},
    {u"MenuItemName", u"Quorbelix Debug Start"}, {u"Shortcut", u""}, {u"Flags", u"1"},
    {u"ReloadSource", u"0"}, {u"HideEditor", u"0"}, {u"IsPlugIn", u"0"}, {u"Menu", u"0"},
    {u"Language", u"0"}, {u"Hide", u"0"}, {u"Trigger", u"3"}};
constexpr ToolKey kJaTool2[] = {
    {u"Command", u"Quorbelix.exe"}, {u"Arguments", kDebugStop}, {u"WorkingDir", u""},
    {u"MenuItemName", u"Quorbelix Debug Stop"}, {u"Shortcut", u""}, {u"Flags", u"1"},
    {u"ReloadSource", u"0"}, {u"HideEditor", u"0"}, {u"IsPlugIn", u"0"}, {u"Menu", u"0"},
    {u"Language", u"0"}, {u"Hide", u"0"}, {u"Trigger", u"4"}};
constexpr ToolKey kJaTool3[] = {
    {u"Command", u"Quorbelix.exe"}, {u"Arguments", kCompileStart}, {u"WorkingDir", u""},
    {u"MenuItemName", u"Quorbelix Compile Start"}, {u"Shortcut", u""}, {u"Flags", u"1"},
    {u"ReloadSource", u"0"}, {u"HideEditor", u"0"}, {u"IsPlugIn", u"0"}, {u"Menu", u"0"},
    {u"Language", u"0"}, {u"Hide", u"0"}, {u"Trigger", u"5"}};
constexpr ToolKey kJaTool4[] = {
    {u"Command", u"Quorbelix.exe"}, {u"Arguments", kCompileStop}, {u"WorkingDir", u""},
    {u"MenuItemName", u"Quorbelix Compile Stop"}, {u"Shortcut", u""}, {u"Flags", u"1"},
    {u"ReloadSource", u"0"}, {u"HideEditor", u"0"}, {u"IsPlugIn", u"0"}, {u"Menu", u"0"},
    {u"Language", u"0"}, {u"Hide", u"0"}, {u"Trigger", u"6"}};
constexpr ToolKey kJaTool5[] = {
    {u"Command", u"Quorbelix Lumenscopia.exe"}, {u"Arguments", u"\"%TempFile\""}, {u"WorkingDir", u""},
    {u"MenuItemName", u"Quorbelix Lumenscopia"}, {u"Shortcut", u""}, {u"Flags", u"0"},
    {u"ReloadSource", u"0"}, {u"HideEditor", u"0"}, {u"IsPlugIn", u"0"}, {u"Menu", u"0"},
    {u"Language", u"0"}, {u"Hide", u"0"}, {u"Trigger", u"0"}};

constexpr ToolEntry kJaTools[] = {kJaTool1, kJaTool2, kJaTool3, kJaTool4, kJaTool5};

}  // namespace

std::span<const ToolEntry> PureBasicTools() { return kPbTools; }
std::span<const ToolEntry> JapbeTools() { return kJaTools; }

std::u16string_view MenuItemName(ToolEntry tool) {
  for (const ToolKey& k : tool)
    if (k.key == u"MenuItemName") return k.value;
  return {};
}

bool IsToolsetWord(std::u16string_view word, std::span<const std::u16string_view> words) {
  for (std::u16string_view w : words) {
    if (w.size() != word.size()) continue;
    size_t i = 0;
    while (i < w.size() && LowerChar(w[i]) == LowerChar(word[i])) ++i;
    if (i == w.size()) return true;
  }
  return false;
}

}  // namespace qblx
