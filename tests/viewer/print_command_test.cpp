// Runs the built quorbelix-lumenscopia on the cases of tests/viewer/cases:
// NAME/main.pb with its include files, NAME.args (one argument per line) and
// either NAME.expected, the exact standard output of a run that succeeds, or
// NAME.refused, for a run that must fail: its exit code on the first line and
// the first line of standard error on the second (a usage text may follow
// it), with nothing on standard output. Each case is copied into a temporary
// folder and started there with a relative source name.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct Outcome {
  int code = -1;
  std::string out, err;
};

class PrintCommand : public testing::Test {
 protected:
  void SetUp() override {
    work_ = fs::temp_directory_path() / ("qblx_print_" + std::to_string(::getpid()));
    fs::remove_all(work_);
    fs::create_directories(work_);
  }
  void TearDown() override { fs::remove_all(work_); }

  // Copies case `name` and runs the command in its folder.
  Outcome Run(const std::string& name, const std::vector<std::string>& args) {
    const fs::path folder = work_ / name;
    fs::copy(fs::path(QBLX_VIEWER_CASES) / name, folder, fs::copy_options::recursive);
    std::string command = "cd " + Quoted(folder.string()) + " && " + Quoted(QBLX_LUMENSCOPIA);
    for (const std::string& arg : args) command += " " + Quoted(arg);
    command += " >" + Quoted((work_ / "out").string()) + " 2>" + Quoted((work_ / "err").string());
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(work_ / "out"),
            ReadFile(work_ / "err")};
  }

  // `--print main.pb` and the lines of NAME.args.
  Outcome RunCase(const std::string& name) {
    std::vector<std::string> args{"--print", "main.pb"};
    std::istringstream extra(ReadFile(fs::path(QBLX_VIEWER_CASES) / (name + ".args")));
    for (std::string line; std::getline(extra, line);)
      if (!line.empty()) args.push_back(line);
    return Run(name, args);
  }

  fs::path work_;
};

TEST_F(PrintCommand, CasesPrintTheirExpectedLines) {
  int cases = 0;
  for (const auto& entry : fs::directory_iterator(QBLX_VIEWER_CASES)) {
    if (entry.path().extension() != ".expected") continue;
    const std::string name = entry.path().stem().string();
    const Outcome outcome = RunCase(name);
    EXPECT_EQ(outcome.code, 0) << name;
    EXPECT_EQ(outcome.err, "") << name;
    EXPECT_EQ(outcome.out, ReadFile(entry.path())) << name;
    ++cases;
  }
  EXPECT_GT(cases, 0) << "no case found in " << QBLX_VIEWER_CASES;
}

TEST_F(PrintCommand, RefusedCasesFailWithTheirCodeAndFirstErrorLine) {
  int cases = 0;
  for (const auto& entry : fs::directory_iterator(QBLX_VIEWER_CASES)) {
    if (entry.path().extension() != ".refused") continue;
    const std::string name = entry.path().stem().string();
    std::istringstream expected(ReadFile(entry.path()));
    std::string code, firstLine;
    std::getline(expected, code);
    std::getline(expected, firstLine);
    const Outcome outcome = RunCase(name);
    EXPECT_EQ(outcome.code, std::stoi(code)) << name;
    EXPECT_EQ(outcome.out, "") << name;
    EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')), firstLine) << name;
    ++cases;
  }
  EXPECT_GT(cases, 0) << "no refused case found in " << QBLX_VIEWER_CASES;
}


TEST_F(PrintCommand, MissingIncludeIsReportedWithExitCodeOne) {
  const Outcome outcome = Run("missing_include", {"--print", "main.pb"});
  EXPECT_EQ(outcome.code, 1);
  EXPECT_EQ(outcome.out, "");
  // The include is named by its full path, its backslash read as a separator.
  EXPECT_EQ(outcome.err, "Quorbelix - Lumenscopia: Couldn't read source file! (" +
                             fs::canonical(work_ / "missing_include").string() +
                             "/lib/missing.pbi)\n");
}

TEST_F(PrintCommand, VersionHelpAndRefusedOptions) {
  Outcome outcome = Run("new_object", {"--version"});
  EXPECT_EQ(outcome.code, 0);
  EXPECT_EQ(outcome.out, "quorbelix-lumenscopia " QBLX_VERSION "\n");
  outcome = Run("class_tree", {"--print", "main.pb", "--sorted"});
  EXPECT_EQ(outcome.code, 2);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err.rfind("usage: quorbelix-lumenscopia", 0), 0u);
}

}  // namespace
