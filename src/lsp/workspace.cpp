/*
 * Keeps the server's view of the sources: open documents as an overlay over the disk, the listing
 * of sources under the workspace folders, which walked tops include which files, and the
 * declaration index. generation_ is bumped on each change the project cache must see. graphDirty_
 * asks for a Rebuild of the include graph. declarationsStale_ and declarationsDirty_ decide how
 * much Declarations() reads again. UpdateGraph runs the steps in order: settle the root, list,
 * rebuild, walk queued sources one per IndexStep, then rebuild again.
 */
#include "lsp/workspace.h"

#include <algorithm>

#include "lsp/uri.h"

namespace qblx::lsp {

// Uses the open document's own spelling of the path, so the client gets back the URI it opened
// even where paths compare without regard to case.
std::string Workspace::UriOf(StrView path) const { return UriFromPath(EditorPath(path), windows()); }

bool Workspace::SamePath(StrView a, StrView b) const { return lsp::SamePath(a, b, windows()); }

Str Workspace::EditorPath(StrView path) const {
  for (const Str& open : open_)
    if (SamePath(open, path)) return open;
  return Str(path);
}

Project& Workspace::ProjectOf(StrView top) {
  // Comparing the analysis count before and after shows whether Get analysed the source afresh. A
  // fresh analysis may have found other includes, so the graph must be rebuilt.
  const int before = projects_.analyses();
  Project& project = projects_.Get(overlay_, top, generation_);
  // What the source includes may have changed.
  if (projects_.analyses() != before) graphDirty_ = true;
  return project;
}

void Workspace::Open(StrView path, const std::string& text, std::optional<int64_t> version) {
  // The text is UTF-8; its mark tells the line store so.
  overlay_.SetDocument(path, "\xEF\xBB\xBF" + text);
  // A path already open, as SamePath sees it, is not added again.
  if (!IsOpen(path)) open_.push_back(Str(path));
  NoteSeen({Str(path)});
  declarationsDirty_.push_back(Str(path));
  // The generation is bumped before changed_ records it, so the latest change holds the highest
  // stamp for OpenPathsByChange.
  ++generation_;
  if (version) versions_[Key(path)] = *version;
  changed_[Key(path)] = generation_;
}

void Workspace::Change(StrView path, const std::string& text, std::optional<int64_t> version) {
  // A change sends the whole text, so it is handled exactly as an open.
  Open(path, text, version);
}

void Workspace::Close(StrView path) {
  overlay_.RemoveDocument(path);
  // The closed file's declarations are read again, now from disk, since the overlay no longer
  // holds it.
  declarationsDirty_.push_back(Str(path));
  std::erase_if(open_, [&](const Str& open) { return SamePath(open, path); });
  versions_.erase(Key(path));
  changed_.erase(Key(path));
  ++generation_;
  graphDirty_ = true;
}

std::optional<int64_t> Workspace::VersionOf(StrView path) const {
  const auto it = versions_.find(Key(path));
  // A version is given only while the file is open.
  if (it == versions_.end() || !IsOpen(path)) return std::nullopt;
  return it->second;
}

std::vector<Str> Workspace::OpenPathsByChange() const {
  std::vector<Str> paths = open_;
  // A file with no recorded change counts as 0 and goes last, and the stable sort keeps ties in
  // opening order. For example, A changed at 3 and B at 5 give B, then A.
  auto when = [&](const Str& path) {
    const auto it = changed_.find(Key(path));
    return it == changed_.end() ? uint64_t(0) : it->second;
  };
  std::stable_sort(paths.begin(), paths.end(),
                   [&](const Str& a, const Str& b) { return when(a) > when(b); });
  return paths;
}

bool Workspace::IsOpen(StrView path) const {
  return std::any_of(open_.begin(), open_.end(), [&](const Str& open) { return SamePath(open, path); });
}

std::vector<Str> Workspace::SeenFiles() const {
  std::vector<Str> files;
  // Order: listed files, then those noted as seen, then the projects' files. Duplicates are
  // dropped by exact text, not by SamePath.
  for (const Stamped& file : listing_.files) files.push_back(file.path);
  auto add = [&](const Str& file) {
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
  };
  for (const Str& file : seen_) add(file);
  for (const Str& file : projects_.Files()) add(file);
  return files;
}

void Workspace::NoteSeen(const std::vector<Str>& files) {
  for (const Str& file : files)
    if (std::find(seen_.begin(), seen_.end(), file) == seen_.end()) seen_.push_back(file);
}

// On Windows the key is lowercased, so map lookups ignore case there.
Str Workspace::Key(StrView path) const { return windows() ? Lower(path) : Str(path); }

void Workspace::SetFolders(std::vector<Str> folders) {
  folders_ = std::move(folders);
  projectSources_.clear();
  rootSettled_ = false;
  List();
}

void Workspace::List() {
  std::vector<Str> roots = folders_;
  roots.insert(roots.end(), projectSources_.begin(), projectSources_.end());
  SourceListing listing = ListSources(roots);
  // Only the paths, in order, are compared; changed times alone do not count as a different
  // listing.
  const bool same = std::equal(listing.files.begin(), listing.files.end(), listing_.files.begin(),
                               listing_.files.end(),
                               [](const Stamped& a, const Stamped& b) { return a.path == b.path; });
  listing_ = std::move(listing);
  listed_ = true;
  // Any listing marks the declarations stale, even when the paths are unchanged.
  declarationsStale_ = true;
  // With the same paths, the queue and the walk state are kept.
  if (same) return;
  queue_.clear();
  // Queue main sources first and .pbi files after, so an include already reached from a walked top
  // is skipped when its turn comes.
  for (const bool include : {false, true})
    for (const Stamped& file : listing_.files)
      if (EndsWithNoCase(file.path, u".pbi") == include) queue_.push_back(file.path);
  ++generation_;
  graphDirty_ = true;
}

void Workspace::CheckDisk() {
  if (folders_.empty()) return;
  for (const Stamped& folder : listing_.folders)
    if (ModificationTime(folder.path) != folder.time) listed_ = false;
  bool changed = false;
  for (Stamped& file : listing_.files) {
    const std::optional<int64_t> time = ModificationTime(file.path);
    if (!time) {
      listed_ = false;
    } else if (*time != file.time) {
      file.time = *time;
      changed = true;
      declarationsDirty_.push_back(file.path);
    }
  }
  if (!listed_) List();
  if (changed) ++generation_;
}

void Workspace::NoteWalk(const Str& top) {
  const Project& project = ProjectOf(top);
  if (std::find(walked_.begin(), walked_.end(), top) == walked_.end()) walked_.push_back(top);
  // Every file after the project's first is recorded as included by this top; Rebuild records them
  // the same way.
  for (size_t k = 1; k < project.files.size(); ++k) {
    std::vector<Str>& tops = includers_[Key(project.files[k])];
    if (std::find(tops.begin(), tops.end(), top) == tops.end()) tops.push_back(top);
  }
}

bool Workspace::IndexStep() {
  if (!listed_) List();
  // Walks at most one source per call: the first queued source neither known as an include nor
  // already walked. It returns false when none is left, which ends UpdateGraph's loop.
  for (const Str& file : queue_) {
    if (includers_.count(Key(file)) ||
        std::find(walked_.begin(), walked_.end(), file) != walked_.end())
      continue;
    NoteWalk(file);
    // The walked files' declarations, while the first index goes on.
    // The walk's own lines and stamps: no file is read again.
    const Project& project = ProjectOf(file);
    // Feeds the index the lines the walk already read. Only files not yet in the index are fed,
    // and only when the walk kept their lines.
    for (const ReadStamp& read : project.reads) {
      if (declarations_.Find(read.path)) continue;
      const auto written = project.written.find(read.path);
      if (written != project.written.end() && written->second)
        declarations_.UpdateLines(read.path, read.hash, read.size, written->second->lines);
    }
    return true;
  }
  return false;
}

std::vector<Str> Workspace::Sources() const {
  std::vector<Str> files;
  for (const Stamped& file : listing_.files) files.push_back(file.path);
  return files;
}

size_t Workspace::IndexedCount() const {
  size_t count = 0;
  for (const Stamped& file : listing_.files)
    if (includers_.count(Key(file.path)) ||
        std::find(walked_.begin(), walked_.end(), file.path) != walked_.end())
      ++count;
  return count;
}

void Workspace::UpdateGraph() {
  SettleRoot();
  if (!listed_) List();
  if (graphDirty_) Rebuild();
  while (IndexStep()) {}
  // Walking may have analysed projects and so marked the graph dirty again.
  if (graphDirty_) Rebuild();
}

void Workspace::Rebuild() {
  graphDirty_ = false;
  // A source walked as a top stays one while it is listed or open.
  std::erase_if(walked_, [&](const Str& top) {
    return std::find(queue_.begin(), queue_.end(), top) == queue_.end() && !IsOpen(top);
  });
  includers_.clear();
  std::map<Str, size_t> order;  // by Key: the place in walked_
  for (size_t i = 0; i < walked_.size(); ++i) {
    order.emplace(Key(walked_[i]), i);
    const Project* project = projects_.Last(walked_[i]);
    if (!project) continue;
    for (size_t k = 1; k < project->files.size(); ++k) {
      std::vector<Str>& tops = includers_[Key(project->files[k])];
      if (std::find(tops.begin(), tops.end(), walked_[i]) == tops.end()) tops.push_back(walked_[i]);
    }
  }
  // A top is included by no other walked file; of two that include each
  // other, the first walked stays a top.
  auto includes = [&](const Str& outer, const Str& inner) {
    const auto it = includers_.find(Key(inner));
    return it != includers_.end() &&
           std::find(it->second.begin(), it->second.end(), outer) != it->second.end();
  };
  tops_.clear();
  for (size_t i = 0; i < walked_.size(); ++i) {
    const Str& top = walked_[i];
    bool isTop = true;
    if (const auto it = includers_.find(Key(top)); it != includers_.end())
      for (const Str& outer : it->second) {
        const auto at = order.find(Key(outer));
        if (at == order.end() || at->second == i) continue;
        // A file stays a top unless another walked file includes it. The exception is a cycle
        // where that other file was walked later and is included by this one. For example, with A
        // walked before B and each including the other, A stays a top and B does not.
        if (!(at->second > i && includes(top, outer))) isTop = false;
      }
    if (isTop) tops_.push_back(top);
  }
}

const std::vector<Str>& Workspace::Tops() {
  UpdateGraph();
  const std::vector<Str> walked = walked_;
  // Brings each walked top's project up to date, which may mark the graph dirty; hence the second
  // UpdateGraph.
  for (const Str& top : walked) ProjectOf(top);
  UpdateGraph();
  return tops_;
}

std::vector<Str> Workspace::IncludersOf(StrView path) {
  std::vector<Str> out;
  // Without workspace folders nothing is listed, so no includers are reported.
  if (folders_.empty()) return out;
  UpdateGraph();
  const auto it = includers_.find(Key(path));
  if (it == includers_.end()) return out;
  // Only current tops count, and never the path itself.
  for (const Str& top : tops_)
    if (!SamePath(top, path) && std::find(it->second.begin(), it->second.end(), top) != it->second.end())
      out.push_back(top);
  return out;
}

DeclarationIndex& Workspace::Declarations() {
  if (!listed_) List();
  const std::vector<Str> seen = SeenFiles();
  // When stale, every seen file is read again, and entries for paths no longer seen are forgotten.
  if (declarationsStale_) {
    declarationsStale_ = false;
    declarationsDirty_.clear();
    for (const Str& file : seen) declarations_.Update(overlay_, file);
    // Files no longer listed nor met leave the index.
    for (const FileDeclarations* file : declarations_.Files())
      if (std::none_of(seen.begin(), seen.end(), [&](const Str& s) { return s == file->path; }))
        declarations_.Forget(Str(file->path));
  } else {
    // Otherwise only the dirty files are read again, plus files not yet in the index among those
    // past the count seen last time. This counts on SeenFiles adding new files at its end.
    std::vector<Str> dirty = std::move(declarationsDirty_);
    declarationsDirty_.clear();
    for (const Str& file : dirty) declarations_.Update(overlay_, file);
    for (size_t k = declarationsSeen_; k < seen.size(); ++k)
      if (!declarations_.Find(seen[k])) declarations_.Update(overlay_, seen[k]);
  }
  declarationsSeen_ = seen.size();
  return declarations_;
}

}  // namespace qblx::lsp
