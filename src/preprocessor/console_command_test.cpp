/*
 * Runs RunConsoleCommand end to end against a FakePlatform and checks option handling, usage
 * errors, unreadable sources, error lines against exit codes, and the switch to windows. Each test
 * writes its sources into a TempFolder and runs them through RunCommand. It then compares the exit
 * code, the text on both streams and the platform's box log. Where windows matter, the launcher is
 * a lambda that records each argument list it receives and returns a chosen exit code, or nothing
 * to stand for a window program that cannot be run.
 */
#include "preprocessor/console_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

#include "support/test_util.h"

namespace qblx {
namespace {

// What one run leaves visible: the exit code, the text written to each stream, and the platform's
// box log, whose lines read "Title: text".
struct Outcome {
  int code;
  std::string out, err, boxes;
};

// A run moves into the source's folder; the test's own folder comes back.
Outcome RunCommand(FakePlatform& platform, const std::vector<Str>& args,
                   const WindowLauncher& windows = {}) {
  // The folder is saved before the run and set back after it, so one case's change of folder
  // cannot reach the next case or test.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::ostringstream out, err;
  const int code = RunConsoleCommand(platform, args, out, err, windows);
  std::filesystem::current_path(previous);
  return {code, out.str(), err.str(), platform.BoxLog()};
}

TEST(ConsoleCommand, OptionsAndUsageErrors) {
  // The exact --version output is the program name, a space, the build's QBLX_VERSION and a line
  // feed.
  const std::string version = std::string("quorbelix ") + QBLX_VERSION + "\n";
  // The cases show three rules. Help wins even when an unknown option follows it. An unknown
  // option after a file name is still refused. A lone "--" counts as no file at all.
  struct Case {
    std::vector<Str> args;
    int code;
    std::string out;       // exact, or "usage"
    std::string errStart;  // start of standard error, then the usage text
  } cases[] = {
      {{u"--help"}, 0, "usage", ""},
      {{u"-h", u"-x"}, 0, "usage", ""},
      {{u"--version"}, 0, version, ""},
      {{u"-x"}, 2, "", "quorbelix: unknown option '-x'\n"},
      {{u"Game.pb", u"--foo"}, 2, "", "quorbelix: unknown option '--foo'\n"},
      {{}, 2, "", "quorbelix: no source file given\n"},
      {{u"--"}, 2, "", "quorbelix: no source file given\n"},
  };
  // Each case gets a fresh FakePlatform, so boxes and dialog counts never carry over from an
  // earlier case.
  for (const Case& c : cases) {
    FakePlatform platform;
    const Outcome o = RunCommand(platform, c.args);
    // The expected error start is streamed with the failure message so that a failing case can be
    // told apart from the others.
    EXPECT_EQ(o.code, c.code) << c.errStart;
    EXPECT_EQ(o.out, c.out == "usage" ? ConsoleUsage() : c.out);
    // A usage error is its one-line message followed by the whole usage text; a successful run
    // writes nothing to the error stream.
    EXPECT_EQ(o.err, c.errStart.empty() ? "" : c.errStart + ConsoleUsage());
    EXPECT_EQ(o.boxes, "");
    EXPECT_EQ(platform.dialogCalls, 0);
  }
}

TEST(ConsoleCommand, MissingOrUnreadableSourceFails) {
  TempFolder folder;
  // Writing a file inside "sub" creates that folder, so the second case names a path that exists
  // but is a folder and not a readable source.
  folder.Write("sub/keep.txt", "");
  const Str missing = folder.File("missing.pb");
  // The third case uses the IDE's event form, with the missing file as both the second and third
  // argument; it fails the same way.
  struct Case {
    std::vector<Str> args;
    std::string box;
  } cases[] = {
      {{missing}, "Couldn't read source file! (" + ToUtf8(missing) + ")"},
      {{folder.File("sub")}, "Couldn't read source file! (" + ToUtf8(folder.File("sub")) + ")"},
      {{u"compilestart", missing, missing, folder.File(""), u""},
       "Couldn't read source file! (" + ToUtf8(missing) + ")"},
  };
  for (const Case& c : cases) {
    FakePlatform platform;
    const Outcome o = RunCommand(platform, c.args);
    // An unreadable source gives 1 even in the event form, unlike errors in the user's code, which
    // give 0 there.
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.boxes, "Quorbelix - Preprocessor: " + c.box + "\n");
    EXPECT_EQ(platform.dialogCalls, 0);
  }
  // No destination is made for a source that could not be read; missing_QBLX.pb would be its
  // standalone name.
  EXPECT_FALSE(folder.Exists("missing_QBLX.pb"));
}

TEST(ConsoleCommand, TranslatesAFileNamedAfterTheOptionsEnd) {
  TempFolder folder;
  folder.Write("-Game.pb", "Debug 1\r\n");
  FakePlatform platform;
  // After "--" an argument is a file name even when it starts with a dash.
  const Outcome o = RunCommand(platform, {u"--", folder.File("-Game.pb")});
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.err, "");
  EXPECT_TRUE(folder.Exists("-Game_QBLX.pb"));
  // On success a box names the folder in which the files were created, quoted.
  EXPECT_EQ(o.boxes, "Quorbelix - Preprocessor: Files were created in: \"" + ToUtf8(folder.File("")) +
                         "\"\n");
}

