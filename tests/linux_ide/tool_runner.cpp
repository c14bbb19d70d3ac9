/*
 * Runs one external tool the way the IDE runs an entry of its tools list, for tests that check
 * what a tool does to the editor. Start writes the editor's text plus its settings block wherever
 * the arguments name a temporary or compile file. It then substitutes the placeholders, splits the
 * line into arguments, forks and executes the command with its standard error sent to a file.
 * Finish must follow Start: it polls for the tool's exit until a deadline, collects standard error
 * and, for a waiting tool with reload mode 2, rebuilds the editor from the temporary copy. The
 * destructor kills a tool that is still running.
 */
#include "linux_ide/tool_runner.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace qblx {
namespace {

namespace fs = std::filesystem;

constexpr char kOptions[] = "; IDE Options = ";

// Compares `word` against the upper-cased text at `at`, so `word` itself must be given in upper
// case; a word running past the end of `text` never matches.
bool StartsWithNoCase(const std::string& text, size_t at, const std::string& word) {
  if (text.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
  return true;
}

// Splits an argument line as the IDE does: at blanks, with double quotes
// holding blanks together (the quotes themselves dropped).
std::vector<std::string> SplitArguments(const std::string& line) {
  std::vector<std::string> args;
  std::string arg;
  bool quoted = false, any = false;
  // Example: `a "b c" ""` gives three arguments, "a", "b c" and "", because a quote alone sets
  // `any` and so keeps an empty quoted argument, while runs of blanks give none.
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (c == ' ' && !quoted) {
      if (any) args.push_back(arg);
      arg.clear();
      any = false;
    } else {
      arg += c;
      any = true;
    }
  }
  if (any) args.push_back(arg);
  return args;
}

// Reads the decimal number after `key`, where the key must start a line (hence the leading "\n");
// `fallback` when the key is absent.
long KeyValue(const std::string& block, const std::string& key, long fallback) {
  const size_t at = block.find("\n" + key);
  if (at == std::string::npos) return fallback;
  return std::strtol(block.c_str() + at + 1 + key.size(), nullptr, 10);
}

}  // namespace

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string IdeSettingsBlock(const Editor& editor) {
  std::string block = std::string(kOptions) + "PureBasic 6.10 LTS (Linux - x64)\n";
  if (editor.line > 1) block += "; CursorPosition = " + std::to_string(editor.line - 1) + "\n";
  block += "; CursorColumn = " + std::to_string(editor.column) + "\n";
  block += "; FirstLine = 0\n; EnableXP\n";
  return block;
}

IdeToolRunner::IdeToolRunner(fs::path temp, fs::path preferences, bool display, bool byHand)
    : temp_(std::move(temp)), preferences_(std::move(preferences)), display_(display),
      byHand_(byHand) {}

// Kills and reaps a tool whose Finish was never reached or did not end it, so no child outlives
// the runner.
IdeToolRunner::~IdeToolRunner() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

