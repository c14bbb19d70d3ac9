// The server's view of the files: the documents the editor holds open, with
// their unsaved text served in place of the disk's, the sources under the
// workspace's folders whether open or not, which top sources include each
// of them, and the analyses of the top sources.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "text/text.h"
#include "lsp/declarations.h"
#include "lsp/project.h"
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
  Project& ProjectOf(StrView top) { return projects_.Get(overlay_, top, generation_); }
  const ProjectCache& projects() const { return projects_; }

  std::string UriOf(StrView path) const;
  // Whether two paths name the same file (without letter case on Windows).
  bool SamePath(StrView a, StrView b) const;
  // `path` as the editor names it when it has the file open, else as it is.
  Str EditorPath(StrView path) const;

  void Open(StrView path, const std::string& text);
  void Change(StrView path, const std::string& text);
  void Close(StrView path);
  bool IsOpen(StrView path) const;
  // The open documents in the order they were opened.
  const std::vector<Str>& OpenPaths() const { return open_; }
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
  size_t IndexedCount() const;

  // The top sources of the workspace (no other source includes them), with
  // their projects up to date.
  const std::vector<Str>& Tops();
  // The top sources other than `path` that include it, in the workspace's
  // order (the ".pb" files first).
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

 private:
  Str Key(StrView path) const;
  void List();
  void UpdateGraph();
  void NoteWalk(const Str& top);

  Platform& system_;
  OverlayPlatform overlay_;
  ProjectCache projects_;
  std::vector<Str> open_;
  std::vector<Str> seen_;
  uint64_t generation_ = 0;

  std::vector<Str> folders_;
  bool listed_ = true;
  SourceListing listing_;
  std::vector<Str> queue_;                       // the listed files, ".pb" first
  std::vector<Str> walked_;                      // the files walked as tops
  std::map<Str, std::vector<Str>> includers_;    // by Key: the walked tops including it
  std::vector<Str> tops_;
  uint64_t graphAt_ = UINT64_MAX;

  DeclarationIndex declarations_;
  std::vector<Str> declarationsDirty_;  // files whose text may have changed
  bool declarationsStale_ = true;       // every file may have changed
  size_t declarationsSeen_ = 0;         // how many SeenFiles were indexed
};

}  // namespace qblx::lsp
