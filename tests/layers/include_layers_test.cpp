// The floors of src/, read from the #include lines: a folder includes only
// its own headers and those of the floors below it, and no headers include
// each other in a loop. The tests beside the units (*_test.cpp) may also
// include the test support.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each folder's floor: a folder may include the folders of lower floors. The
// subsystems on one floor do not include each other.
const std::map<std::string, int> kFloors = {
    {"text", 0},      {"platform", 1},  {"foundation", 2}, {"language", 3},
    {"preprocessor", 4}, {"viewer", 4}, {"installer", 4}, {"debugger", 4}, {"lsp", 5},
};

struct Source {
  std::string folder;
  bool test = false;
  std::vector<std::string> includes;  // "folder/name.h"
};

std::map<std::string, Source> ReadSources() {
  const fs::path root = QBLX_SOURCE_DIR;
  const std::regex include(R"(^\s*#\s*include\s+"([^"]+)\")");
  std::map<std::string, Source> sources;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const std::string name = fs::relative(entry.path(), root).generic_string();
    Source source;
    source.folder = name.substr(0, name.find('/'));
    source.test = name.ends_with("_test.cpp");
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      std::smatch match;
      if (std::regex_search(line, match, include)) source.includes.push_back(match[1]);
    }
    sources[name] = std::move(source);
  }
  return sources;
}

TEST(IncludeLayers, NoFolderIncludesAFolderAboveItOrBesideIt) {
  const std::map<std::string, Source> sources = ReadSources();
  ASSERT_GT(sources.size(), 50u);
  for (const auto& [name, source] : sources) {
    ASSERT_TRUE(kFloors.count(source.folder)) << name << " lies in a folder without a floor";
    for (const std::string& header : source.includes) {
      const std::string folder = header.substr(0, header.find('/'));
      if (source.test && folder == "support") continue;
      ASSERT_TRUE(kFloors.count(folder)) << name << " includes " << header;
      EXPECT_TRUE(folder == source.folder || kFloors.at(folder) < kFloors.at(source.folder))
          << name << " includes " << header;
    }
  }
}

TEST(IncludeLayers, NoHeadersIncludeEachOtherInALoop) {
  const std::map<std::string, Source> sources = ReadSources();
  enum class Mark { None, Open, Done };
  std::map<std::string, Mark> marks;
  std::vector<std::string> path;
  std::function<void(const std::string&)> visit = [&](const std::string& name) {
    if (marks[name] == Mark::Done) return;
    if (marks[name] == Mark::Open) {
      std::string loop;
      for (const std::string& step : path) loop += step + " -> ";
      ADD_FAILURE() << "include loop: " << loop << name;
      return;
    }
    marks[name] = Mark::Open;
    path.push_back(name);
    if (auto it = sources.find(name); it != sources.end())
      for (const std::string& header : it->second.includes) visit(header);
    path.pop_back();
    marks[name] = Mark::Done;
  };
  for (const auto& [name, source] : sources) visit(name);
}

}  // namespace
