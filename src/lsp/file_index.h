// What one file declares, read on its own: its classes with their own
// members and its procedures, each with the line it is declared on in that
// file (the viewer's LineRef points at the top source's include statement
// instead), and the file's lines as written. Kept per file while its text
// stays the same.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/class_model.h"
#include "foundation/line_store.h"
#include "language/viewer_model.h"

namespace qblx {
class OverlayPlatform;
}

namespace qblx::lsp {

struct IndexedClass {
  Str name;
  Str parent;
  int64_t line = 0;                  // the Class line
  std::vector<MemberEntry> members;  // own members; LineRef is their line
};

struct FileIndex {
  Str path;
  bool readable = false;
  SourceLineList lines;  // as written, before continuation lines are joined
  std::vector<IndexedClass> classes;
  std::vector<ProcedureEntry> procedures;  // LineRef is their line
};

// The column (zero-based, UTF-16) where `word` stands in `line` as a word of
// its own, searched from `from`; the first match or npos.
size_t WordColumn(StrView line, StrView word, size_t from = 0);

class FileIndexCache {
 public:
  // The index of `path` as read through `platform` now: rebuilt only when
  // the file's bytes differ from the last time.
  std::shared_ptr<const FileIndex> Get(OverlayPlatform& platform, StrView path);
  // Every file indexed so far, in the order first met.
  const std::vector<Str>& Files() const { return order_; }
  // The index last built for `path`, without reading it again.
  std::shared_ptr<const FileIndex> Last(StrView path) const;

 private:
  struct Entry {
    size_t hash = 0;
    size_t size = 0;
    std::shared_ptr<const FileIndex> index;
  };
  std::map<Str, Entry> entries_;
  std::vector<Str> order_;
};

}  // namespace qblx::lsp
