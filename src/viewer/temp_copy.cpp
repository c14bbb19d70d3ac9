/*
 * Splits the IDE's temporary copy into the source text and a settings block that begins at the
 * last "; IDE Options = " line standing at a line start, and joins the two back together by plain
 * concatenation. Cursors are a line and a byte column, both from 1; FindLine and CursorOffset turn
 * them into byte offsets and clamp the column to the length of its line. AnalysisCursorText
 * recounts that column in Str units for the analysis, InsertAtCursor pastes text at the cursor,
 * and SetSettingsCursor writes the new cursor back into the block.
 */
#include "viewer/temp_copy.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "language/decimal.h"

namespace qblx {
namespace {

constexpr std::string_view kOptionsLine = "; IDE Options = ";
constexpr std::string_view kPositionKey = "; CursorPosition = ";
constexpr std::string_view kColumnKey = "; CursorColumn = ";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct LineSpan {
  size_t begin = 0;
  size_t end = 0;  // before the line end
};

// Line `line` (from 1) of the text, without its CR LF or LF; nothing when
// the text has fewer lines. A byte-order mark is no part of the first line.
std::optional<LineSpan> FindLine(std::string_view text, int64_t line) {
  if (line < 1) return std::nullopt;
  size_t begin = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  for (int64_t at = 1; at < line; ++at) {
    const size_t feed = text.find('\n', begin);
    if (feed == std::string_view::npos) return std::nullopt;
    begin = feed + 1;
  }
  // On the last line find gives npos; min turns it into the end of the text.
  size_t end = std::min(text.find('\n', begin), text.size());
  // For "ab\r\n" end is first 3 and then 2; the end > begin guard keeps an empty line from reading
  // before its own start.
  if (end > begin && text[end - 1] == '\r') --end;
  return LineSpan{begin, end};
}

// The offset of the cursor in the text, the column held to the line.
std::optional<size_t> CursorOffset(std::string_view text, EditorCursor cursor) {
  const std::optional<LineSpan> span = FindLine(text, cursor.line);
  if (!span || cursor.column < 1) return std::nullopt;
  // A column past the end stops at the line end: on the line "abc", column 9 gives begin + 3.
  return span->begin + std::min<size_t>(size_t(cursor.column - 1), span->end - span->begin);
}

// The lines of the block with their line ends.
std::vector<std::string_view> BlockLines(std::string_view block) {
  std::vector<std::string_view> lines;
  while (!block.empty()) {
    const size_t feed = block.find('\n');
    // Each piece keeps its "\n", so joining the pieces rebuilds the block byte for byte.
    const size_t length = feed == std::string_view::npos ? block.size() : feed + 1;
    lines.push_back(block.substr(0, length));
    block.remove_prefix(length);
  }
  return lines;
}

std::optional<int64_t> KeyValue(const std::vector<std::string_view>& lines, std::string_view key) {
  for (std::string_view line : lines)
    if (line.starts_with(key)) return LeadingDecimal(FromUtf8(line.substr(key.size())));
  return std::nullopt;
}

std::string_view LineEnd(std::string_view line) {
  if (line.ends_with("\r\n")) return "\r\n";
  if (line.ends_with("\n")) return "\n";
  return "";
}

}  // namespace

TempCopy SplitTempCopy(std::string_view bytes) {
  size_t at = bytes.rfind(kOptionsLine);
  // Only at the start of a line.
  while (at != std::string_view::npos && at > 0 && bytes[at - 1] != '\n')
    at = at == 0 ? std::string_view::npos : bytes.rfind(kOptionsLine, at - 1);
  // Without an options line the whole copy is text and the settings are empty.
  if (at == std::string_view::npos) return {std::string(bytes), std::string()};
  return {std::string(bytes.substr(0, at)), std::string(bytes.substr(at))};
}

std::string JoinTempCopy(const TempCopy& copy) { return copy.text + copy.settings; }

EditorCursor ParseEditorCursor(StrView text) {
  const size_t x = text.find(u'x');
  // Only digits on both sides of one x are taken: "12x5" gives {12, 5}, and anything else gives
  // the default EditorCursor.
  if (x == StrView::npos || x == 0 || x + 1 == text.size()) return {};
  for (size_t i = 0; i < text.size(); ++i)
    if (i != x && (text[i] < u'0' || text[i] > u'9')) return {};
  const EditorCursor cursor{LeadingDecimal(text.substr(0, x)), LeadingDecimal(text.substr(x + 1))};
  if (cursor.line < 1 || cursor.column < 1) return {};
  return cursor;
}

EditorCursor SettingsCursor(std::string_view settings) {
  const std::vector<std::string_view> lines = BlockLines(settings);
  const std::optional<int64_t> column = KeyValue(lines, kColumnKey);
  if (!column || *column < 1) return {};
  return {KeyValue(lines, kPositionKey).value_or(0) + 1, *column};
}

Str AnalysisCursorText(const TempCopy& copy, EditorCursor cursor) {
  const std::optional<LineSpan> span = FindLine(copy.text, cursor.line);
  const std::optional<size_t> offset = CursorOffset(copy.text, cursor);
  if (!span || !offset) return Str();
  // The bytes before the cursor are recounted: for the line "é=1" at byte column 4, the text
  // before is "é=", which is 3 bytes but 2 units, giving "1x3".
  const Str before = FromUtf8(std::string_view(copy.text).substr(span->begin, *offset - span->begin));
  return NumberText(cursor.line) + u"x" + NumberText(int64_t(before.size()) + 1);
}

EditorCursor InsertAtCursor(TempCopy& copy, EditorCursor cursor, std::string_view text) {
  const std::optional<LineSpan> span = FindLine(copy.text, cursor.line);
  const std::optional<size_t> offset = CursorOffset(copy.text, cursor);
  if (!span || !offset) return {};
  copy.text.insert(*offset, text);
  // The returned cursor stands after the inserted text: inserting "abc" at column 5 gives column
  // 8.
  return {cursor.line, int64_t(*offset - span->begin + text.size()) + 1};
}

void SetSettingsCursor(TempCopy& copy, EditorCursor cursor) {
  if (copy.settings.empty() || cursor.line < 1) return;
  std::vector<std::string_view> lines = BlockLines(copy.settings);
  // New lines take the line end of the first line of the block, or "\n" when that line has none.
  const std::string end(LineEnd(lines.front()).empty() ? "\n" : LineEnd(lines.front()));
  std::vector<std::string> out(lines.begin(), lines.end());
  const auto find = [&](std::string_view key) {
    return std::find_if(out.begin(), out.end(),
                        [&](const std::string& line) { return line.starts_with(key); });
  };
  const auto write = [&](std::string_view key, int64_t value, std::vector<std::string>::iterator after) {
    const std::string line = std::string(key) + std::to_string(value);
    const auto found = find(key);
    if (found != out.end()) {
      *found = line + std::string(LineEnd(*found));
      return;
    }
    // When the line to insert after is the last one and has no line end, it gets one first, so the
    // two lines are not joined.
    if (after->find('\n') == std::string::npos) *after += end;
    out.insert(after + 1, line + end);
  };
  if (find(kPositionKey) != out.end() || cursor.line > 1)
    write(kPositionKey, cursor.line - 1, out.begin());
  // The position is looked up again after the first write, because that write's insert may have
  // moved the lines.
  const auto position = find(kPositionKey);
  write(kColumnKey, cursor.column, position != out.end() ? position : out.begin());
  copy.settings.clear();
  for (const std::string& line : out) copy.settings += line;
}

}  // namespace qblx
