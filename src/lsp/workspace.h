// The server's view of the files: the documents the editor holds open, with
// their unsaved text served in place of the disk's, and the caches of file
// indexes and viewer models built over them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lsp/dispatch.h"
#include "lsp/file_index.h"
#include "lsp/project.h"
#include "platform/overlay_platform.h"

namespace qblx::lsp {

class Workspace {
 public:
  explicit Workspace(Platform& system) : system_(system), overlay_(system) {}

  bool windows() const { return system_.Separator() == u'\\'; }
  OverlayPlatform& platform() { return overlay_; }
  FileIndexCache& indices() { return indices_; }
  ProjectCache& projects() { return projects_; }

  // The path of params.textDocument.uri; RpcError for a missing or non-file URI.
  Str DocumentPath(const json& params) const;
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
  // Counts every change of an open document's text.
  uint64_t generation() const { return generation_; }

  // The index of `path` as it reads now.
  std::shared_ptr<const FileIndex> Index(StrView path) { return indices_.Get(overlay_, path); }
  // Every file the server has seen: opened, walked or translated.
  std::vector<Str> SeenFiles() const;
  void NoteSeen(const std::vector<Str>& files);

 private:
  Platform& system_;
  OverlayPlatform overlay_;
  FileIndexCache indices_;
  ProjectCache projects_;
  std::vector<Str> open_;
  std::vector<Str> seen_;
  uint64_t generation_ = 0;
};

}  // namespace qblx::lsp
