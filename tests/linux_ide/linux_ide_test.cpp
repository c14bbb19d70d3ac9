// The Linux programs as the IDE runs them, on a virtual X server: the class
// viewer on Ctrl+1 through the IDE's temporary copy, and the translation
// errors of a compile as windows. The IDE is played by the stand-in tool
// runner, the user by key presses through XTEST.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "linux_ide/tool_runner.h"
#include "linux_ide/x_input.h"

namespace qblx {
namespace {

namespace fs = std::filesystem;

constexpr int kDeadlineMs = 20000;
constexpr char kViewerTitle[] = "Quorbelix - Lumenscopia";
constexpr char kErrorTitle[] = "Quorbelix - Preprocessor - Error";

// A project folder, the IDE's temporary folder and its preference folder.
class LinuxIde : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("qblx-linux-ide-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "tmp");
    fs::create_directories(root_ / "prefs");
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path Source(const std::string& name, const std::string& text) {
    WriteBytes(root_ / "project" / name, text);
    return root_ / "project" / name;
  }
  IdeToolRunner Runner(bool display = true, bool byHand = false) {
    return IdeToolRunner(root_ / "tmp", root_ / "prefs", display, byHand);
  }
  fs::path root_;
};

// The tool entry the Linux installer writes for the viewer.
ToolEntry ViewerTool() { return {QBLX_LUMENSCOPIA, "\"%TEMPFILE\" %CURSOR", 1, 2}; }

constexpr char kShapes[] =
    "Class Shape\n"
    "  Public w.d\n"
    "  Public Method Init(w.d)\n"
    "    This\\w = w\n"
    "  EndMethod\n"
    "  Public Method Area()\n"
    "    MethodReturn This\\w * This\\w\n"
    "  EndMethod\n"
    "EndClass\n";

struct ViewerCase {
  const char* what;
  std::string source;                 // Main.pb, beside lib/Shapes.pbi
  int line, column;                   // the cursor
  std::vector<std::string> keys;      // pressed in the window; none: no window
  std::string text;                   // the editor's text afterwards
  int lineAfter, columnAfter;
};

TEST_F(LinuxIde, ViewerOnCtrl1EditsTheSourceThroughTheTemporaryCopy) {
  XInput x;
  ASSERT_TRUE(x.connected()) << "no X display";
  const std::string member = std::string(kShapes) + "Define *s.Shape = NewObject.Shape(2)\n*s\\\n";
  const std::string include =
      "XIncludeFile \"lib/Shapes.pbi\"\nDefine *s.Shape = NewObject.Shape(2)\n*s\\\n";
  const std::string tree = std::string(kShapes) + "Define *t.\n";
  const std::string creation = std::string(kShapes) + "*s = NewObject.Shape\n";
  const ViewerCase cases[] = {
      // Rows: the header, Attributes, w (selected), Methods, Init(w.d), Area().
      {"pick a member", member, 11, 4, {"Down", "Down", "Down", "Return"},
       std::string(kShapes) + "Define *s.Shape = NewObject.Shape(2)\n*s\\Area()\n", 11, 10},
      {"pick a member of a class in an include file", include, 3, 4, {"Return"},
       "XIncludeFile \"lib/Shapes.pbi\"\nDefine *s.Shape = NewObject.Shape(2)\n*s\\w\n", 3, 5},
      {"pick a class from the class tree", tree, 10, 11, {"Return"},
       std::string(kShapes) + "Define *t.Shape\n", 10, 16},
      {"typed letters select the first row starting with them", member, 11, 4,
       {"a", "r", "Return"},
       std::string(kShapes) + "Define *s.Shape = NewObject.Shape(2)\n*s\\Area()\n", 11, 10},
      {"Escape changes nothing", member, 11, 4, {"Down", "Escape"}, member, 11, 4},
      {"NewObject pastes the Init parameters without a window", creation, 10, 21, {},
       std::string(kShapes) + "*s = NewObject.Shape(w.d)\n", 10, 26},
  };
  for (const ViewerCase& c : cases) {
    SCOPED_TRACE(c.what);
    Source("lib/Shapes.pbi", kShapes);
    const Editor editor{Source("Main.pb", c.source), c.source, c.line, c.column};
    IdeToolRunner runner = Runner();
    ASSERT_TRUE(runner.Start(ViewerTool(), editor));
    if (!c.keys.empty()) {
      const Window window = x.WaitForWindow(kViewerTitle, kDeadlineMs);
      ASSERT_NE(window, 0u);
      for (const std::string& key : c.keys) x.Press(window, key);
    }
    const ToolOutcome outcome = runner.Finish(kDeadlineMs);
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.errors, "");
    EXPECT_EQ(outcome.editor.text, c.text);
    EXPECT_EQ(outcome.editor.line, c.lineAfter);
    EXPECT_EQ(outcome.editor.column, c.columnAfter);
    EXPECT_FALSE(x.FindWindow(kViewerTitle));
  }
  // Leaving the class tree keeps its check boxes in the IDE's preference
  // folder, in the file the Windows viewer writes.
  EXPECT_EQ(ReadBytes(root_ / "prefs" / "Quorbelix Lumenscopia.ini"),
            "\xEF\xBB\xBF\r\n"
            "CheckBoxGadget_ShowProcedures = 0\r\nCheckBoxGadget_Polymorphed = 1\r\n"
            "CheckBoxGadget_OnlyPublic = 1\r\nTreeGadget_State = 0\r\n");
}

// Why the viewer cannot complete, which it would write into the IDE's log
// on Windows, comes in a window at the pointer: the IDE drops a tool's
// output. The source stays as it was.
TEST_F(LinuxIde, ViewerMessagesAreWindows) {
  XInput x;
  ASSERT_TRUE(x.connected()) << "no X display";
  const struct {
    const char* what;
    std::string source;
    int line, column;
  } cases[] = {
      {"a class that does not exist", std::string(kShapes) + "*c = NewObject.Cricle\n", 10, 21},
      {"a pointer without a class", "Define *q\n*q\\\n", 2, 4},
      {"an attribute of a basic type", std::string(kShapes) + "Define *s.Shape\n*s\\w\\\n", 11, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Editor editor{Source("Main.pb", c.source), c.source, c.line, c.column};
    IdeToolRunner runner = Runner();
    ASSERT_TRUE(runner.Start(ViewerTool(), editor));
    const Window window = x.WaitForWindow(kViewerTitle, kDeadlineMs);
    ASSERT_NE(window, 0u);
    x.Press(window, "Return");
    const ToolOutcome outcome = runner.Finish(kDeadlineMs);
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.editor.text, c.source);
  }
}

TEST_F(LinuxIde, TranslationErrorsAtDebugStartAreWindowsOnlyOnADisplay) {
  XInput x;
  ASSERT_TRUE(x.connected()) << "no X display";
  const std::string source =
      "Class Shape\nEndClass\nDefine *a.Shape = NewObject.Shap()\nDefine *b.Shape = NewObject.Shpe()\n";
  const Editor editor{Source("Main.pb", source), source, 1, 1};
  const ToolEntry debugStart{QBLX_QUORBELIX,
                             "DebugStart \"%CompileFile\" \"%CompileFile\" \"%Path\" Format", 1, 0};
  const std::string compile = (root_ / "tmp" / "PB_EditorOutput.pb").string();
  {
    IdeToolRunner runner = Runner();
    ASSERT_TRUE(runner.Start(debugStart, editor));
    // One window per error, in order, each waited for.
    for (const char* line : {"3", "4"}) {
      SCOPED_TRACE(line);
      const Window window = x.WaitForWindow(kErrorTitle, kDeadlineMs);
      ASSERT_NE(window, 0u);
      EXPECT_EQ(x.Title(window), kErrorTitle);
      x.Press(window, "Return");
      ASSERT_TRUE(x.WaitUntilGone(kErrorTitle, kDeadlineMs));
    }
    const ToolOutcome outcome = runner.Finish(kDeadlineMs);
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.errors, "");
    // The translation went on past the errors and was written.
    EXPECT_NE(ReadBytes(compile).find("Shape_QBLX_NewObject"), std::string::npos);
  }
  // Without a display, or run by hand from a terminal: no window, the
  // lines on standard error.
  for (const bool byHand : {false, true}) {
    SCOPED_TRACE(byHand ? "by hand" : "without a display");
    IdeToolRunner runner = Runner(byHand, byHand);
    ASSERT_TRUE(runner.Start(debugStart, editor));
    const ToolOutcome outcome = runner.Finish(kDeadlineMs);
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.errors, compile + ":3:19: error: Class not found: Shap\n" + compile +
                                  ":3:19: note: did you mean \"Shape\"?\n" + compile +
                                  ":4:19: error: Class not found: Shpe\n" + compile +
                                  ":4:19: note: did you mean \"Shape\"?\n");
    EXPECT_FALSE(x.FindWindow(kErrorTitle));
  }
}

}  // namespace
}  // namespace qblx
