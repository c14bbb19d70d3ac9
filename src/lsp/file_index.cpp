#include "lsp/file_index.h"

#include <functional>
#include <string_view>

#include "foundation/run_context.h"
#include "foundation/scanner.h"
#include "foundation/source_passes.h"
#include "platform/platform.h"
#include "preprocessor/overlay_platform.h"

namespace qblx::lsp {
namespace {

// The Class line of each class, in the order ParseClasses appended them: the
// lines whose word "Class" is followed by the class's name.
void FindClassLines(RunContext& ctx, const SourceLineList& joined, FileIndex& index) {
  size_t next = 0;  // the first class still without its line
  for (size_t line = 0; line < joined.size() && next < index.classes.size(); ++line) {
    if (joined[line].Kind == 1 || FindNoCase(joined[line].Text, u"class") == Str::npos) continue;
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

std::shared_ptr<const FileIndex> Build(OverlayPlatform& platform, StrView path) {
  auto index = std::make_shared<FileIndex>();
  index->path = Str(path);
  ViewerModel model(platform);
  RunContext& ctx = model.ctx;
  try {
    LoadSourceLines(ctx, path);
  } catch (const ProgramExit&) {
    return index;
  }
  index->readable = true;
  index->lines = ctx.SourceLines;
  JoinContinuationLines(ctx);
  MarkPlainLines(ctx);
  CollectProcedures(model, 1);
  ParseClasses(ctx, ClassParseOptions{.viewer = true, .lineRef = -1});
  index->procedures = std::move(model.Procedures);
  for (ClassEntry& entry : ctx.ClassEntries)
    index->classes.push_back(IndexedClass{entry.Name, entry.Parent, 0, std::move(entry.Members)});
  FindClassLines(ctx, ctx.SourceLines, *index);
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
  const Str saved = platform.lastRead;
  auto tell = std::move(platform.onRead);
  platform.onRead = nullptr;
  const bool read = platform.ReadWholeFile(path, bytes);
  platform.lastRead = saved;
  const size_t hash = read ? std::hash<std::string_view>{}(bytes) : 0;
  auto it = entries_.find(Str(path));
  if (it != entries_.end() && it->second.index->readable == read && it->second.hash == hash &&
      it->second.size == bytes.size()) {
    platform.onRead = std::move(tell);
    return it->second.index;
  }
  if (it == entries_.end()) order_.push_back(Str(path));
  const size_t boxes = platform.boxes.size();
  Entry entry{hash, bytes.size(), Build(platform, path)};
  platform.boxes.resize(boxes);
  platform.lastRead = saved;
  platform.onRead = std::move(tell);
  entries_[Str(path)] = entry;
  return entry.index;
}

std::shared_ptr<const FileIndex> FileIndexCache::Last(StrView path) const {
  auto it = entries_.find(Str(path));
  return it == entries_.end() ? nullptr : it->second.index;
}

}  // namespace qblx::lsp
