#include "foundation/prefs_file.h"

#include "platform/platform.h"

namespace qblx {
namespace {

constexpr size_t kNone = size_t(-1);

bool SameName(StrView a, StrView b) {
  if (a.size() != b.size()) return false;
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

StrView TrimRight(StrView s) {
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

StrView TrimLeft(StrView s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

PrefsItem ParseLine(StrView line) {
  if (line.front() == u';') {
    line.remove_prefix(1);
    if (!line.empty() && line.front() == u' ') line.remove_prefix(1);
    return PrefsItem{PrefsItemKind::Comment, Str(line), {}};
  }
  if (line.front() == u'[') {
    line.remove_prefix(1);
    return PrefsItem{PrefsItemKind::Group, Str(line.substr(0, line.find(u']'))), {}};
  }
  const size_t equals = line.find(u'=');
  // Neither group, comment nor key: kept as written so rewriting the file
  // loses nothing, and never taken for a key.
  if (equals == StrView::npos) return PrefsItem{PrefsItemKind::Text, Str(line), {}};
  return PrefsItem{PrefsItemKind::Key, Str(TrimRight(line.substr(0, equals))),
                   Str(TrimRight(TrimLeft(line.substr(equals + 1))))};
}

}  // namespace

std::vector<PrefsItem> PrefsFile::Parse(std::string_view bytes) {
  Str text;
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    text = FromUtf8(bytes.substr(3));
  } else {
    text.reserve(bytes.size());
    for (char b : bytes) text += char16_t(uint8_t(b));
  }
  std::vector<PrefsItem> items;
  const StrView all(text);
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find_first_of(u"\r\n", start);
    if (end == StrView::npos) end = all.size();
    const StrView line = TrimLeft(all.substr(start, end - start));
    if (!line.empty()) items.push_back(ParseLine(line));
    start = end;
    if (start < all.size() && all[start] == u'\r') ++start;
    if (start < all.size() && all[start] == u'\n') ++start;
  }
  return items;
}

std::optional<PrefsFile> PrefsFile::Open(Platform& platform, StrView path) {
  std::string bytes;
  if (!platform.ReadWholeFile(path, bytes)) return std::nullopt;
  PrefsFile file(platform, path);
  file.items_ = Parse(bytes);
  return file;
}

PrefsFile PrefsFile::Create(Platform& platform, StrView path) {
  PrefsFile file(platform, path);
  file.changed_ = true;
  return file;
}

PrefsFile::Range PrefsFile::GroupRange(const std::optional<Str>& group) const {
  size_t begin = group ? kNone : 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].kind != PrefsItemKind::Group) continue;
    if (begin != kNone) return Range{begin, i};
    if (SameName(items_[i].name, *group)) begin = i + 1;
  }
  return Range{begin, items_.size()};
}

size_t PrefsFile::FindKey(Range range, StrView name) const {
  if (range.begin == kNone) return kNone;
  for (size_t i = range.begin; i < range.end; ++i)
    if (items_[i].kind == PrefsItemKind::Key && SameName(items_[i].name, name)) return i;
  return kNone;
}

bool PrefsFile::SelectGroup(StrView name) {
  group_ = Str(name);
  return GroupRange(group_).begin != kNone;
}

void PrefsFile::SelectNoGroup() { group_.reset(); }

Str PrefsFile::ReadKey(StrView name, StrView fallback) const {
  const size_t i = FindKey(GroupRange(group_), name);
  return i == kNone ? Str(fallback) : items_[i].value;
}

void PrefsFile::WriteKey(StrView name, StrView value) {
  const Range range = GroupRange(group_);
  const size_t i = FindKey(range, name);
  if (i != kNone) {
    if (items_[i].value == value) return;
    items_[i].value = Str(value);
  } else if (range.begin != kNone) {
    items_.insert(items_.begin() + ptrdiff_t(range.end),
                  PrefsItem{PrefsItemKind::Key, Str(name), Str(value)});
  } else {
    items_.push_back(PrefsItem{PrefsItemKind::Group, *group_, {}});
    items_.push_back(PrefsItem{PrefsItemKind::Key, Str(name), Str(value)});
  }
  changed_ = true;
}

void PrefsFile::AddComment(StrView text) {
  items_.push_back(PrefsItem{PrefsItemKind::Comment, Str(text), {}});
  changed_ = true;
}

bool PrefsFile::RemoveGroup(StrView name) {
  const Range range = GroupRange(Str(name));
  if (range.begin == kNone) return false;
  items_.erase(items_.begin() + ptrdiff_t(range.begin - 1), items_.begin() + ptrdiff_t(range.end));
  changed_ = true;
  return true;
}

std::vector<Str> PrefsFile::Groups() const {
  std::vector<Str> names;
  for (const PrefsItem& item : items_)
    if (item.kind == PrefsItemKind::Group) names.push_back(item.name);
  return names;
}

std::vector<Str> PrefsFile::Keys(StrView group) const {
  std::vector<Str> names;
  const Range range = GroupRange(Str(group));
  if (range.begin == kNone) return names;
  for (size_t i = range.begin; i < range.end; ++i)
    if (items_[i].kind == PrefsItemKind::Key) names.push_back(items_[i].name);
  return names;
}

std::string PrefsFile::Serialize() const {
  std::string out = "\xEF\xBB\xBF\r\n";
  for (const PrefsItem& item : items_) {
    switch (item.kind) {
      case PrefsItemKind::Group:
        out += '[';
        AppendUtf8(out, item.name);
        out += ']';
        break;
      case PrefsItemKind::Comment:
        out += "; ";
        AppendUtf8(out, item.name);
        break;
      case PrefsItemKind::Key:
        AppendUtf8(out, item.name);
        out += " = ";
        AppendUtf8(out, item.value);
        break;
      case PrefsItemKind::Text: AppendUtf8(out, item.name); break;
    }
    out += "\r\n";
  }
  return out;
}

bool PrefsFile::Close() {
  if (!changed_) return true;
  if (!platform_->ReplaceFile(path_, Serialize())) return false;
  changed_ = false;
  return true;
}

}  // namespace qblx
