// The server's view of the files: the documents the editor holds open, with
// their unsaved text served in place of the disk's, the sources under the
// workspace's folders whether open or not, which top sources include each
// of them, and the analyses of the top sources. Which file includes which is
// taken from each source's last analysis: a change of text analyses nothing
// by itself, a source is analysed again when a question needs it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "text/text.h"
#include "lsp/declarations.h"
#include "lsp/project.h"
#include "lsp/semantic_results.h"
#include "lsp/source_folders.h"
#include "platform/overlay_platform.h"

namespace qblx::lsp {

class Workspace {
 public:
  explicit Workspace(Platform& system)
      : system_(system), overlay_(system), declarations_(system) {}

  bool windows() const { return system_.Separator() == u'\\'; }
  OverlayPlatform& platform() { return overlay_; }
  // The platform under the overlay: the disk as it is.
  Platform& system() { return system_; }
  // The analysis with `top` as its top source, up to date.
  Project& ProjectOf(StrView top);
  // The last analysis of `top`, up to date or not (null before the first);
  // the same when it is up to date, else null.
  const Project* LastProjectOf(StrView top) const { return projects_.Last(top); }
  Project* ReadyProjectOf(StrView top) { return projects_.Ready(overlay_, top, generation_); }
  const ProjectCache& projects() const { return projects_; }

  std::string UriOf(StrView path) const;
  // Whether two paths name the same file (without letter case on Windows).
  bool SamePath(StrView a, StrView b) const;
  // `path` as the editor names it when it has the file open, else as it is.
  Str EditorPath(StrView path) const;

  // `version` is the editor's number of the text, when it gave one.
  void Open(StrView path, const std::string& text, std::optional<int64_t> version = std::nullopt);
  void Change(StrView path, const std::string& text, std::optional<int64_t> version = std::nullopt);
  void Close(StrView path);
  bool IsOpen(StrView path) const;
  // The version of the open document's text; none when closed or not given.
  std::optional<int64_t> VersionOf(StrView path) const;
  // The open document changed last (empty before any change), and the open
  // documents by their last change, the latest first.
  std::vector<Str> OpenPathsByChange() const;
  // The open documents in the order they were opened.
  const std::vector<Str>& OpenPaths() const { return open_; }
  // The semantic tokens last sent for each document.
  SemanticResults& semanticResults() { return semanticResults_; }
  // Counts every change of a text: an open document's, or a file's on disk.
  uint64_t generation() const { return generation_; }

  // Every file the server knows: the workspace's sources, and the files
  // opened, walked or translated.
  std::vector<Str> SeenFiles() const;
  void NoteSeen(const std::vector<Str>& files);

  // The workspace's folders; their sources are listed at once and walked
  // by IndexStep (or on the first question that needs them).
  void SetFolders(std::vector<Str> folders);
  const std::vector<Str>& folders() const { return folders_; }
  // The client says files were created, changed or deleted.
  void DiskChanged() { listed_ = false; }
  // Looks at the modification times: a changed file counts as a change of
  // text, a changed folder has its sources listed again.
  void CheckDisk();

  // Walks the next source that no walk has met yet; false when none is left.
  bool IndexStep();
  // The sources listed, and how many of them a walk has met.
  size_t SourceCount() const { return listing_.files.size(); }
  // The sources listed under the workspace's folders.
  std::vector<Str> Sources() const;
  size_t IndexedCount() const;

  // Once the whole workspace is indexed: when a folder holds an include
  // file that none of its sources includes, the folder is widened to the
  // project around it (lsp/project_root.h), with the sources its project
  // files name. True when the folders changed (their sources are indexed
  // next). Runs once for the folders the client gave.
  bool SettleRoot();
  // An open include file that no source of the workspace includes, so that
  // a rename from it cannot reach its includers; empty when there is none.
  Str OpenIncludeWithoutIncluders();

  // The top sources of the workspace (no other source includes them), with
  // their projects up to date: every source is analysed again where a file
  // it read has changed.
  const std::vector<Str>& Tops();
  // The top sources other than `path` that include it, in the workspace's
  // order (the ".pb" files first), as their last analyses tell (none is
  // analysed again here).
  std::vector<Str> IncludersOf(StrView path);

  // What the client reads as markdown (its hover.contentFormat and
  // completionItem.documentationFormat).
  struct ClientFormats {
    bool hoverMarkdown = false;
    bool completionMarkdown = false;
  } formats;

  // The declaration index of every file the server knows (SeenFiles), each
  // file as the editor or the disk holds it now.
  DeclarationIndex& Declarations();

  // The client expands snippets in completion items.
  bool snippetSupport = false;

  // The key of a path in maps: the path, in lower case on Windows.
  Str Key(StrView path) const;

 private:
  void List();
  void UpdateGraph();
  // The includers and the tops from the walked sources' last analyses.
  void Rebuild();
  void NoteWalk(const Str& top);

  Platform& system_;
  OverlayPlatform overlay_;
  ProjectCache projects_;
  std::vector<Str> open_;
  std::map<Str, int64_t> versions_;  // by Key: the open documents' versions
  std::map<Str, uint64_t> changed_;  // by Key: the generation of each open document's text
  std::vector<Str> seen_;
  uint64_t generation_ = 0;

  std::vector<Str> folders_;
  std::vector<Str> projectSources_;  // named by the project files, listed with the folders
  bool rootSettled_ = false;
  bool listed_ = true;
  SourceListing listing_;
  std::vector<Str> queue_;                       // the listed files, ".pb" first
  std::vector<Str> walked_;                      // the files walked as tops
  std::map<Str, std::vector<Str>> includers_;    // by Key: the walked tops including it
  std::vector<Str> tops_;
  bool graphDirty_ = true;
  SemanticResults semanticResults_;

  DeclarationIndex declarations_;
  std::vector<Str> declarationsDirty_;  // files whose text may have changed
  bool declarationsStale_ = true;       // every file may have changed
  size_t declarationsSeen_ = 0;         // how many SeenFiles were indexed
};

}  // namespace qblx::lsp
