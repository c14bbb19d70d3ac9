#include "installer/pb_prefs_groups.h"

// Each group's keys are collected, the toolset's entries taken out (and
// added again when installing), renumbered, counted and written back as the
// group's keys at the end of the file.
#include <algorithm>
#include <optional>
#include <vector>

#include "foundation/prefs_file.h"
#include "installer/installer_files.h"
#include "language/keyword_tables.h"

namespace qblx {
namespace {

struct Entry {
  Str key;
  Str value;
};
using Entries = std::vector<Entry>;

Entries Collect(const PrefsFile& file, StrView group) {
  Entries entries;
  bool inside = false;
  for (const PrefsItem& item : file.Items()) {
    if (item.kind == PrefsItemKind::Group) inside = SameName(item.name, group);
    else if (inside && item.kind == PrefsItemKind::Key) entries.push_back(Entry{item.name, item.value});
  }
  return entries;
}

// Takes out the first group of the name and writes the entries as keys of
// the group of that name: a second one that the file still holds, or a new
// one at the end.
void ReplaceGroup(PrefsFile& file, StrView group, const Entries& entries) {
  file.RemoveGroup(group);
  file.SelectGroup(group);
  for (const Entry& e : entries) file.WriteKey(e.key, e.value);
}

// Sets the first entry of that key; a missing count key is not created.
void SetCount(Entries& entries, StrView key, int64_t count) {
  for (Entry& e : entries) {
    if (SameName(e.key, key)) {
      e.value = NumberText(count);
      return;
    }
  }
}

// Gives every entry whose key begins with `prefix` the key prefix + 1, 2, ...
// in list order; returns how many there are.
int NumberKeys(Entries& entries, StrView prefix) {
  int n = 0;
  for (Entry& e : entries)
    if (StartsWithName(e.key, prefix)) e.key = Str(prefix) + NumberText(++n);
  return n;
}

size_t RemoveIf(Entries& entries, const auto& predicate) {
  return size_t(std::erase_if(entries, predicate));
}

// Each edit returns false when, uninstalling, it found nothing of ours: the
// group then stays exactly where and as it is.
bool EditCustomKeywords(PrefsFile& file, bool uninstall) {
  Entries entries = Collect(file, u"CustomKeywords");
  const auto isWordKey = [](const Entry& e) { return StartsWithName(e.key, u"W"); };
  const size_t removed = RemoveIf(entries, [&](const Entry& e) {
    return isWordKey(e) && IsToolsetWord(e.value, kToolsetKeywords);
  });
  if (uninstall && removed == 0) return false;
  if (!uninstall)
    for (std::u16string_view word : kToolsetKeywords) entries.push_back(Entry{u"Wx", Str(word)});
  SetCount(entries, u"Count", NumberKeys(entries, u"W"));
  ReplaceGroup(file, u"CustomKeywords", entries);
  return true;
}

bool EditFolding(PrefsFile& file, bool uninstall) {
  Entries entries = Collect(file, u"Folding");
  const auto isStart = [](const Entry& e) { return StartsWithName(e.key, u"Start_"); };
  const auto isEnd = [](const Entry& e) { return StartsWithName(e.key, u"End_"); };
  const size_t removed = RemoveIf(entries, [&](const Entry& e) {
    return (isStart(e) || isEnd(e)) && IsToolsetWord(e.value, kBlockKeywords);
  });
  if (uninstall && removed == 0) return false;
  if (!uninstall) {
    for (size_t i = 0; i + 1 < kBlockKeywords.size(); i += 2) {
      entries.push_back(Entry{u"Start_x", Str(kBlockKeywords[i])});
      entries.push_back(Entry{u"End_x", Str(kBlockKeywords[i + 1])});
    }
  }
  SetCount(entries, u"StartWords", NumberKeys(entries, u"Start_"));
  SetCount(entries, u"EndWords", NumberKeys(entries, u"End_"));
  // The IDE's own order: every other key first, the End_ keys last.
  std::stable_partition(entries.begin(), entries.end(), [&](const Entry& e) { return !isEnd(e); });
  ReplaceGroup(file, u"Folding", entries);
  return true;
}

bool EditIndentation(PrefsFile& file, bool uninstall) {
  Entries entries = Collect(file, u"Indentation");
  const auto isKeyword = [](const Entry& e) { return StartsWithName(e.key, u"Keyword_"); };
  const auto isBefore = [](const Entry& e) { return StartsWithName(e.key, u"Before_"); };
  const auto isAfter = [](const Entry& e) { return StartsWithName(e.key, u"After_"); };
  size_t removed = 0;
  for (size_t i = 0; i < entries.size();) {
    if (!isKeyword(entries[i]) || !IsToolsetWord(entries[i].value, kBlockKeywords)) {
      ++i;
      continue;
    }
    // A toolset word with the Before_ and After_ keys that follow it; a key
    // of any other kind behind it is the user's and stays.
    size_t end = i + 1;
    while (end < entries.size() && end < i + 3 && (isBefore(entries[end]) || isAfter(entries[end])))
      ++end;
    entries.erase(entries.begin() + ptrdiff_t(i), entries.begin() + ptrdiff_t(end));
    ++removed;
  }
  if (uninstall && removed == 0) return false;
  if (!uninstall) {
    for (const IndentationStep& step : kToolsetIndentation) {
      entries.push_back(Entry{u"Keyword_x", Str(step.word)});
      entries.push_back(Entry{u"Before_x", NumberText(step.before)});
      entries.push_back(Entry{u"After_x", NumberText(step.after)});
    }
  }
  int64_t n = -1;
  for (Entry& e : entries) {
    if (isKeyword(e)) e.key = u"Keyword_" + NumberText(++n);
    if (isBefore(e)) e.key = u"Before_" + NumberText(n);
    if (isAfter(e)) e.key = u"After_" + NumberText(n);
  }
  SetCount(entries, u"NbKeywords", n + 1);
  ReplaceGroup(file, u"Indentation", entries);
  return true;
}

bool EditToolbar(PrefsFile& file, StrView pbFolder, bool uninstall) {
  Entries entries = Collect(file, u"ToolbarNew");
  constexpr StrView kAction = u"Tool:Quorbelix Lumenscopia";
  size_t removed = 0;
  const auto ours = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) {
    return StartsWithName(e.key, u"Action_") && SameName(e.value, kAction);
  });
  // Only one button of ours is taken out per run, found by its action.
  if (ours != entries.end()) {
    const Str number = ours->key.substr(7);
    removed = RemoveIf(entries, [&](const Entry& e) {
      return SameName(e.key, u"Action_" + number) || SameName(e.key, u"Icon_" + number);
    });
  }
  if (uninstall && removed == 0) return false;
  if (!uninstall) {
    entries.push_back(Entry{u"Icon_x", u"External:" + Str(pbFolder) + u"Quorbelix Lumenscopia.ico"});
    entries.push_back(Entry{u"Action_x", Str(kAction)});
  }
  int n = 0;
  for (Entry& e : entries) {
    if (StartsWithName(e.key, u"Icon_")) e.key = u"Icon_" + NumberText(++n);
    if (StartsWithName(e.key, u"Action_")) e.key = u"Action_" + NumberText(n);
  }
  SetCount(entries, u"ItemCount", n);
  ReplaceGroup(file, u"ToolbarNew", entries);
  return true;
}

}  // namespace

bool UpdatePureBasicPrefs(Platform& platform, StrView file, StrView pbFolder, bool uninstall) {
  std::optional<PrefsFile> prefs = PrefsFile::Open(platform, file);
  if (!prefs) return InstallerError(platform, u"Error! Couldn't open file: \"" + Str(file) + u"\"");
  const std::string before = prefs->Serialize();
  EditCustomKeywords(*prefs, uninstall);
  EditFolding(*prefs, uninstall);
  EditIndentation(*prefs, uninstall);
  EditToolbar(*prefs, pbFolder, uninstall);
  // A file whose groups come out as they were is not touched at all.
  if (prefs->Serialize() == before) return true;
  if (!prefs->Close()) return InstallerError(platform, u"Error! Couldn't write file: \"" + Str(file) + u"\"");
  return true;
}

}  // namespace qblx
