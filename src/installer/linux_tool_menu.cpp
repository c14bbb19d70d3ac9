#include "installer/linux_tool_menu.h"

#include <array>
#include <vector>

#include "installer/installer_files.h"
#include "installer/toolset_tables.h"

namespace qblx {
namespace {

using Items = std::vector<PrefsItem>;

// The class viewer's tool on Linux: on Ctrl+1 the IDE saves the source to a
// temporary copy, waits for the viewer and loads the copy back over the
// source, with the cursor where the viewer left it.
constexpr StrView kCtrl1 = u"131121";

std::array<ToolKey, 13> ViewerKeys(StrView viewer, StrView shortcut) {
  return {{{u"Command", viewer},
           {u"Arguments", u"\"%TEMPFILE\" %CURSOR"},
           {u"WorkingDir", u""},
           {u"MenuItemName", u"Quorbelix Lumenscopia"},
           {u"Shortcut", shortcut},
           {u"ConfigLine", u""},
           {u"Trigger", u"0"},
           {u"Flags", u"1"},
           {u"ReloadSource", u"2"},
           {u"HideEditor", u"0"},
           {u"HideFromMenu", u"0"},
           {u"SourceSpecific", u"0"},
           {u"Deactivate", u"0"}}};
}

bool IsEmptyComment(const PrefsItem& item) {
  return item.kind == PrefsItemKind::Comment && TrimBlanks(item.name).empty();
}

bool IsToolsetToolName(StrView name) {
  for (const ToolsetTool& tool : ToolsetTools())
    if (name == tool.menuItemName) return true;
  return false;
}

// The two empty comments the IDE writes above a group header at `header`.
size_t CommentsAbove(const Items& items, size_t header) {
  size_t n = 0;
  while (n < 2 && header > n && IsEmptyComment(items[header - 1 - n])) ++n;
  return n;
}

// The lines of the tool group whose header is at `header`: its comments
// above, the header, and its items up to the comments above the next group.
std::pair<size_t, size_t> ToolLines(const Items& items, size_t header) {
  size_t next = header + 1;
  while (next < items.size() && items[next].kind != PrefsItemKind::Group) ++next;
  const size_t end = next < items.size() ? next - CommentsAbove(items, next) : next;
  return {header - CommentsAbove(items, header), end};
}

bool IsToolsetGroup(const Items& items, size_t header) {
  for (size_t i = header + 1; i < items.size() && items[i].kind != PrefsItemKind::Group; ++i)
    if (items[i].kind == PrefsItemKind::Key && items[i].name == u"MenuItemName" && IsToolsetToolName(items[i].value))
      return true;
  return false;
}

// The menu name of a tool left in `items` that is switched on and has
// Ctrl+1 (an unnamed one by its group's name); empty when there is none.
Str ToolOnCtrl1(const Items& items) {
  for (size_t header = 0; header < items.size(); ++header) {
    if (items[header].kind != PrefsItemKind::Group || !StartsWithName(items[header].name, u"Tool_")) continue;
    Str name = items[header].name;
    bool onKey = false, off = false;
    for (size_t i = header + 1; i < items.size() && items[i].kind != PrefsItemKind::Group; ++i) {
      if (items[i].kind != PrefsItemKind::Key) continue;
      if (SameName(items[i].name, u"Shortcut")) onKey = TrimBlanksView(items[i].value) == kCtrl1;
      if (SameName(items[i].name, u"Deactivate")) off = TrimBlanksView(items[i].value) == u"1";
      if (SameName(items[i].name, u"MenuItemName") && !TrimBlanksView(items[i].value).empty())
        name = Str(TrimBlanksView(items[i].value));
    }
    if (onKey && !off) return name;
  }
  return Str();
}

void AddTool(PrefsFile& file, const auto& keys) {
  file.Insert(file.Items().size(), PrefsItem{PrefsItemKind::Comment, {}, {}});
  file.Insert(file.Items().size(), PrefsItem{PrefsItemKind::Comment, {}, {}});
  file.Insert(file.Items().size(), PrefsItem{PrefsItemKind::Group, u"Tool_x", {}});
  for (const ToolKey& k : keys) file.Insert(file.Items().size(), PrefsItem{PrefsItemKind::Key, Str(k.key), Str(k.value)});
}

}  // namespace

PrefsFile NewLinuxToolMenu(Platform& platform, StrView path) {
  PrefsFile file = PrefsFile::CreateKept(platform, path, true, "\n");
  file.Insert(0, PrefsItem{PrefsItemKind::Group, u"ToolsInfo", {}});
  file.Insert(1, PrefsItem{PrefsItemKind::Key, u"ToolCount", u"0"});
  return file;
}

bool IsNewLinuxToolMenu(const PrefsFile& file) {
  return file.Serialize() == "\xEF\xBB\xBF[ToolsInfo]\nToolCount = 0\n";
}

bool EditLinuxToolMenu(PrefsFile& file, const LinuxToolPrograms& programs, bool uninstall,
                       Str* shortcutOwner) {
  bool removed = false;
  for (size_t i = file.Items().size(); i-- > 0;) {
    if (file.Items()[i].kind != PrefsItemKind::Group || !IsToolsetGroup(file.Items(), i)) continue;
    const auto [begin, end] = ToolLines(file.Items(), i);
    file.Erase(begin, end);
    removed = true;
    i = begin;
  }
  if (!uninstall) {
    for (const ToolsetTool& tool : ToolsetTools())
      if (tool.program == ToolProgram::Preprocessor)
        AddTool(file, ToolKeys(tool, ToolEditor::PureBasic, programs.preprocessor));
    // A user's tool keeps its key; the viewer then waits for one of its own.
    const Str owner = ToolOnCtrl1(file.Items());
    if (shortcutOwner) *shortcutOwner = owner;
    AddTool(file, ViewerKeys(programs.viewer, owner.empty() ? kCtrl1 : StrView(u"0")));
  }

  // Tool groups keep the letters of their name; only a number that changes
  // is written.
  int64_t n = 0;
  for (size_t i = 0; i < file.Items().size(); ++i) {
    const PrefsItem& item = file.Items()[i];
    if (item.kind != PrefsItemKind::Group || !StartsWithName(item.name, u"Tool_")) continue;
    const Str number = NumberText(n++);
    if (StrView(item.name).substr(5) != number) file.Rename(i, item.name.substr(0, 5) + number);
  }
  bool inInfo = false;
  for (size_t i = 0; i < file.Items().size(); ++i) {
    const PrefsItem& item = file.Items()[i];
    if (item.kind == PrefsItemKind::Group) inInfo = SameName(item.name, u"ToolsInfo");
    else if (inInfo && item.kind == PrefsItemKind::Key && item.name == u"ToolCount") file.SetValue(i, NumberText(n));
  }
  return removed;
}

}  // namespace qblx
