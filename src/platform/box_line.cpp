/*
 * Joins a box's title and text into one line, the text's breaks kept or each made one blank.
 */
#include "platform/box_line.h"

namespace qblx {

Str BoxLine(StrView title, StrView text, BoxBreaks breaks) {
  Str line;
  line.reserve(title.size() + 2 + text.size());
  line.append(title).append(u": ");
  if (breaks == BoxBreaks::Kept) return line.append(text);
  for (size_t i = 0; i < text.size(); ++i) {
    // A CR right before an LF is skipped, so the LF alone gives the pair its one blank.
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
    line += text[i] == u'\r' || text[i] == u'\n' ? u' ' : text[i];
  }
  return line;
}

}  // namespace qblx
