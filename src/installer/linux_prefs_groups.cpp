#include "installer/linux_prefs_groups.h"

#include <functional>
#include <vector>

#include "installer/installer_files.h"
#include "language/keyword_tables.h"

namespace qblx {
namespace {

constexpr size_t kNone = size_t(-1);

using KeyTest = std::function<bool(const PrefsItem&)>;

KeyTest Prefixed(StrView prefix) {
  return [prefix](const PrefsItem& item) { return StartsWithName(item.name, prefix); };
}

// The indexes of the keys of every group of that name, in file order.
std::vector<size_t> GroupKeys(const PrefsFile& file, StrView group) {
  std::vector<size_t> keys;
  bool inside = false;
  const std::vector<PrefsItem>& items = file.Items();
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].kind == PrefsItemKind::Group) inside = SameName(items[i].name, group);
    else if (inside && items[i].kind == PrefsItemKind::Key) keys.push_back(i);
  }
  return keys;
}

size_t FirstHeader(const PrefsFile& file, StrView group) {
  const std::vector<PrefsItem>& items = file.Items();
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].kind == PrefsItemKind::Group && SameName(items[i].name, group)) return i;
  return kNone;
}

// Where a count key stands among the keys it counts, as the IDE writes
// them: `Count` and `NbKeywords` before the words, `StartWords` and
// `EndWords` after them.
enum class CountPlace { kBefore, kAfter };

// Where keys of one kind are added: after the last key of that kind, else
// beside the count key (after `Count`, before `StartWords`), else after the
// group's last key, else right below its header; kNone when the file has
// no such group.
size_t AddingPlace(const PrefsFile& file, StrView group, const KeyTest& kind, StrView countKey,
                   CountPlace place) {
  const std::vector<size_t> keys = GroupKeys(file, group);
  const std::vector<PrefsItem>& items = file.Items();
  for (auto it = keys.rbegin(); it != keys.rend(); ++it)
    if (kind(items[*it])) return *it + 1;
  for (size_t i : keys)
    if (SameName(items[i].name, countKey)) return place == CountPlace::kBefore ? i + 1 : i;
  if (!keys.empty()) return keys.back() + 1;
  const size_t header = FirstHeader(file, group);
  return header == kNone ? kNone : header + 1;
}

struct NewKey {
  Str name;
  Str value;
};

void AddKeys(PrefsFile& file, StrView group, const KeyTest& kind, StrView countKey, CountPlace place,
             const std::vector<NewKey>& keys) {
  size_t at = AddingPlace(file, group, kind, countKey, place);
  if (at == kNone) {
    at = file.Items().size();
    file.Insert(at++, PrefsItem{PrefsItemKind::Group, Str(group), {}});
  }
  for (const NewKey& key : keys) file.Insert(at++, PrefsItem{PrefsItemKind::Key, key.name, key.value});
}

// Takes out the keys at `indexes` (ascending); a group they leave without
// any line is taken out too, as it was the installer's own.
void RemoveKeys(PrefsFile& file, const std::vector<size_t>& indexes) {
  for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
    const size_t i = *it;
    file.Erase(i, i + 1);
    const std::vector<PrefsItem>& items = file.Items();
    const bool emptied = i > 0 && items[i - 1].kind == PrefsItemKind::Group &&
                         (i == items.size() || items[i].kind == PrefsItemKind::Group);
    if (emptied) file.Erase(i - 1, i);
  }
}

// Gives a key the number `n` behind its first `prefixLength` letters, which
// it keeps; a key whose number stays is not touched.
void Number(PrefsFile& file, size_t i, size_t prefixLength, int64_t n) {
  const Str& name = file.Items()[i].name;
  const Str number = NumberText(n);
  if (StrView(name).substr(prefixLength) != number) file.Rename(i, name.substr(0, prefixLength) + number);
}

// Sets the first key of that name. A missing count key is created only in a
// group the installation creates (`create`), beside the keys of `kind`; in
// a group of the user's its absence is theirs to keep.
void SetCount(PrefsFile& file, StrView group, StrView countKey, int64_t count, bool create,
              const KeyTest& kind, CountPlace place) {
  const std::vector<size_t> keys = GroupKeys(file, group);
  for (size_t i : keys) {
    if (!SameName(file.Items()[i].name, countKey)) continue;
    file.SetValue(i, NumberText(count));
    return;
  }
  if (!create || keys.empty()) return;
  size_t at = kNone;
  for (size_t i : keys) {
    if (!kind(file.Items()[i])) continue;
    if (place == CountPlace::kBefore) {
      at = i;
      break;
    }
    at = i + 1;
  }
  if (at == kNone) at = keys.back() + 1;
  file.Insert(at, PrefsItem{PrefsItemKind::Key, Str(countKey), NumberText(count)});
}

bool IsCountKey(const PrefsItem& item) {
  for (StrView count : {u"Count", u"StartWords", u"EndWords", u"NbKeywords"})
    if (SameName(item.name, count)) return true;
  return false;
}

// After an uninstallation: a group left with nothing but count keys of 0
// and no line of the user's was the installation's own, and goes.
void RemoveEmptiedGroup(PrefsFile& file, StrView group) {
  const size_t header = FirstHeader(file, group);
  if (header == kNone) return;
  const std::vector<PrefsItem>& items = file.Items();
  size_t end = header + 1;
  for (; end < items.size() && items[end].kind != PrefsItemKind::Group; ++end) {
    const PrefsItem& item = items[end];
    if (item.kind != PrefsItemKind::Key || !IsCountKey(item) || TrimBlanksView(item.value) != u"0")
      return;
  }
  if (end > header + 1) file.Erase(header, end);
}

bool IsBlockWord(const PrefsItem& item) { return IsToolsetWord(item.value, kBlockKeywords); }