bool IdeToolRunner::Start(const ToolEntry& tool, const Editor& editor) {
  tool_ = tool;
  editor_ = editor;
  // Cleared so that Finish loads and removes a copy only when this run's arguments asked for
  // %TEMPFILE.
  copy_.clear();
  std::string saved = editor.text;
  // The block must begin on its own line, since Finish looks for it as "\n" plus the options key;
  // empty text gets no newline, so its block starts at offset 0.
  if (!saved.empty() && saved.back() != '\n') saved += '\n';
  saved += IdeSettingsBlock(editor);
  const std::string cursor = std::to_string(editor.line) + "x" + std::to_string(editor.column);
  const std::string folder = editor.file.parent_path().string() + "/";

  // The placeholders, longer names first where one starts another.
  std::string line;
  const std::string& in = tool.arguments;
  for (size_t i = 0; i < in.size();) {
    if (in[i] != '%') {
      line += in[i++];
    } else if (StartsWithNoCase(in, i, "%TEMPFILE")) {
      // Every %TEMPFILE writes a new numbered file, and `copy_` keeps only the last one, which is
      // the one Finish reads back.
      copy_ = temp_ / ("PureBasic_TempFile" + std::to_string(copies_++) + ".pb");
      WriteBytes(copy_, saved);
      line += copy_.string();
      i += 9;
    } else if (StartsWithNoCase(in, i, "%COMPILEFILE")) {
      const fs::path compile = temp_ / "PB_EditorOutput.pb";
      WriteBytes(compile, saved);
      line += compile.string();
      i += 12;
    } else if (StartsWithNoCase(in, i, "%FILE")) {
      line += editor.file.string();
      i += 5;
    } else if (StartsWithNoCase(in, i, "%PATH")) {
      line += folder;
      i += 5;
    } else if (StartsWithNoCase(in, i, "%CURSOR")) {
      line += cursor;
      i += 7;
    } else {
      line += in[i++];
    }
  }
  const std::vector<std::string> args = SplitArguments(line);
  // The IDE reads nothing a tool writes; the test keeps standard error.
  errors_ = temp_ / ("tool-errors" + std::to_string(copies_++) + ".txt");
  WriteBytes(errors_, "");

  pid_ = ::fork();
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    // Exit code 126 marks a child that failed before exec; 127 below marks a failed execv, and
    // Finish reports both as ordinary exit codes.
    if (::chdir(editor.file.parent_path().c_str()) != 0) ::_exit(126);
    if (!std::freopen(errors_.c_str(), "w", stderr)) ::_exit(126);
    if (!display_) {
      ::unsetenv("DISPLAY");
      ::unsetenv("WAYLAND_DISPLAY");
    }
    const std::pair<const char*, std::string> variables[] = {
        {"PB_TOOL_IDE", "/opt/purebasic/compilers/purebasic"},
        {"PB_TOOL_Compiler", "/opt/purebasic/compilers/pbcompiler"},
        {"PB_TOOL_Preferences", (preferences_ / "purebasic.prefs").string()},
        {"PB_TOOL_MainWindow", "94413051437776"},
        {"PB_TOOL_Language", "English"},
        {"PB_TOOL_FileList", editor.file.string()},
        {"PB_TOOL_Scintilla", "94413052961024"},
        {"PB_TOOL_Cursor", cursor},
        {"PB_TOOL_Selection", cursor + "x" + cursor},
        {"PB_TOOL_Word", ""},
    };
    // With `byHand_` every PB_TOOL_* variable is left unset, as when the tool is started from a
    // terminal.
    for (const auto& [name, value] : variables)
      if (!byHand_) ::setenv(name, value.c_str(), 1);
    // argv[0] is the command path itself, followed by the split arguments and the terminating null
    // that execv requires.
    std::vector<char*> argv{const_cast<char*>(tool.command.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(tool.command.c_str(), argv.data());
    ::_exit(127);
  }
  return true;
}

ToolOutcome IdeToolRunner::Finish(int milliseconds) {
  ToolOutcome outcome;
  outcome.editor = editor_;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  int status = 0;
  // Polls every 10 ms without blocking; if Start failed or Finish already ran, `pid_` is not
  // positive and the loop is skipped.
  while (pid_ > 0) {
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      pid_ = -1;
      outcome.ended = true;
      // A tool ended by a signal has no exit status and reports -1.
      outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    // On timeout the tool is killed and reaped, and `ended` stays false, which also blocks the
    // reload below.
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  outcome.errors = ReadBytes(errors_);
  if (copy_.empty()) return outcome;
  outcome.copyText = ReadBytes(copy_);
  if (outcome.ended && (tool_.flags & 1) && tool_.reloadSource == 2) {
    // The IDE cuts the settings block off and reads the cursor from it.
    const std::string& copy = outcome.copyText;
    // The last settings block counts; the kept text ends with the newline before it (block + 1),
    // and without a block the whole copy becomes the text.
    const size_t block = copy.rfind(std::string("\n") + kOptions);
    outcome.editor.text = block == std::string::npos ? copy : copy.substr(0, block + 1);
    const std::string settings = block == std::string::npos ? "" : copy.substr(block);
    outcome.editor.line = int(KeyValue(settings, "; CursorPosition = ", 0)) + 1;
    outcome.editor.column = int(KeyValue(settings, "; CursorColumn = ", 1));
  }
  // Only the temporary copy is removed; the standard error file stays in `temp_`.
  fs::remove(copy_);
  return outcome;
}

}  // namespace qblx
