/*
 * Parses settings bytes into an ordered list of PrefsItem and writes them back. Reading splits
 * lines on CR, LF or CR LF and decodes them as UTF-8 after the mark, or one character per byte
 * otherwise. Each left-trimmed line is then classified, and the kept form also stores each line's
 * raw bytes and end. Lookups go through GroupRange, which gives the item span of the selected
 * group, and FindKey inside that span. Every edit sets changed_, which Close checks before it
 * writes Serialize's output; kept-form edits splice only the edited span of the stored line,
 * located again by KeySpansOf.
 */
#include "foundation/prefs_file.h"

#include <string_view>

#include "platform/platform.h"

namespace qblx {
namespace {

// Marks a group or key that was not found, both as a Range begin and as an item index.
constexpr size_t kNone = size_t(-1);

// Lower-cases only ASCII A to Z, so "Editor" matches "eDITOR" while other characters must be
// equal; names of different lengths never match.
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

// Expects a non-empty, left-trimmed line, and ParseItems passes only such lines; the first
// character picks the kind.
PrefsItem ParseLine(StrView line) {
  if (line.front() == u';') {
    line.remove_prefix(1);
    // Drops at most one space after the semicolon, so "  ;  two blanks" keeps " two blanks".
    if (!line.empty() && line.front() == u' ') line.remove_prefix(1);
    return PrefsItem{PrefsItemKind::Comment, Str(line), {}};
  }
  if (line.front() == u'[') {
    line.remove_prefix(1);
    // The name runs to the first "]", or to the end when there is none: "[A]B]" gives A and
    // "[Open" gives Open.
    return PrefsItem{PrefsItemKind::Group, Str(line.substr(0, line.find(u']'))), {}};
  }
  const size_t equals = line.find(u'=');
  // Neither group, comment nor key: kept as written so rewriting the file
  // loses nothing, and never taken for a key.
  if (equals == StrView::npos) return PrefsItem{PrefsItemKind::Text, Str(line), {}};
  // Splits at the first "=", so "K = a = b" gives name K and value "a = b"; the name is
  // right-trimmed and the value trimmed on both sides, by spaces and tabs only.
  return PrefsItem{PrefsItemKind::Key, Str(TrimRight(line.substr(0, equals))),
                   Str(TrimRight(TrimLeft(line.substr(equals + 1))))};
}

constexpr std::string_view kMark = "\xEF\xBB\xBF";

// Calls `line(bytes, end)` for each line of `bytes` (after the mark), its
// end as written.
template <typename OnLine>
void SplitLines(std::string_view bytes, OnLine line) {
  size_t start = 0;
  while (start < bytes.size()) {
    size_t stop = bytes.find_first_of("\r\n", start);
    if (stop == std::string_view::npos) stop = bytes.size();
    size_t next = stop;
    // CR then LF counts as one end, while LF then CR is two ends, the CR ending the next, empty
    // line.
    if (next < bytes.size() && bytes[next] == '\r') ++next;
    if (next < bytes.size() && bytes[next] == '\n') ++next;
    // A last line without an end gets an empty end; empty input calls nothing.
    line(bytes.substr(start, stop - start), bytes.substr(stop, next - stop));
    start = next;
  }
}

bool HasMark(std::string_view bytes) { return bytes.size() >= 3 && bytes.substr(0, 3) == kMark; }

Str DecodeLine(std::string_view line, bool utf8) {
  // Without the mark each byte becomes the character of the same value, so any byte sequence
  // decodes.
  if (utf8) return FromUtf8(line);
  Str text;
  text.reserve(line.size());
  for (char b : line) text += char16_t(uint8_t(b));
  return text;
}

// The items of `bytes`; the kept form also gives blank lines and every
// line's bytes.
std::vector<PrefsItem> ParseItems(std::string_view bytes, PrefsForm form) {
  // The mark is checked on the raw bytes before splitting; two of its three bytes alone are no
  // mark and decode byte by byte.
  const bool utf8 = HasMark(bytes);
  if (utf8) bytes.remove_prefix(3);
  std::vector<PrefsItem> items;
  SplitLines(bytes, [&](std::string_view raw, std::string_view end) {
    const Str text = DecodeLine(raw, utf8);
    const StrView line = TrimLeft(text);
    // The fixed form drops blank lines and keeps no bytes, so Serialize spells every line anew.
    if (form == PrefsForm::Fixed) {
      if (!line.empty()) items.push_back(ParseLine(line));
      return;
    }
    PrefsItem item = line.empty() ? PrefsItem{PrefsItemKind::Blank, {}, {}} : ParseLine(line);
    // The raw bytes, not the decoded text, are kept, so the kept form writes back exactly what it
    // read in either encoding.
    item.line = std::string(raw);
    item.end = std::string(end);
    items.push_back(std::move(item));
  });
  return items;
}

// A line as the fixed form spells it (in the kept form, a line an edit added).
std::string FixedLine(const PrefsItem& item) {
  std::string out;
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
    case PrefsItemKind::Blank: break;
  }
  return out;
}

bool IsBlankByte(char c) { return c == ' ' || c == '\t'; }

// Where a key line's name and value stand: [nameBegin, nameEnd) and
// [valueBegin, valueEnd), as ParseLine trims them.
struct KeySpans {
  size_t nameBegin, nameEnd, valueBegin, valueEnd;
};
// Works on the UTF-8 bytes of a kept Key line, which holds an "=" after its leading blanks. For "
// Count=1  " the name is [2, 7) and the value [8, 9), so splicing "22" there keeps the spaces
// around it.
KeySpans KeySpansOf(std::string_view line) {
  KeySpans s{};
  while (s.nameBegin < line.size() && IsBlankByte(line[s.nameBegin])) ++s.nameBegin;
  const size_t equals = line.find('=', s.nameBegin);
  s.nameEnd = equals;
  while (s.nameEnd > s.nameBegin && IsBlankByte(line[s.nameEnd - 1])) --s.nameEnd;
  s.valueBegin = equals + 1;
  while (s.valueBegin < line.size() && IsBlankByte(line[s.valueBegin])) ++s.valueBegin;
  s.valueEnd = line.size();
  while (s.valueEnd > s.valueBegin && IsBlankByte(line[s.valueEnd - 1])) --s.valueEnd;
  return s;
}

// Encodes the text as UTF-8 and replaces bytes [begin, end) of the line, leaving the rest as it
// was.
void Splice(std::string& line, size_t begin, size_t end, StrView text) {
  std::string bytes;
  AppendUtf8(bytes, text);
  line.replace(begin, end - begin, bytes);
}

}  // namespace