void EditCustomKeywords(PrefsFile& file, bool uninstall) {
  constexpr StrView kGroup = u"CustomKeywords";
  const KeyTest isWord = Prefixed(u"W");
  std::vector<size_t> ours;
  for (size_t i : GroupKeys(file, kGroup))
    if (isWord(file.Items()[i]) && IsToolsetWord(file.Items()[i].value, kToolsetKeywords)) ours.push_back(i);
  if (uninstall && ours.empty()) return;
  const bool newGroup = !uninstall && FirstHeader(file, kGroup) == kNone;
  RemoveKeys(file, ours);
  if (!uninstall) {
    std::vector<NewKey> keys;
    for (std::u16string_view word : kToolsetKeywords) keys.push_back(NewKey{u"Wx", Str(word)});
    AddKeys(file, kGroup, isWord, u"Count", CountPlace::kBefore, keys);
  }
  int64_t n = 0;
  for (size_t i : GroupKeys(file, kGroup))
    if (isWord(file.Items()[i])) Number(file, i, 1, ++n);
  SetCount(file, kGroup, u"Count", n, newGroup, isWord, CountPlace::kBefore);
  if (uninstall) RemoveEmptiedGroup(file, kGroup);
}

void EditFolding(PrefsFile& file, bool uninstall) {
  constexpr StrView kGroup = u"Folding";
  const KeyTest isStart = Prefixed(u"Start_");
  const KeyTest isEnd = Prefixed(u"End_");
  std::vector<size_t> ours;
  for (size_t i : GroupKeys(file, kGroup)) {
    const PrefsItem& item = file.Items()[i];
    if ((isStart(item) || isEnd(item)) && IsBlockWord(item)) ours.push_back(i);
  }
  if (uninstall && ours.empty()) return;
  const bool newGroup = !uninstall && FirstHeader(file, kGroup) == kNone;
  RemoveKeys(file, ours);
  if (!uninstall) {
    std::vector<NewKey> starts, ends;
    for (size_t i = 0; i + 1 < kBlockKeywords.size(); i += 2) {
      starts.push_back(NewKey{u"Start_x", Str(kBlockKeywords[i])});
      ends.push_back(NewKey{u"End_x", Str(kBlockKeywords[i + 1])});
    }
    AddKeys(file, kGroup, isStart, u"StartWords", CountPlace::kAfter, starts);
    AddKeys(file, kGroup, isEnd, u"EndWords", CountPlace::kAfter, ends);
  }
  int64_t starts = 0, ends = 0;
  for (size_t i : GroupKeys(file, kGroup)) {
    if (isStart(file.Items()[i])) Number(file, i, 6, ++starts);
    else if (isEnd(file.Items()[i])) Number(file, i, 4, ++ends);
  }
  SetCount(file, kGroup, u"StartWords", starts, newGroup, isStart, CountPlace::kAfter);
  SetCount(file, kGroup, u"EndWords", ends, newGroup, isEnd, CountPlace::kAfter);
  if (uninstall) RemoveEmptiedGroup(file, kGroup);
}

void EditIndentation(PrefsFile& file, bool uninstall) {
  constexpr StrView kGroup = u"Indentation";
  const KeyTest isKeyword = Prefixed(u"Keyword_");
  const KeyTest isBefore = Prefixed(u"Before_");
  const KeyTest isAfter = Prefixed(u"After_");
  // A toolset word with the Before_ and After_ keys right below it.
  std::vector<size_t> ours;
  const std::vector<size_t> keys = GroupKeys(file, kGroup);
  for (size_t k = 0; k < keys.size(); ++k) {
    const PrefsItem& item = file.Items()[keys[k]];
    if (!isKeyword(item) || !IsBlockWord(item)) continue;
    ours.push_back(keys[k]);
    for (size_t j = k + 1; j < keys.size() && j < k + 3; ++j) {
      const PrefsItem& next = file.Items()[keys[j]];
      if (!isBefore(next) && !isAfter(next)) break;
      ours.push_back(keys[j]);
      k = j;
    }
  }
  if (uninstall && ours.empty()) return;
  const bool newGroup = !uninstall && FirstHeader(file, kGroup) == kNone;
  RemoveKeys(file, ours);
  if (!uninstall) {
    std::vector<NewKey> added;
    for (const IndentationStep& step : kToolsetIndentation) {
      added.push_back(NewKey{u"Keyword_x", Str(step.word)});
      added.push_back(NewKey{u"Before_x", NumberText(step.before)});
      added.push_back(NewKey{u"After_x", NumberText(step.after)});
    }
    const KeyTest isTriple = [&](const PrefsItem& item) { return isKeyword(item) || isBefore(item) || isAfter(item); };
    AddKeys(file, kGroup, isTriple, u"NbKeywords", CountPlace::kBefore, added);
  }
  int64_t n = -1;
  for (size_t i : GroupKeys(file, kGroup)) {
    const PrefsItem& item = file.Items()[i];
    if (isKeyword(item)) Number(file, i, 8, ++n);
    else if (isBefore(item)) Number(file, i, 7, n);
    else if (isAfter(item)) Number(file, i, 6, n);
  }
  SetCount(file, kGroup, u"NbKeywords", n + 1, newGroup, isKeyword, CountPlace::kBefore);
  if (uninstall) RemoveEmptiedGroup(file, kGroup);
}

}  // namespace

bool EditLanguageGroupsInPlace(PrefsFile& file, bool uninstall) {
  const std::string before = file.Serialize();
  EditCustomKeywords(file, uninstall);
  EditFolding(file, uninstall);
  EditIndentation(file, uninstall);
  return file.Serialize() != before;
}

}  // namespace qblx
