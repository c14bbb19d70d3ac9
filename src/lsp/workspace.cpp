#include "lsp/workspace.h"

#include <algorithm>

#include "lsp/uri.h"

namespace qblx::lsp {

Str Workspace::DocumentPath(const json& params) const {
  const json& uri = Field(Field(params, "textDocument"), "uri");
  if (!uri.is_string()) throw RpcError(error::kInvalidParams, "uri must be a string");
  const Str path = PathFromUri(uri.get<std::string>(), windows());
  if (path.empty()) throw RpcError(error::kInvalidParams, "not a file URI");
  return path;
}

std::string Workspace::UriOf(StrView path) const { return UriFromPath(EditorPath(path), windows()); }

bool Workspace::SamePath(StrView a, StrView b) const { return windows() ? SameText(a, b) : a == b; }

Str Workspace::EditorPath(StrView path) const {
  for (const Str& open : open_)
    if (SamePath(open, path)) return open;
  return Str(path);
}

void Workspace::Open(StrView path, const std::string& text) {
  // The text is UTF-8; its mark tells the line store so.
  overlay_.SetDocument(path, "\xEF\xBB\xBF" + text);
  if (!IsOpen(path)) open_.push_back(Str(path));
  NoteSeen({Str(path)});
  ++generation_;
}

void Workspace::Change(StrView path, const std::string& text) { Open(path, text); }

void Workspace::Close(StrView path) {
  overlay_.RemoveDocument(path);
  std::erase_if(open_, [&](const Str& open) { return SamePath(open, path); });
  ++generation_;
}

bool Workspace::IsOpen(StrView path) const {
  return std::any_of(open_.begin(), open_.end(), [&](const Str& open) { return SamePath(open, path); });
}

std::vector<Str> Workspace::SeenFiles() const {
  std::vector<Str> files = seen_;
  auto add = [&](const Str& file) {
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
  };
  for (const Str& file : projects_.Files()) add(file);
  for (const Str& file : indices_.Files())
    if (const auto index = indices_.Last(file); index && index->readable) add(file);
  return files;
}

void Workspace::NoteSeen(const std::vector<Str>& files) {
  for (const Str& file : files)
    if (std::find(seen_.begin(), seen_.end(), file) == seen_.end()) seen_.push_back(file);
}

}  // namespace qblx::lsp