TEST(ConsoleCommand, TranslationErrorsAreLocatedLinesAndFailOnlyByHand) {
  TempFolder folder;
  // The include file calls Parent\Redraw() inside Circle, although Shape declares no Redraw.
  // Main.pb misspells Circle as Cirle.
  folder.Write("lib/Shapes.pbi",
               "Class Shape\r\nEndClass\r\nClass Circle Extends Shape\r\n  Public Method Draw()\r\n"
               "    Parent\\Redraw()\r\n  EndMethod\r\nEndClass\r\n");
  const std::string source = "XIncludeFile \"lib/Shapes.pbi\"\r\n*c.Circle = NewObject.Cirle()\r\n";
  folder.Write("Main.pb", source);
  // This platform is used only for FullPathName, so the expected line names the include file the
  // way the platform reports its full path.
  FakePlatform system;  // the include file's path as the system writes it
  const std::string lines =
      ToUtf8(system.FullPathName(folder.File("lib/Shapes.pbi"))) +
      ":5:5: error: Parent method \"Redraw()\" does Not exist in class \"Circle\"!\n" +
      ToUtf8(folder.File("Main.pb")) + ":2:13: error: Class not found: Cirle\n" +
      ToUtf8(folder.File("Main.pb")) + ":2:13: note: did you mean \"Circle\"?\n";
  {
    FakePlatform platform;
    const Outcome o = RunCommand(platform, {folder.File("Main.pb")});
    // Translated by hand, any error line makes the exit code 1.
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.err, lines);
    EXPECT_TRUE(folder.Exists("Main_QBLX.pb"));  // still written
    // The created-files box is still shown after errors.
    EXPECT_EQ(o.boxes, "Quorbelix - Preprocessor: Files were created in: \"" +
                           ToUtf8(folder.File("")) + "\"\n");
  }
  {
    // At the IDE's event the same lines, and the exit code the IDE expects.
    FakePlatform platform;
    // The event run uses the same text under a new name, passed as both files, so each run
    // translates a fresh copy.
    folder.Write("Compile.pb", source);
    const Str compile = folder.File("Compile.pb");
    const Outcome o = RunCommand(platform, {u"compilestart", compile, compile, folder.File(""), u""});
    // At the IDE's event the same errors end with exit code 0.
    EXPECT_EQ(o.code, 0);
    // Only the first line, for the include file, stays the same. The lines for the top file name
    // Compile.pb instead of Main.pb.
    EXPECT_EQ(o.err, lines.substr(0, lines.find('\n') + 1) + ToUtf8(compile) +
                         ":2:13: error: Class not found: Cirle\n" + ToUtf8(compile) +
                         ":2:13: note: did you mean \"Circle\"?\n");
    EXPECT_EQ(o.boxes, "");
  }
}

