// Every code example of the user guide (docs/guide.md) is translated here and
// compared with the translation the guide shows, so the guide cannot drift
// from the program.
//
// In the guide, a fenced block ```purebasic is a source. Preceded by a line
// <!-- file: lib/Name.pbi --> it is an include file of the next example;
// without that line it is the example's main file, Example.pb. The blocks
// after the main file belong to the example: ```purebasic-translated is the
// expected translation of the main file, or, after <!-- file: NAME -->, of
// the file NAME written by the translation (a marker copy); ```messages is
// the expected message boxes, one "Title: text" per line. Every example
// shows its main file's translation.
//
// QBLX_UPDATE_GUIDE=1 writes the actual translations and messages into those
// blocks of the guide; review the diff before committing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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

const fs::path kGuide = QBLX_GUIDE_FILE;
constexpr const char* kMainFile = "Example.pb";
constexpr const char* kMainTranslation = "Example_QBLX.pb";

enum class Kind { Source, Translated, Messages };

struct Block {
  Kind kind;
  std::string file;    // from the marker line before the fence; "" for the main file
  size_t first = 0;    // index of the first content line
  size_t end = 0;      // index of the closing fence
  std::string text;    // the content, lines ended by "\n"
};

struct Example {
  size_t line = 0;  // of the main file's fence, counted from 1
  std::vector<Block> includes;
  Block main;
  std::vector<Block> expected;
};

std::vector<std::string> ReadLines(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string FileMarker(const std::string& line) {
  const std::string open = "<!-- file: ", close = " -->";
  if (line.rfind(open, 0) != 0 || line.size() < open.size() + close.size() ||
      line.compare(line.size() - close.size(), close.size(), close) != 0)
    return "";
  return line.substr(open.size(), line.size() - open.size() - close.size());
}

std::vector<Block> ReadBlocks(const std::vector<std::string>& lines) {
  static const std::map<std::string, Kind> kinds = {{"```purebasic", Kind::Source},
                                                    {"```purebasic-translated", Kind::Translated},
                                                    {"```messages", Kind::Messages}};
  std::vector<Block> blocks;
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto kind = kinds.find(lines[i]);
    if (kind == kinds.end()) continue;
    Block block{kind->second, i > 0 ? FileMarker(lines[i - 1]) : "", i + 1, i + 1, ""};
    while (block.end < lines.size() && lines[block.end] != "```") {
      block.text += lines[block.end] + "\n";
      ++block.end;
    }
    blocks.push_back(block);
    i = block.end;
  }
  return blocks;
}

std::vector<Example> ReadExamples(const std::vector<Block>& blocks) {
  std::vector<Example> examples;
  std::vector<Block> includes;
  for (const Block& block : blocks) {
    if (block.kind == Kind::Source && !block.file.empty()) {
      includes.push_back(block);
    } else if (block.kind == Kind::Source) {
      examples.push_back(Example{block.first, includes, block, {}});
      includes.clear();
    } else if (!examples.empty()) {
      examples.back().expected.push_back(block);
    }
  }
  return examples;
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The guide's text with Windows line ends, as the IDE saves sources.
void WriteSource(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::string bytes;
  for (char c : text) bytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  if (!text.empty() && text.back() != '\n') text += '\n';
  return text;
}

struct Outcome {
  std::map<std::string, std::string> written;  // file (relative, '/') -> text
  std::string messages;
};

Outcome Translate(const Example& example) {
  TempFolder work;
  for (const Block& include : example.includes) WriteSource(work.path() / include.file, include.text);
  WriteSource(work.path() / kMainFile, example.main.text);
  std::map<std::string, bool> sources;
  for (const auto& entry : fs::recursive_directory_iterator(work.path()))
    sources[fs::relative(entry.path(), work.path()).generic_string()] = true;

  const fs::path previous = fs::current_path();
  fs::current_path(work.path());
  TestRun run;
  const Str source = work.File(kMainFile);
  try {
    TranslateFile(run.ctx, source, StandaloneDestination(source), 0, u"");
  } catch (const ProgramExit&) {
  }
  fs::current_path(previous);

  Outcome outcome;
  for (const auto& entry : fs::recursive_directory_iterator(work.path())) {
    const std::string file = fs::relative(entry.path(), work.path()).generic_string();
    if (entry.is_regular_file() && !sources.count(file))
      outcome.written[file] = WithoutCarriageReturns(ReadBytes(entry.path()));
  }
  outcome.messages = run.platform.BoxLog();
  return outcome;
}

std::string Actual(const Outcome& outcome, const Block& block) {
  if (block.kind == Kind::Messages) return outcome.messages;
  const std::string file = block.file.empty() ? kMainTranslation : block.file;
  const auto found = outcome.written.find(file);
  return found == outcome.written.end() ? "(not written)\n" : found->second;
}

TEST(Guide, EveryExampleTranslatesAsShown) {
  std::vector<std::string> lines = ReadLines(kGuide);
  const std::vector<Example> examples = ReadExamples(ReadBlocks(lines));
  ASSERT_FALSE(examples.empty()) << "no examples in " << kGuide;
  const bool update = std::getenv("QBLX_UPDATE_GUIDE") != nullptr;

  std::vector<std::pair<const Block*, std::string>> replacements;
  for (const Example& example : examples) {
    SCOPED_TRACE("example at line " + std::to_string(example.line) + " of the guide");
    const Outcome outcome = Translate(example);
    bool showsMain = false, showsMessages = false;
    for (const Block& block : example.expected) {
      showsMain = showsMain || (block.kind == Kind::Translated && block.file.empty());
      showsMessages = showsMessages || block.kind == Kind::Messages;
      const std::string actual = Actual(outcome, block);
      if (update) {
        replacements.emplace_back(&block, actual);
      } else {
        EXPECT_EQ(block.text, actual) << (block.file.empty() ? kMainTranslation : block.file);
      }
    }
    EXPECT_TRUE(showsMain) << "the example shows no translation of its main file";
    // No translation adds or removes a line.
    const auto main = outcome.written.find(kMainTranslation);
    if (main != outcome.written.end()) {
      EXPECT_EQ(std::count(main->second.begin(), main->second.end(), '\n'),
                std::count(example.main.text.begin(), example.main.text.end(), '\n'));
    }
    if (!showsMessages) {
      EXPECT_EQ(outcome.messages, "") << "the example shows no messages";
    }
  }

  if (!update) return;
  // From the last block to the first, so earlier line numbers stay valid.
  for (auto r = replacements.rbegin(); r != replacements.rend(); ++r) {
    std::vector<std::string> content;
    std::istringstream in(r->second);
    for (std::string line; std::getline(in, line);) content.push_back(line);
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(r->first->first),
                lines.begin() + static_cast<std::ptrdiff_t>(r->first->end));
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(r->first->first), content.begin(),
                 content.end());
  }
  std::ofstream out(kGuide, std::ios::binary);
  for (const std::string& line : lines) out << line << "\n";
}

}  // namespace
}  // namespace qblx