std::vector<PrefsItem> PrefsFile::Parse(std::string_view bytes) { return ParseItems(bytes, PrefsForm::Fixed); }

std::optional<PrefsFile> PrefsFile::Open(Platform& platform, StrView path, PrefsForm form) {
  std::string bytes;
  // A read failure gives nothing, not an empty file.
  if (!platform.ReadWholeFile(path, bytes)) return std::nullopt;
  return FromBytes(platform, path, bytes, form);
}

PrefsFile PrefsFile::FromBytes(Platform& platform, StrView path, std::string_view bytes, PrefsForm form) {
  PrefsFile file(platform, path);
  file.form_ = form;
  file.items_ = ParseItems(bytes, form);
  if (form == PrefsForm::Kept) {
    file.mark_ = HasMark(bytes);
    // An empty file counts as ending its last line, so lines added to it get ends.
    file.finalEnd_ = file.items_.empty() || !file.items_.back().end.empty();
    // Added lines end as the first line that has an end does; when no line has one, as with a
    // single line without an end, the default end stays.
    for (const PrefsItem& item : file.items_) {
      if (item.end.empty()) continue;
      file.lineEnd_ = item.end;
      break;
    }
  }
  return file;
}

PrefsFile PrefsFile::CreateKept(Platform& platform, StrView path, bool mark, std::string_view lineEnd) {
  PrefsFile file = Create(platform, path);
  file.form_ = PrefsForm::Kept;
  file.mark_ = mark;
  file.lineEnd_ = std::string(lineEnd);
  return file;
}

PrefsFile PrefsFile::Create(Platform& platform, StrView path) {
  PrefsFile file(platform, path);
  // Marked changed so that Close writes it even with no items, replacing any file at the path.
  file.changed_ = true;
  return file;
}

PrefsFile::Range PrefsFile::GroupRange(const std::optional<Str>& group) const {
  // With a group, begin stays kNone until that group's item is found; without one, the span starts
  // at item 0 and ends at the first group.
  size_t begin = group ? kNone : 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].kind != PrefsItemKind::Group) continue;
    // The first group item after the start closes the span, so only the first group of a name
    // counts; for items [A] x [B] y and group "b" the range is [3, 4).
    if (begin != kNone) return Range{begin, i};
    if (SameName(items_[i].name, *group)) begin = i + 1;
  }
  // A group never found gives {kNone, size}; a found last group runs to the end.
  return Range{begin, items_.size()};
}

size_t PrefsFile::FindKey(Range range, StrView name) const {
  if (range.begin == kNone) return kNone;
  for (size_t i = range.begin; i < range.end; ++i)
    if (items_[i].kind == PrefsItemKind::Key && SameName(items_[i].name, name)) return i;
  return kNone;
}

