// The IDE's temporary copy of the current source, as a tool gets it through
// "%TEMPFILE": the text as the editor holds it, followed by the settings block
// the IDE appends (from the "; IDE Options = " line on), whose
// "; CursorPosition = " (line - 1, written only below the first line) and
// "; CursorColumn = " (column in bytes, from 1) say where the cursor stands.
// When the tool has waited and its ReloadSource is 2, the IDE loads the copy
// over the source and puts the cursor where the block says.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/text.h"

namespace qblx {

// A place in the editor: line from 1, column in bytes of the line from 1.
// Line 0 is no place.
struct EditorCursor {
  int64_t line = 0;
  int64_t column = 0;
  bool operator==(const EditorCursor&) const = default;
};

struct TempCopy {
  std::string text;      // everything before the settings block
  std::string settings;  // the block, "" when the copy has none
};

// Splits a copy before its last line that starts with "; IDE Options = ".
TempCopy SplitTempCopy(std::string_view bytes);
std::string JoinTempCopy(const TempCopy& copy);

// "LINExCOLUMN", both whole numbers from 1, as %CURSOR and PB_TOOL_Cursor
// give it; no place when the text is not of that form.
EditorCursor ParseEditorCursor(StrView text);
// The cursor the settings block holds (line 1 when it names no line); no
// place without a "; CursorColumn = " line.
EditorCursor SettingsCursor(std::string_view settings);

// The cursor as the cursor analysis counts it, "LINExCOLUMN" with the column
// in characters: one more than the characters of the line before the byte
// column. "" when the line lies beyond the text.
Str AnalysisCursorText(const TempCopy& copy, EditorCursor cursor);

// Inserts `text` (UTF-8) at the cursor, a column beyond the line's end
// taken as its end, and returns the place right after it; no place (and
// nothing changed) when the line lies beyond the text.
EditorCursor InsertAtCursor(TempCopy& copy, EditorCursor cursor, std::string_view text);

// Writes the cursor into the settings block: the "; CursorPosition = " and
// "; CursorColumn = " lines get the new values, and are added after the
// "; IDE Options = " line when missing (CursorPosition only when the cursor
// is below the first line). Every other byte stays; a copy without a block
// is left alone.
void SetSettingsCursor(TempCopy& copy, EditorCursor cursor);

}  // namespace qblx
