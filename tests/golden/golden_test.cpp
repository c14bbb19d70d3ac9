// The golden regression suite: every case is a PureBasic source NAME.pb (with
// include files under NAME/ where the case needs them), its expected
// translation NAME.expected.pb, the expected marker copies under
// NAME.expected/, and the expected message boxes NAME.messages ("Title: text"
// per box, in order). Each case runs through the real TranslateFile on copies
// in a temporary folder.
//
// QBLX_UPDATE_GOLDEN=1 writes the actual results as the new expected files;
// review the diff before committing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "foundation/run_context.h"
#include "preprocessor/driver.h"
#include "preprocessor/file_names.h"
#include "support/test_util.h"

namespace fs = std::filesystem;

namespace qblx {
namespace {

const fs::path kCases = QBLX_GOLDEN_DIR;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += text[i];
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

size_t LineCount(const std::string& bytes) {
  size_t lines = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
      ++lines;
  }
  if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r') ++lines;
  return lines;
}

// A readable report of where two texts differ: every differing line with
// its number, expected ("-") above actual ("+"), and visible line ends.
std::string Diff(const std::string& expected, const std::string& actual) {
  const auto want = SplitLines(expected);
  const auto got = SplitLines(actual);
  std::ostringstream out;
  const size_t n = std::max(want.size(), got.size());
  int shown = 0;
  for (size_t i = 0; i < n && shown < 20; ++i) {
    const std::string* w = i < want.size() ? &want[i] : nullptr;
    const std::string* g = i < got.size() ? &got[i] : nullptr;
    if (w && g && *w == *g) continue;
    ++shown;
    out << "line " << i + 1 << ":\n";
    out << "  - " << (w ? "[" + *w + "]" : "(none)") << "\n";
    out << "  + " << (g ? "[" + *g + "]" : "(none)") << "\n";
  }
  if (shown == 0) out << "(only line ends or the byte-order mark differ)\n";
  return out.str();
}

std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kCases)) {
    const std::string file = entry.path().filename().string();
    const std::string suffix = ".pb";
    if (entry.is_regular_file() && file.size() > suffix.size() &&
        file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0 &&
        file.find(".expected.") == std::string::npos)
      names.push_back(file.substr(0, file.size() - suffix.size()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Every file below `root`, relative, with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> files;
  if (!fs::exists(root)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), root).generic_string()] = ReadBytes(entry.path());
  return files;
}

class Golden : public ::testing::TestWithParam<std::string> {};

TEST_P(Golden, TranslatesAsExpected) {
  const std::string name = GetParam();
  const bool update = std::getenv("QBLX_UPDATE_GOLDEN") != nullptr;
  TempFolder work;
  fs::copy_file(kCases / (name + ".pb"), work.path() / (name + ".pb"));
  if (fs::exists(kCases / name))
    fs::copy(kCases / name, work.path() / name, fs::copy_options::recursive);
  const auto sources = Snapshot(work.path());

  // Relative include names resolve against the current directory, which the
  // program sets to the source's folder.
  const fs::path previous = fs::current_path();
  fs::current_path(work.path());
  TestRun run;
  const Str source = work.File(name + ".pb");
  try {
    TranslateFile(run.ctx, source, StandaloneDestination(source), 0, u"");
  } catch (const ProgramExit&) {
  }
  fs::current_path(previous);

  // The user's own files are never changed.
  const auto after = Snapshot(work.path());
  for (const auto& [file, bytes] : sources) {
    ASSERT_TRUE(after.count(file)) << file << " was removed";
    EXPECT_EQ(after.at(file), bytes) << file << " was changed";
  }

  // Every written file: the translation and each marker copy.
  std::map<std::string, std::string> written;
  for (const auto& [file, bytes] : after)
    if (!sources.count(file)) written[file] = bytes;

  const std::string messages = run.platform.BoxLog();
  if (update) {
    for (const auto& [file, bytes] : written) {
      const bool top = file == name + "_QBLX.pb";
      WriteBytes(top ? kCases / (name + ".expected.pb") : kCases / (name + ".expected") / file,
                 bytes);
    }
    if (messages.empty()) {
      fs::remove(kCases / (name + ".messages"));
    } else {
      WriteBytes(kCases / (name + ".messages"), messages);
    }
    return;
  }

  std::map<std::string, std::string> expected;
  if (fs::exists(kCases / (name + ".expected.pb")))
    expected[name + "_QBLX.pb"] = ReadBytes(kCases / (name + ".expected.pb"));
  for (const auto& [file, bytes] : Snapshot(kCases / (name + ".expected"))) expected[file] = bytes;

  for (const auto& [file, bytes] : expected) {
    ASSERT_TRUE(written.count(file)) << file << " was not written";
    EXPECT_TRUE(written.at(file) == bytes) << file << " differs:\n" << Diff(bytes, written.at(file));
  }
  for (const auto& [file, bytes] : written)
    EXPECT_TRUE(expected.count(file)) << file << " was written but is not expected";

  // A translation never adds or removes a line.
  for (const auto& [file, bytes] : written) {
    const std::string sourceFile = file == name + "_QBLX.pb" ? name + ".pb"
                                   : IsMarkerCopy(U(file)) ? ToUtf8(MarkerCopySource(U(file)))
                                                           : file;
    ASSERT_TRUE(sources.count(sourceFile)) << file << " has no source";
    EXPECT_EQ(LineCount(bytes), LineCount(sources.at(sourceFile))) << file;
  }

  const std::string wantMessages = ReadBytes(kCases / (name + ".messages"));
  EXPECT_EQ(messages, wantMessages) << "message boxes differ";
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden, ::testing::ValuesIn(CaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                           std::string id = param.param;
                           for (char& c : id)
                             if (!std::isalnum(uint8_t(c))) c = '_';
                           return id;
                         });

}  // namespace
}  // namespace qblx
