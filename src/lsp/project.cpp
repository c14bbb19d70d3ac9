/*
 * Keeps one analysis per top source and hands out views of it. Get analyses again only when Holds
 * fails: the old analysis must be complete or from the same generation, and StillCurrent must find
 * the files it read unchanged. Each top source keeps its own IncludeMemo, passed to every one of
 * its analyses. The files met are gathered across all analyses. The free functions pick one file's
 * written lines, classes and procedures out of a project and find a word's column.
 */
#include "lsp/project.h"

#include <algorithm>

#include "foundation/scanner.h"
#include "platform/overlay_platform.h"
#include "text/text.h"

namespace qblx::lsp {

// An incomplete analysis is kept only while the generation stays the same; in both cases the files
// it read must be unchanged.
bool ProjectCache::Holds(OverlayPlatform& platform, const Entry& entry, uint64_t generation) {
  return entry.project && (entry.project->complete || entry.generation == generation) &&
         StillCurrent(platform, entry.project->reads);
}

Project& ProjectCache::Get(OverlayPlatform& platform, StrView top, uint64_t generation) {
  // operator[] makes an empty entry on the first request; its null project fails Holds, so the
  // first Get always analyses.
  Entry& entry = projects_[Str(top)];
  if (Holds(platform, entry, generation)) return *entry.project;
  ++entry.analyses;
  ++analyses_;
  // Replacing the unique_ptr destroys the previous Project, so references from earlier Get or
  // Ready calls for this top source no longer hold.
  entry.project = std::make_unique<Project>(
      AnalyseSource(platform, top, AnalysisOptions{.model = true, .memo = &memos_[Str(top)]}));
  entry.generation = generation;
  // The linear search keeps seen_ free of repeats and in first-met order.
  for (const Str& file : entry.project->files)
    if (std::find(seen_.begin(), seen_.end(), file) == seen_.end()) seen_.push_back(file);
  return *entry.project;
}

const Project* ProjectCache::Last(StrView top) const {
  const auto it = projects_.find(Str(top));
  return it == projects_.end() ? nullptr : it->second.project.get();
}

// Unlike Get, this never analyses and never adds an entry.
Project* ProjectCache::Ready(OverlayPlatform& platform, StrView top, uint64_t generation) {
  const auto it = projects_.find(Str(top));
  return it != projects_.end() && Holds(platform, it->second, generation) ? it->second.project.get()
                                                                          : nullptr;
}

int ProjectCache::AnalysesOf(StrView top) const {
  const auto it = projects_.find(Str(top));
  return it == projects_.end() ? 0 : it->second.analyses;
}

int ProjectCache::reusedIncludeWalks() const {
  int count = 0;
  for (const auto& [top, memo] : memos_) count += memo.takenOver();
  return count;
}

// A static empty list, so the returned reference stays valid when no file matches.
const SourceLineList& WrittenLines(const Project& project, StrView path, bool caseBlind) {
  static const SourceLineList kNone;
  auto it = project.written.find(Str(path));
  // Exact lookup first; the case-blind linear scan runs only on a miss.
  if (it == project.written.end() && caseBlind)
    it = std::find_if(project.written.begin(), project.written.end(),
                      [&](const auto& file) { return SameText(file.first, path); });
  return it != project.written.end() ? it->second->lines : kNone;
}

FileView ViewOf(const Project& project, StrView path, bool caseBlind) {
  FileView view{Str(path), &WrittenLines(project, path, caseBlind), {}, {}};
  // Without a model the view holds only the lines.
  if (!project.model) return view;
  for (const ClassEntry& entry : project.model->ctx.ClassEntries)
    if (SamePath(entry.DeclarationFile, path, caseBlind)) view.classes.push_back(&entry);
  for (const ProcedureEntry& procedure : project.model->Procedures)
    if (SamePath(procedure.DeclarationFile, path, caseBlind)) view.procedures.push_back(&procedure);
  return view;
}

size_t WordColumn(StrView line, StrView word, size_t from) {
  if (word.empty()) return StrView::npos;
  while (from < line.size()) {
    const size_t at = FindNoCase(line.substr(from), word);
    if (at == StrView::npos) return StrView::npos;
    const size_t start = from + at, end = start + word.size();
    const bool before = start == 0 || !IsWordChar(line[start - 1]);
    const bool after = end >= line.size() || !IsWordChar(line[end]);
    if (before && after) return start;
    // Searching "Geo" in "GeoX Geo": the match at 0 is followed by 'X', so the search goes on from
    // 1 and finds column 5.
    from = start + 1;
  }
  return StrView::npos;
}

}  // namespace qblx::lsp
