// Runs the viewer's print mode on sources written into a temporary folder,
// for compact tests of whole viewer runs.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "text/text.h"

namespace qblx {

class Platform;

// Puts the process's current folder back at the end of a scope.
class KeepCurrentFolder {
 public:
  KeepCurrentFolder() : saved_(std::filesystem::current_path()) {}
  ~KeepCurrentFolder() { std::filesystem::current_path(saved_); }
  KeepCurrentFolder(const KeepCurrentFolder&) = delete;
  KeepCurrentFolder& operator=(const KeepCurrentFolder&) = delete;

 private:
  std::filesystem::path saved_;
};

struct ViewerPrint {
  int code = 0;
  std::string out;  // every U+00A0 shown as "~"
  std::string err;
};

// Writes each (name, text) file (lines joined with "\n"; the first is the
// source) and runs `--print source` followed by `args`. The current folder is
// the same afterwards.
ViewerPrint RunViewerPrint(const std::vector<std::pair<std::string, std::string>>& files,
                           const std::vector<std::string>& args = {});

// Runs the print mode on the command line `args` with `platform`, for tests
// beside other programs' units; the current folder is the same afterwards.
int RunPrintModeIn(Platform& platform, const std::vector<Str>& args, std::string& out,
                   std::string& err);

// The lines joined, each ended by "\n".
std::string JoinLines(const std::vector<std::string>& lines);

}  // namespace qblx
