// Where an error in the user's code stands, as the programs show it: the
// message text stays as the passes give it, and the place is added around
// it by whoever presents it (the Windows box, the Linux console line).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "foundation/line_store.h"
#include "foundation/text_file.h"
#include "text/text.h"
#include "platform/platform.h"

namespace qblx {

struct PlacedError {
  Str file;             // full path of the file the statement stands in
  int64_t line = 0;     // zero-based line index
  int64_t column = 1;   // one-based column in the line as the user wrote it
  Str text;             // the message exactly as the pass gives it
  bool compileFile = false;  // the file is the IDE's temporary compile file
  Str note;             // a suggestion ("did you mean \"Dog\"?"), or empty
};

// The text of the error box: the message, its note on the next line where
// there is one, an empty line, and
// "File: <path>, line <n>", or for the IDE's compile file, whose name means
// nothing to the user, "Line <n> of the source being compiled".
Str ErrorBoxText(const PlacedError& error);

// "<path>:<line>:<column>: error: <text>\n", and its note as
// "<path>:<line>:<column>: note: <note>\n", as the check mode prints them.
std::string ErrorLine(const PlacedError& error);

// A file's lines as written, and the encoding they were read in.
struct WrittenFile {
  SourceLineList lines;
  TextFormat format = TextFormat::Ansi;
};

// The files as the user wrote them, each read once, and the columns of
// errors in them. The passes count columns in the line as translated so far;
// where that reaches past the written line (a continued statement joined
// into its first line), the error goes to the line's first character that is
// not blank.
class SourceColumns {
 public:
  using Reader = std::function<bool(StrView path, std::string& bytes)>;
  // Reads through `platform`, or through `read` where given (a read that
  // must not count as one of the run's).
  explicit SourceColumns(Platform& platform, Reader read = nullptr);
  // The file's lines; none when it cannot be read.
  const SourceLineList& Lines(StrView file);
  // Takes `written` as `file`, read already.
  void Keep(StrView file, std::shared_ptr<const WrittenFile> written);
  int64_t InSource(StrView file, int64_t line, int64_t column);
  // One-based column `column` (UTF-16 units) of a line of `file` counted in
  // characters as an editor shows them: a character beyond the 16-bit range
  // is one, and in a file without a byte-order mark whose line reads as
  // UTF-8, each UTF-8 character is one (not each of its bytes).
  int64_t InCharacters(StrView file, int64_t line, int64_t column);

 private:
  const WrittenFile& Read(StrView file);

  Platform& platform_;
  Reader read_;
  std::map<Str, std::shared_ptr<const WrittenFile>> files_;
};

}  // namespace qblx
