// INI-style settings files: an ordered sequence of groups, comments and keys,
// read from UTF-8 (with byte-order mark) or Latin-1. Written back in one of
// two forms: the fixed form (mark, empty first line, "[Group]", "; comment",
// "Key = Value", every line ended by CR LF), or the kept form, in which every
// line that no edit touched comes back byte for byte (its line end, blank
// lines, comments, the mark or its absence) and an edited line changes only
// in the name or value that was edited. Group and key names are compared
// with ASCII letters lower-cased; the first match counts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "text/text.h"

namespace qblx {

class Platform;

enum class PrefsItemKind {
  Group,    // name
  Comment,  // name holds the text
  Key,      // name and value
  Text,     // a line that is none of the others, kept verbatim in name
  Blank,    // an empty or blank line; only the kept form has them
};

enum class PrefsForm {
  Fixed,  // rewritten whole in the fixed form
  Kept,   // every line as read, edits in place
};

struct PrefsItem {
  PrefsItemKind kind;
  Str name;
  Str value;
  // The kept form's bytes of the line as read, without its end; nothing for
  // a line an edit added, which is written in the fixed form's spelling.
  std::optional<std::string> line = std::nullopt;
  // The line's end as read ("\r\n", "\n", "\r"; "" for a last line without
  // one); a line an edit added ends as the file's first line does. Whether
  // the last line has an end is the file's, kept whatever line is last.
  std::string end = {};
};

class PrefsFile {
 public:
  // Reads an existing file; nothing when it cannot be read.
  static std::optional<PrefsFile> Open(Platform& platform, StrView path,
                                       PrefsForm form = PrefsForm::Fixed);
  // The file of that path holding `bytes`, already read.
  static PrefsFile FromBytes(Platform& platform, StrView path, std::string_view bytes,
                             PrefsForm form = PrefsForm::Fixed);
  // Starts an empty file; Close writes it, replacing any file of that name.
  // The kept form's new file has the mark when `mark` and ends its lines
  // with `lineEnd`.
  static PrefsFile Create(Platform& platform, StrView path);
  static PrefsFile CreateKept(Platform& platform, StrView path, bool mark, std::string_view lineEnd);
  // The items of a file's bytes (the reading rules without the file).
  static std::vector<PrefsItem> Parse(std::string_view bytes);

  // Selects the group that ReadKey and WriteKey use; it need not exist yet.
  // True when it exists.
  bool SelectGroup(StrView name);
  // Selects the keys above the first group (the selection of a new object).
  void SelectNoGroup();

  // The value of a key in the selected group, or `fallback`.
  Str ReadKey(StrView name, StrView fallback = {}) const;
  // Replaces the key's value in place, or adds the key after the selected
  // group's last item, or adds the group at the end with the key after it.
  void WriteKey(StrView name, StrView value);
  // Adds a comment at the end of the file.
  void AddComment(StrView text);
  // Removes the first group of that name with every item up to the next
  // group. True when there was one.
  bool RemoveGroup(StrView name);

  // Edits of single items by their index in Items(). In the kept form a
  // renamed key or group and a key with a new value keep the rest of their
  // line as read; inserted items are new lines.
  void SetValue(size_t index, StrView value);
  void Rename(size_t index, StrView name);
  void Insert(size_t index, PrefsItem item);
  void Erase(size_t begin, size_t end);

  std::vector<Str> Groups() const;
  // Key names of the first group of that name, in order.
  std::vector<Str> Keys(StrView group) const;
  const std::vector<PrefsItem>& Items() const { return items_; }
  bool Changed() const { return changed_; }

  // The file's contents as Close writes them.
  std::string Serialize() const;
  // Writes the file when it was created or changed, through a temporary file
  // so that a failed write keeps the old contents. False when writing failed.
  bool Close();

 private:
  PrefsFile(Platform& platform, StrView path) : platform_(&platform), path_(path) {}
  std::string SerializeKept() const;

  // The items of the selected group: [first, end) after its group item, or
  // those above the first group. begin == npos when the group is missing.
  struct Range {
    size_t begin;
    size_t end;
  };
  Range GroupRange(const std::optional<Str>& group) const;
  size_t FindKey(Range range, StrView name) const;

  Platform* platform_;
  Str path_;
  std::vector<PrefsItem> items_;
  std::optional<Str> group_;  // nothing: the keys above the first group
  bool changed_ = false;
  PrefsForm form_ = PrefsForm::Fixed;
  bool mark_ = true;         // kept form: the file starts with the mark
  std::string lineEnd_ = "\n";  // kept form: the end of added lines
  bool finalEnd_ = true;         // kept form: the last line has an end
};

}  // namespace qblx
