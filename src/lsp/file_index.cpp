#include "lsp/file_index.h"

#include <functional>
#include <string_view>

#include "foundation/run_context.h"
#include "foundation/scanner.h"
#include "foundation/source_walk.h"
#include "platform/overlay_platform.h"
#include "platform/platform.h"

namespace qblx::lsp {
namespace {

// The Class line of each class, in the order ParseClasses appended them: the
// lines whose word "Class" is followed by the class's name.
void FindClassLines(RunContext& ctx, const SourceLineList& joined, FileIndex& index) {
  size_t next = 0;  // the first class still without its line
  for (size_t line = 0; line < joined.size() && next < index.classes.size(); ++line) {
    if (joined[line].Kind == LineKind::Plain || FindNoCase(joined[line].Text, u"class") == Str::npos) continue;
    if (!TokenizeLine(ctx, joined[line].Text)) continue;
    TokenList& tokens = ctx.LineTokens;
    for (size_t i = 0; i < tokens.size() && next < index.classes.size(); ++i) {
      if (!IsWord(tokens[i], u"Class")) continue;
      tokens.current = ptrdiff_t(i);
      if (SameText(tokens.NextTokenView(kPbscTypeIdentifier, 1), index.classes[next].name))
        index.classes[next++].line = int64_t(line);
    }
  }
}

// Keeps the file's lines as written and, once the model passes have run,
// its classes, procedures and the lines of its classes.
class IndexBuild final : public WalkObserver {
 public:
  explicit IndexBuild(FileIndex& index) : index_(index) {}

  void FileLoaded(RunContext& ctx, const WalkedFile&) override {
    index_.readable = true;
    index_.lines = ctx.SourceLines;
  }
  void FileReady(RunContext& ctx, const WalkedFile&) override {
    for (ClassEntry& entry : ctx.ClassEntries)
      index_.classes.push_back(
          IndexedClass{entry.Name, entry.Parent, 0, std::move(entry.Members)});
    FindClassLines(ctx, ctx.SourceLines, index_);
  }

 private:
  FileIndex& index_;
};

// The index of one file read on its own, without its include files.
std::shared_ptr<const FileIndex> Build(OverlayPlatform& platform, StrView path) {
  auto index = std::make_shared<FileIndex>();
  index->path = Str(path);
  ViewerModel model(platform);
  IndexBuild build(*index);
  try {
    SourceWalk(model.ctx, path,
               SourceWalkOptions{.purpose = WalkPurpose::Model,
                                 .procedures = &index->procedures,
                                 .includes = false,
                                 .observer = &build});
  } catch (const ProgramExit&) {
    // Unreadable: an index without lines.
  }
  return index;
}

}  // namespace

size_t WordColumn(StrView line, StrView word, size_t from) {
  if (word.empty()) return StrView::npos;
  while (from < line.size()) {
    const size_t at = FindNoCase(line.substr(from), word);
    if (at == StrView::npos) return StrView::npos;
    const size_t start = from + at, end = start + word.size();
    const bool before = start == 0 || !IsWordChar(line[start - 1]);
    const bool after = end >= line.size() || !IsWordChar(line[end]);
    if (before && after) return start;
    from = start + 1;
  }
  return StrView::npos;
}

std::shared_ptr<const FileIndex> FileIndexCache::Get(OverlayPlatform& platform, StrView path) {
  std::string bytes;
  const bool read = platform.Peek(path, bytes);
  const size_t hash = read ? std::hash<std::string_view>{}(bytes) : 0;
  auto it = entries_.find(Str(path));
  if (it != entries_.end() && it->second.index->readable == read && it->second.hash == hash &&
      it->second.size == bytes.size())
    return it->second.index;
  if (it == entries_.end()) order_.push_back(Str(path));
  const size_t boxes = platform.boxes().size();
  Entry entry{hash, bytes.size(), Build(platform, path)};
  platform.DropBoxes(boxes);
  entries_[Str(path)] = entry;
  return entry.index;
}

std::shared_ptr<const FileIndex> FileIndexCache::Last(StrView path) const {
  auto it = entries_.find(Str(path));
  return it == entries_.end() ? nullptr : it->second.index;
}

}  // namespace qblx::lsp