TEST(ConsoleCommand, StartedByTheIdeOnADisplayTheBoxesAreWindowsInOrder) {
  TempFolder folder;
  folder.Write("lib/Shapes.pbi",
               "Class Shape\nEndClass\nClass Circle Extends Shape\n  Public Method Draw()\n"
               "    Parent\\Redraw()\n  EndMethod\nEndClass\n");
  const std::string source = "XIncludeFile \"lib/Shapes.pbi\"\n*c.Circle = NewObject.Cirle()\n";
  const Str compile = folder.File("Compile.pb");
  FakePlatform system;
  const std::vector<std::vector<std::string>> windows = {
      {"--box", "error", "Quorbelix - Preprocessor - Error",
       "Parent method \"Redraw()\" does Not exist in class \"Circle\"!\n\nFile: " +
           ToUtf8(system.FullPathName(folder.File("lib/Shapes.pbi"))) + ", line 5"},
      {"--box", "error", "Quorbelix - Preprocessor - Error",
       "Class not found: Cirle\ndid you mean \"Circle\"?\n\nLine 2 of the source being compiled"}};
  const std::string lines =
      ToUtf8(system.FullPathName(folder.File("lib/Shapes.pbi"))) +
      ":5:5: error: Parent method \"Redraw()\" does Not exist in class \"Circle\"!\n" +
      ToUtf8(compile) + ":2:13: error: Class not found: Cirle\n" + ToUtf8(compile) +
      ":2:13: note: did you mean \"Circle\"?\n";
  // Windows are expected only when both an IDE variable and a display variable are set, and the
  // window program succeeds. The IDE variable may be PB_TOOL_IDE or PB_TOOL_Preferences, and the
  // display DISPLAY or WAYLAND_DISPLAY. An empty DISPLAY counts as no display.
  struct Case {
    const char* what;
    std::map<Str, Str> environment;
    std::optional<int> windowExit;  // nothing: the window program cannot be run
    // True when the errors should appear only as windows, with nothing on the error stream.
    bool asWindows;
  } cases[] = {
      {"IDE and display", {{u"PB_TOOL_IDE", u"/usr/bin/purebasic"}, {u"DISPLAY", u":0"}}, 0, true},
      {"Wayland", {{u"PB_TOOL_Preferences", u"/p"}, {u"WAYLAND_DISPLAY", u"wayland-0"}}, 0, true},
      {"no display", {{u"PB_TOOL_IDE", u"/usr/bin/purebasic"}, {u"DISPLAY", u""}}, 0, false},
      {"by hand", {{u"DISPLAY", u":0"}}, 0, false},
      {"window program missing", {{u"PB_TOOL_IDE", u"x"}, {u"DISPLAY", u":0"}}, std::nullopt, false},
      {"window program failed", {{u"PB_TOOL_IDE", u"x"}, {u"DISPLAY", u":0"}}, 3, false},
  };
  for (const Case& c : cases) {
    folder.Write("Compile.pb", source);  // each run translates it in place
    FakePlatform platform;
    platform.environment = c.environment;
    std::vector<std::vector<std::string>> started;
    // The launcher records each argument list and answers with the case's exit code, where nothing
    // means the window program could not be started.
    const Outcome o = RunCommand(platform, {u"debugstart", compile, compile, folder.File(""), u"Format"},
                                 [&](const std::vector<std::string>& args) {
                                   started.push_back(args);
                                   return c.windowExit;
                                 });
    // A debugstart event ends with 0 whatever happens to the windows.
    EXPECT_EQ(o.code, 0) << c.what;
    // If the window program is missing or fails, the errors fall back to lines on the error
    // stream.
    EXPECT_EQ(o.err, c.asWindows ? "" : lines) << c.what;
    EXPECT_EQ(o.boxes, "") << c.what;
    // With windowExit 0 and no windows expected, the launcher was never called. The missing
    // (nullopt) and failing (3) cases differ from 0, so they were tried. Both windows are expected
    // even then, so one failed launch does not stop the second.
    const bool tried = c.asWindows || c.windowExit != 0;
    EXPECT_EQ(started, tried ? windows : std::vector<std::vector<std::string>>()) << c.what;
  }
  // The toolset's own boxes too.
  FakePlatform platform;
  // The same environment also turns the toolset's own message into a window.
  platform.environment = {{u"PB_TOOL_IDE", u"x"}, {u"DISPLAY", u":0"}};
  std::vector<std::vector<std::string>> started;
  const Str missing = folder.File("missing.pb");
  const Outcome o = RunCommand(platform, {u"compilestart", missing, missing, folder.File(""), u""},
                               [&](const std::vector<std::string>& args) {
                                 started.push_back(args);
                                 return 0;
                               });
  // The unreadable-source message goes through the launcher and not the box log, under the plain
  // title without " - Error".
  EXPECT_EQ(o.boxes, "");
  EXPECT_EQ(started, (std::vector<std::vector<std::string>>{
                         {"--box", "error", "Quorbelix - Preprocessor",
                          "Couldn't read source file! (" + ToUtf8(missing) + ")"}}));
}

}  // namespace
}  // namespace qblx
