/*
 * Rewrites an editor's tool menu file. The file is read and parsed into groups of keys. Groups
 * whose MenuItemName matches one of the toolset's tools for that editor are dropped, and when
 * installing fresh groups for those tools are appended. The Tool_ groups are then renumbered and
 * ToolCount is set. The result is serialized and the file is replaced only if its bytes would
 * change. A MenuVariant carries what differs between the editors: the first line written above
 * ToolsInfo, which tools belong, the first tool number, and the message for a file that cannot be
 * read.
 */
#include "installer/tool_menu_file.h"

#include <string>
#include <utility>
#include <vector>

#include "foundation/prefs_file.h"
#include "installer/installer_files.h"
#include "installer/toolset_tables.h"

namespace qblx {
namespace {

// One bracketed section with its keys. Comment lines, and keys before the first section, are not
// kept.
struct ToolGroup {
  Str name;
  std::vector<std::pair<Str, Str>> keys;  // all of them, in file order
};

struct MenuVariant {
  std::u16string_view firstLine;
  ToolEditor editor;
  int firstNumber;
  Str (*openMessage)(StrView file);

  // A tool is in an editor when its trigger there is non-empty, so jaPBe gets five of the six
  // tools.
  bool Has(const ToolsetTool& tool) const { return tool.InEditor(editor); }
};

Str CreateMessage(StrView file) { return u"Error! Couldn't create file:\"" + Str(file) + u"\""; }
Str OpenMessage(StrView file) { return u"Error! Couldn't open file: \"" + Str(file) + u"\""; }

constexpr std::u16string_view kPureBasicFirstLine = u";  PureBasic IDE ToolsMenu Configuration";

// PureBasic numbers tools from 0 and reports an unreadable file with the "create" wording; jaPBe
// numbers from 1 and uses the "open" wording.
MenuVariant VariantOf(ToolMenuVariant variant) {
  if (variant == ToolMenuVariant::Japbe)
    return MenuVariant{u"; jaPBe Tools/Plugin Menu Configuration", ToolEditor::Japbe, 1, OpenMessage};
  return MenuVariant{kPureBasicFirstLine, ToolEditor::PureBasic, 0, CreateMessage};
}

std::vector<ToolGroup> GroupsOf(const std::vector<PrefsItem>& items) {
  std::vector<ToolGroup> groups;
  for (const PrefsItem& item : items) {
    if (item.kind == PrefsItemKind::Group) groups.push_back(ToolGroup{item.name, {}});
    else if (item.kind == PrefsItemKind::Key && !groups.empty())
      groups.back().keys.emplace_back(item.name, item.value);
  }
  return groups;
}

// The match is exact and case-sensitive, so a user's tool whose name differs from ours only in
// letter case is kept.
bool IsToolsetTool(const ToolGroup& group, const MenuVariant& variant) {
  for (const auto& [key, value] : group.keys) {
    if (key != u"MenuItemName") continue;
    for (const ToolsetTool& tool : ToolsetTools())
      if (variant.Has(tool) && value == tool.menuItemName) return true;
  }
  return false;
}

// The text as the file was read: with a byte-order mark it is UTF-8;
// without one every character stands for one byte, so other tools' bytes
// come back unchanged whatever their encoding was.
void AppendText(std::string& out, StrView text, bool utf8) {
  if (utf8) {
    AppendUtf8(out, text);
    return;
  }
  for (char16_t c : text) {
    if (c < 0x100) out += char(c);
    else AppendUtf8(out, StrView(&c, 1));
  }
}

// Each group is written as two comment lines, its header and its keys, every line ending in CRLF.
// The ToolsInfo group's first comment line is the variant's first line. A byte-order mark is
// written only if the read file had one.
std::string Serialize(const std::vector<ToolGroup>& groups, const MenuVariant& variant, bool utf8) {
  std::string out = utf8 ? "\xEF\xBB\xBF" : "";
  const auto line = [&](StrView text) {
    AppendText(out, text, utf8);
    out += "\r\n";
  };
  for (const ToolGroup& group : groups) {
    line(SameName(group.name, u"ToolsInfo") ? variant.firstLine : u"; ");
    line(u"; ");
    line(u"[" + group.name + u"]");
    for (const auto& [key, value] : group.keys) line(key + u" = " + value);
  }
  return out;
}

bool UpdateMenu(Platform& platform, StrView file, const MenuVariant& variant, bool uninstall) {
  std::string before;
  const bool existed = platform.ReadWholeFile(file, before);
  // A file that is there but cannot be read is never replaced.
  if (!existed && platform.FileSize(file) != -1)
    return InstallerError(platform, variant.openMessage(file));

  // A missing file gives an empty `before`, so a new file is written without a mark.
  const bool utf8 = before.size() >= 3 && before.compare(0, 3, "\xEF\xBB\xBF") == 0;
  std::vector<ToolGroup> groups;
  if (existed) groups = GroupsOf(PrefsFile::Parse(before));
  else groups.push_back(ToolGroup{u"ToolsInfo", {{u"ToolCount", u"0"}}});

  const size_t count = groups.size();
  // `count` is taken before erasing so the code can tell whether anything of ours was removed.
  std::erase_if(groups, [&](const ToolGroup& g) { return IsToolsetTool(g, variant); });
  // Nothing of ours to take out: the file stays exactly as it is.
  if (uninstall && existed && groups.size() == count) return true;

  if (!uninstall) {
    for (const ToolsetTool& tool : ToolsetTools()) {
      if (!variant.Has(tool)) continue;
      // Placeholder name; the renumbering below replaces it.
      ToolGroup group{u"Tool_x", {}};
      for (const ToolKey& k : ToolKeys(tool, variant.editor, WindowsCommand(tool.program)))
        group.keys.emplace_back(Str(k.key), Str(k.value));
      groups.push_back(std::move(group));
    }
  }

  // Groups are renumbered in file order, so user tools keep their order and ours follow them. For
  // example, 2 user tools plus 6 of ours in PureBasic become Tool_0 to Tool_7, and ToolCount
  // becomes 8.
  int n = 0;
  for (ToolGroup& group : groups)
    if (StartsWithName(group.name, u"Tool_")) group.name = u"Tool_" + NumberText(variant.firstNumber + n++);
  for (ToolGroup& group : groups) {
    if (!SameName(group.name, u"ToolsInfo")) continue;
    // Only an existing ToolCount key is updated; none is added.
    for (auto& [key, value] : group.keys)
      if (key == u"ToolCount") value = NumberText(n);
  }

  const std::string after = Serialize(groups, variant, utf8);
  // Skipping an unchanged write means a repeated install leaves the file untouched.
  if (existed && after == before) return true;
  if (!platform.ReplaceFile(file, after)) {
    return InstallerError(platform, existed ? u"Error! Couldn't create file: \"" + Str(file) + u"\""
                                            : variant.openMessage(file));
  }
  return true;
}

}  // namespace

bool UpdateToolMenuFile(Platform& platform, StrView file, ToolMenuVariant variant, bool uninstall) {
  return UpdateMenu(platform, file, VariantOf(variant), uninstall);
}

}  // namespace qblx