bool PrefsFile::SelectGroup(StrView name) {
  // Stored even when the group is missing, so that WriteKey can add it.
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
    SetValue(i, value);
  } else if (range.begin != kNone) {
    // The kept form's blank lines after a group stay before the next one.
    size_t at = range.end;
    while (at > range.begin && items_[at - 1].kind == PrefsItemKind::Blank) --at;
    Insert(at, PrefsItem{PrefsItemKind::Key, Str(name), Str(value)});
  } else {
    Insert(items_.size(), PrefsItem{PrefsItemKind::Group, *group_, {}});
    Insert(items_.size(), PrefsItem{PrefsItemKind::Key, Str(name), Str(value)});
  }
}

void PrefsFile::SetValue(size_t index, StrView value) {
  PrefsItem& item = items_[index];
  // Writing the same value is not a change, so Close will not rewrite the file.
  if (item.value == value) return;
  item.value = Str(value);
  // Only a stored Key line is spliced; an item without a line is spelled from its fields.
  if (item.line && item.kind == PrefsItemKind::Key) {
    const KeySpans spans = KeySpansOf(*item.line);
    Splice(*item.line, spans.valueBegin, spans.valueEnd, value);
  }
  changed_ = true;
}

void PrefsFile::Rename(size_t index, StrView name) {
  PrefsItem& item = items_[index];
  if (item.name == name) return;
  item.name = Str(name);
  if (item.line && item.kind == PrefsItemKind::Key) {
    const KeySpans spans = KeySpansOf(*item.line);
    Splice(*item.line, spans.nameBegin, spans.nameEnd, name);
  } else if (item.line && item.kind == PrefsItemKind::Group) {
    std::string& line = *item.line;
    // Replaces the text between the first "[" and the next "]", or up to the line's end when there
    // is no "]", keeping anything after the bracket.
    const size_t open = line.find('[');
    const size_t close = line.find(']', open);
    Splice(line, open + 1, close == std::string::npos ? line.size() : close, name);
  } else {
    // Other kinds lose their stored line and are spelled in the fixed form with the file's line
    // end.
    item.line.reset();
  }
  changed_ = true;
}

void PrefsFile::Insert(size_t index, PrefsItem item) {
  // An inserted item is a new line: with no stored bytes or end it is spelled by FixedLine and
  // ends with the file's line end.
  item.line.reset();
  item.end.clear();
  items_.insert(items_.begin() + ptrdiff_t(index), std::move(item));
  changed_ = true;
}

void PrefsFile::Erase(size_t begin, size_t end) {
  // An empty or reversed range is not a change.
  if (begin >= end) return;
  items_.erase(items_.begin() + ptrdiff_t(begin), items_.begin() + ptrdiff_t(end));
  changed_ = true;
}

void PrefsFile::AddComment(StrView text) {
  Insert(items_.size(), PrefsItem{PrefsItemKind::Comment, Str(text), {}});
}

bool PrefsFile::RemoveGroup(StrView name) {
  const Range range = GroupRange(Str(name));
  if (range.begin == kNone) return false;
  // begin - 1 is the group item itself, so it is erased together with its items.
  Erase(range.begin - 1, range.end);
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
  if (form_ == PrefsForm::Kept) return SerializeKept();
  // The fixed form always starts with the mark and an empty first line, and ends every line, the
  // last included, with CR LF.
  std::string out = "\xEF\xBB\xBF\r\n";
  for (const PrefsItem& item : items_) {
    if (item.kind == PrefsItemKind::Blank) continue;
    out += FixedLine(item);
    out += "\r\n";
  }
  return out;
}

// Each line as read, or in the fixed form's spelling when an edit added it,
// with its end as read or the file's. The last line ends as the file's last
// line did when it was read, whichever line that is now, so adding lines at
// the end and taking them out again gives the bytes read.
std::string PrefsFile::SerializeKept() const {
  std::string out = mark_ ? std::string(kMark) : std::string();
  for (size_t i = 0; i < items_.size(); ++i) {
    const PrefsItem& item = items_[i];
    out += item.line ? *item.line : FixedLine(item);
    // Only the last position depends on finalEnd_, so whichever item is last takes on whether the
    // file ended its last line.
    if (i + 1 == items_.size() && !finalEnd_) break;
    // A stored end is used only together with its stored line; a respelled or added line takes the
    // file's end.
    out += item.line && !item.end.empty() ? item.end : lineEnd_;
  }
  return out;
}

bool PrefsFile::Close() {
  // An unchanged file is not written, and this counts as success.
  if (!changed_) return true;
  if (!platform_->ReplaceFile(path_, Serialize())) return false;
  // changed_ stays set after a failed write, so a later Close tries again.
  changed_ = false;
  return true;
}

}  // namespace qblx
