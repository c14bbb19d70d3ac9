/*
 * Runs the viewer's print mode in-process on a fake platform, either on a given command line or on
 * files written into a fresh temporary folder. The process's current folder is kept unchanged
 * across each run.
 */
#include "support/viewer_print.h"

#include <filesystem>

#include "support/fake_platform.h"
#include "support/test_util.h"
#include "text/text.h"
#include "viewer/print_mode.h"

namespace qblx {

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

int RunPrintModeIn(Platform& platform, const std::vector<Str>& args, std::string& out,
                   std::string& err) {
  KeepCurrentFolder keep;
  return RunPrintMode(platform, args, out, err);
}

ViewerPrint RunViewerPrint(const std::vector<std::pair<std::string, std::string>>& files,
                           const std::vector<std::string>& args) {
  TempFolder folder;
  for (const auto& [name, text] : files) folder.Write(name, text);
  // The first file is the source; at(0) throws when the list is empty.
  std::vector<Str> command{u"--print", folder.File(files.at(0).first)};
  for (const std::string& arg : args) command.push_back(U(arg));
  FakePlatform platform;
  ViewerPrint result;
  {
    KeepCurrentFolder keep;
    result.code = RunPrintMode(platform, command, result.out, result.err);
  }
  // "\xC2\xA0" is the two-byte UTF-8 form of U+00A0; each occurrence becomes a single "~".
  for (size_t at; (at = result.out.find("\xC2\xA0")) != std::string::npos;)
    result.out.replace(at, 2, "~");
  return result;
}

}  // namespace qblx
