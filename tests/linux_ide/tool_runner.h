// A stand-in for the Linux IDE's tool runner, as the IDE runs a tool entry
// of its tools.prefs: it saves the editor's text where the arguments ask for
// it ("%TEMPFILE": a fresh PureBasic_TempFile<n>.pb with the settings block
// the IDE appends, cursor included; "%COMPILEFILE": PB_EditorOutput.pb),
// replaces the placeholders, sets the PB_TOOL_* variables, starts the
// command in the source's folder and, with the wait flag, waits for it; then,
// with ReloadSource 2, it loads the temporary copy back over the editor's
// text, cuts its settings block off and puts the cursor where the block says.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace qblx {

struct ToolEntry {
  std::string command;    // absolute path
  std::string arguments;  // with placeholders, as in tools.prefs
  int flags = 1;          // 1: wait until the tool quits
  int reloadSource = 0;   // 2: load %TEMPFILE back over the source
};

// The editor as the tool finds it: the source's file and text (with LF line
// ends) and the cursor, line and byte column from 1.
struct Editor {
  std::filesystem::path file;
  std::string text;
  int line = 1;
  int column = 1;
};

struct ToolOutcome {
  bool ended = false;  // within the deadline
  int exitCode = -1;
  Editor editor;       // after the reload, if any
  std::string copyText;  // the temporary copy as the tool left it
  std::string errors;    // what the tool wrote to standard error
};

class IdeToolRunner {
 public:
  // `temp` stands for /tmp/, `preferences` for ~/.purebasic/; `display`
  // false runs the tool without DISPLAY and WAYLAND_DISPLAY, `byHand` as a
  // user would from a terminal, without the PB_TOOL_* variables.
  IdeToolRunner(std::filesystem::path temp, std::filesystem::path preferences, bool display,
                bool byHand = false);
  ~IdeToolRunner();

  // Saves what the arguments need and starts the tool; false when it could
  // not be started.
  bool Start(const ToolEntry& tool, const Editor& editor);
  // Waits up to `milliseconds` (then ends the tool) and reloads the source.
  ToolOutcome Finish(int milliseconds);

 private:
  std::filesystem::path temp_, preferences_;
  bool display_;
  bool byHand_;
  ToolEntry tool_;
  Editor editor_;
  std::filesystem::path copy_;
  std::filesystem::path errors_;
  pid_t pid_ = -1;
  int copies_ = 0;
};

// The settings block the IDE appends to a saved copy of `editor`.
std::string IdeSettingsBlock(const Editor& editor);

// A whole file's bytes ("" when it cannot be read); a file written with its
// folders.
std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace qblx
