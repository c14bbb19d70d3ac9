// The viewer's model of a source and its include files, walked exactly as
// the viewer walks it, kept while none of the files it read has changed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "viewer/viewer_model.h"

namespace qblx {
class OverlayPlatform;
}

namespace qblx::lsp {

struct Project {
  std::unique_ptr<ViewerModel> model;
  bool complete = false;     // every file could be read
  std::vector<Str> files;    // the top source, then the include files met
  // Each file the walk read, with a hash and the size of its bytes.
  struct Read {
    Str path;
    size_t hash;
    size_t size;
  };
  std::vector<Read> reads;
};

class ProjectCache {
 public:
  // The model with `top` as the viewer's top source. The analysis of a
  // cursor may change the model's tokens, nothing else.
  Project& Get(OverlayPlatform& platform, StrView top);
  // Every file any walk met, in the order first met.
  const std::vector<Str>& Files() const { return seen_; }

 private:
  bool Current(OverlayPlatform& platform, const Project& project) const;

  std::map<Str, std::unique_ptr<Project>> projects_;
  std::vector<Str> seen_;
};

}  // namespace qblx::lsp
