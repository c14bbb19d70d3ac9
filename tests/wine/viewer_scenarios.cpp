// The class viewer started the way the IDE starts it, against a stand-in IDE:
// where its window lies, what a choice pastes or where it moves the editor,
// how it ends and what it saves, the member list and the NewObject case, the
// log list, the backslash watcher and the clipboard.
#include <windows.h>
// After <windows.h>:
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "ide_driver.h"
#include "stand_in_ide.h"
#include "viewer_driver.h"

namespace qblx::wine {
namespace {

// Upper bound for every wait in these tests: a window showing, focus arriving, a process ending,
// the clipboard opening. WaitUntil returns false once it passes, so an assertion fails instead of
// the test hanging.
constexpr DWORD kDeadlineMs = 30000;
// WaitForWindow matches this title exactly. The hidden owner window checked in the first test
// carries it followed by " Invisible".
constexpr wchar_t kViewerTitle[] = L"Quorbelix - Lumenscopia";
// Tree headers join "Class:" and the class name with this non-breaking space, so a prefix built
// with a plain space finds no header row.
constexpr wchar_t kNbsp = L'\u00A0';

// The top source (the IDE's temporary copy of Main.pb) and its include file.
constexpr char kMainSource[] =
    "IncludeFile \"lib\\Shapes.pbi\"\r\n"                      // 0
    "\r\n"                                                     // 1
    "Class Circle Extends Shape\r\n"                           // 2
    "  Public radius.d = 1.5\r\n"                              // 3
    "  Public Method.d Area()\r\n"                             // 4
    "    MethodReturn 3.14 * This\\radius * This\\radius\r\n"  // 5
    "  EndMethod\r\n"                                          // 6
    "EndClass\r\n"                                             // 7
    "\r\n"                                                     // 8
    "Procedure Report(*s.Shape)\r\n"                           // 9
    "  Debug *s\\Area()\r\n"                                   // 10
    "EndProcedure\r\n"                                         // 11
    "\r\n"                                                     // 12
    "Define *shape.Shape = NewObject.Shape(2, 3)\r\n"          // 13
    "*shape\\\r\n"                                             // 14
    "*other = NewObject.Shape\r\n"                             // 15
    "*shape\\nothing\\\r\n";                                   // 16
// Written to lib\Shapes.pbi, which the first line of kMainSource includes. It gives Shape its
// protected w and h, Init(w.d, h.d) and Area(). Several tests expect "(w.d, h.d)" as the pasted
// text, and that text matches Init's parameter list.
constexpr char kShapesInclude[] =
    "Class Shape\r\n"
    "  Protect w.d\r\n"
    "  Protect h.d\r\n"
    "  Public Method Init(w.d, h.d)\r\n"
    "    This\\w = w\r\n"
    "    This\\h = h\r\n"
    "  EndMethod\r\n"
    "  Public Method.d Area()\r\n"
    "    MethodReturn This\\w * This\\h\r\n"
    "  EndMethod\r\n"
    "EndClass\r\n";

// Cursors as "PB_TOOL_Cursor" gives them (line and column from 1).
constexpr wchar_t kCursorElsewhere[] = L"2x1";
constexpr wchar_t kCursorBehindShape[] = L"15x8";
// Row index 15 is "*other = NewObject.Shape", 6 + 3 + 15 = 24 characters, so column 25 is just
// behind "Shape".
constexpr wchar_t kCursorBehindNewObject[] = L"16x25";
// Row index 16 is "*shape\nothing\", 7 + 7 + 1 = 15 characters, so column 16 is just behind the
// last backslash.
constexpr wchar_t kCursorBehindUnknownMember[] = L"17x16";

// Empty when QBLX_VIEWER is unset; SetUp asserts against that before anything is started.
std::wstring Viewer() { return WindowsPath(Env(L"QBLX_VIEWER")); }

// Each test deletes this file first, so FileExists afterwards tells whether that run of the viewer
// saved its settings.
std::wstring SettingsPath() {
  wchar_t folder[MAX_PATH] = {};
  ::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, folder);
  return std::wstring(folder) + L"\\Purebasic\\Quorbelix Lumenscopia.ini";
}

// Any attributes count, so a folder of that name would also count as existing.
bool FileExists(const std::wstring& path) {
  return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Widens each char on its own, which is right only for ASCII text such as kMainSource.
std::wstring Text(const char* ascii) { return std::wstring(ascii, ascii + strlen(ascii)); }

// The rows after the first row starting with `after`, up to the end.
const TreeItemSeen* FindRowAfter(const std::vector<TreeItemSeen>& rows, const std::wstring& after,
                                 const std::wstring& prefix) {
  // The search starts at the first `after` row itself, so that row is the result when it also
  // starts with `prefix`.
  const TreeItemSeen* start = FindRow(rows, after);
  if (!start) return nullptr;
  // FindRow takes a whole vector, hence the copy from `start` on. The offset found in the copy is
  // mapped back onto `rows`, so the result never points into the local copy that dies on return.
  // Example: start at index 5 and found at copy index 3 gives rows index 8.
  const std::vector<TreeItemSeen> rest(rows.begin() + (start - rows.data()), rows.end());
  const TreeItemSeen* found = FindRow(rest, prefix);
  return found ? start + (found - rest.data()) : nullptr;
}

// Each test gets fresh project folders, no settings file, and a running IDE thread whose three
// lists hold one line each.
class ViewerScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test starts a viewer
    // without a path.
    ASSERT_FALSE(Viewer().empty()) << "QBLX_VIEWER is not set";
    ::DeleteFileW(SettingsPath().c_str());
    // CreateDirectoryW fails harmlessly on folders that already exist, so reruns reuse them; the
    // files inside are rewritten below.
    std::wstring work = WindowsPath(Env(L"QBLX_WORK_DIR"));
    ::CreateDirectoryW(work.c_str(), nullptr);
    work += L"\\viewer";
    ::CreateDirectoryW(work.c_str(), nullptr);
    project_ = work + L"\\project";
    ::CreateDirectoryW(project_.c_str(), nullptr);
    ::CreateDirectoryW((project_ + L"\\lib").c_str(), nullptr);
    // The project holds Main.pb and lib\Shapes.pbi. The viewer reads the temporary copy but runs
    // in project_, where the relative include path resolves.
    ASSERT_TRUE(WriteFileBytes(project_ + L"\\Main.pb", kMainSource));
    ASSERT_TRUE(WriteFileBytes(project_ + L"\\lib\\Shapes.pbi", kShapesInclude));
    // The IDE hands its tools a copy in the temporary folder and runs them
    // in the source's folder.
    tempFile_ = work + L"\\PureBasic_TempFile0.pb";
    ASSERT_TRUE(WriteFileBytes(tempFile_, kMainSource));
    // Starts at most one viewer: once toolRun_ holds a run, later calls return at once, so the run
    // a test waits on is never replaced. The cursor behind "*shape\" makes that viewer open the
    // member list.
    ide_ = std::make_unique<StandInIdeThread>(Text(kMainSource), [this] {
      if (toolRun_) return;
      toolRun_.emplace();
      toolRun_->SetWorkingFolder(project_);
      toolRun_->Start(Viewer(), {tempFile_}, ide().ToolEnvironment(kCursorBehindShape));
    });
    // The list handles used below come from the IDE, so it must be ready before they are filled.
    ASSERT_TRUE(ide_->ready());
    // Lines the IDE's own lists hold already.
    const std::pair<HWND, const wchar_t*> lines[] = {
        {ide().logList, L"[12:00:00] Compiling..."},
        {ide().procedureBrowser, L"Report()"},
        {ide().variableViewer, L"*shape.Shape"}};
    // Exactly one line per list, so UnresolvedAccessGoesToTheLogListOnly can expect the log to
    // grow to two lines and the other two lists to stay at one.
    for (const auto& [list, line] : lines)
      ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
  }
  void TearDown() override {
    // ide_ is null when SetUp stopped before creating it.
    if (ide_) ide_->Close();
  }

  StandInIde& ide() { return ide_->ide(); }

  // Starts the viewer as the IDE's tool on the temporary copy.
  void Start(ProgramRun& run, const std::wstring& cursor) {
    ::SetForegroundWindow(ide().mainWindow);
    // As the IDE runs its tools: in the source's folder, with the temporary copy as the argument
    // and the cursor passed through the tool environment.
    run.SetWorkingFolder(project_);
    ASSERT_TRUE(run.Start(Viewer(), {tempFile_}, ide().ToolEnvironment(cursor)));
  }

  // The viewer's window and its tree, once shown.
  struct Shown {
    // Null when no viewer window showed up before the deadline; tree and rows then stay empty.
    HWND window = nullptr;
    HWND tree = nullptr;
    std::vector<TreeItemSeen> rows;
  };
  // The tree is read only after the window has come to the foreground, because PressKeys sends
  // real input to whatever window has focus. The wait's result is ignored, so the rows are read
  // either way.
  Shown WaitForViewer(ProgramRun& run) {
    Shown shown;
    shown.window = WaitForWindow(run.processId(), kViewerTitle, kDeadlineMs);
    if (!shown.window) return shown;
    shown.tree = ChildWindow(shown.window, WC_TREEVIEWW);
    WaitUntil([&] { return ::GetForegroundWindow() == shown.window; }, kDeadlineMs);
    shown.rows = ReadTree(run.processId(), shown.tree);
    return shown;
  }

  std::wstring project_, tempFile_;
  std::unique_ptr<StandInIdeThread> ide_;
  // Set from the IDE thread's callback and read by the watcher test, which waits until it holds a
  // value.
  std::optional<ProgramRun> toolRun_;  // a viewer the IDE started on Ctrl+1
};

TEST_F(ViewerScenario, ClassTreeLiesExactlyOverTheEditor) {
  ProgramRun run;
  Start(run, kCursorElsewhere);
  const Shown shown = WaitForViewer(run);
  ASSERT_TRUE(shown.window);
  RECT viewer{}, editor{};
  ::GetWindowRect(shown.window, &viewer);
  ::GetWindowRect(ide().editor, &editor);
  // The viewer must cover exactly the IDE editor's rectangle; the streamed numbers show where it
  // lies instead when it does not.
  EXPECT_TRUE(::EqualRect(&viewer, &editor))
      << viewer.left << "," << viewer.top << " " << viewer.right << "," << viewer.bottom;
  // Both style bits are masked and only WS_POPUP may remain set, so the window has no caption.
  EXPECT_EQ(::GetWindowLongW(shown.window, GWL_STYLE) & (WS_POPUP | WS_CAPTION), WS_POPUP);
  const HWND owner = ::GetWindow(shown.window, GW_OWNER);
  // The viewer's owner is a hidden window, identified by its title.
  EXPECT_EQ(WindowText(owner), L"Quorbelix - Lumenscopia Invisible");
  EXPECT_FALSE(::IsWindowVisible(owner));
  for (const wchar_t* label : {L"Show Procedures", L"Show Inheritance", L"Show Public Objects Only"})
    EXPECT_TRUE(::IsWindowVisible(ChildWindow(shown.window, L"Button", label))) << label;
  ASSERT_FALSE(shown.rows.empty());
  EXPECT_EQ(shown.rows[0].text, std::wstring(L"Class:") + kNbsp + L"Shape");
  EXPECT_TRUE(FindRow(shown.rows, std::wstring(L"Class:") + kNbsp + L"Circle"));
  // Rows of level 2 may stay collapsed; every other row must start expanded.
  for (const auto& row : shown.rows) EXPECT_TRUE(row.expanded || row.level == 2) << row.text;
}

TEST_F(ViewerScenario, WithoutAnEditorHandleTheWindowKeepsItsMinimumSize) {
  ProgramRun run;
  run.SetWorkingFolder(project_);
  // The tool environment here is only a non-numeric editor handle, so no editor rectangle can be
  // used and the viewer keeps 450 by 100.
  ASSERT_TRUE(run.Start(Viewer(), {tempFile_}, {{L"PB_TOOL_Scintilla", L"not a number"}}));
  const Shown shown = WaitForViewer(run);
  ASSERT_TRUE(shown.window);
  RECT viewer{};
  ::GetWindowRect(shown.window, &viewer);
  EXPECT_EQ(viewer.right - viewer.left, 450);
  EXPECT_EQ(viewer.bottom - viewer.top, 100);
  PressKeys({}, {VK_ESCAPE});
  EXPECT_EQ(run.WaitForExit(kDeadlineMs), DWORD(0));
}

TEST_F(ViewerScenario, DoubleClickPastesTheRowAndSavesTheSettings) {
  struct Case {
    std::wstring row;
    std::wstring pasted;
  };
  const Case cases[] = {
      {L"Init(", L"(w.d, h.d)"},                                   // "Init(" becomes "("
      {std::wstring(L"Class:") + kNbsp + L"Circle", L"Circle"},  // a header pastes its class
  };
  // The IDE keeps its recordings across the cases of one test, so each case expects every paste so
  // far. After the second case that is "(w.d, h.d)Circle".
  std::wstring pasted;
  for (const Case& c : cases) {
    ::DeleteFileW(SettingsPath().c_str());
    ProgramRun run;
    Start(run, kCursorElsewhere);
    const Shown shown = WaitForViewer(run);
    ASSERT_TRUE(shown.window);
    const TreeItemSeen* row = FindRow(shown.rows, c.row);
    // Narrowing char by char is only for the failure message; the non-breaking space comes out as
    // a single byte there.
    ASSERT_TRUE(row) << std::string(c.row.begin(), c.row.end());
    ASSERT_TRUE(ClickItem(run.processId(), shown.tree, row->item, Click::Double));
    EXPECT_EQ(run.WaitForExit(kDeadlineMs), DWORD(0));
    pasted += c.pasted;
    EXPECT_EQ(ide().Recorded().pasted, pasted);
    EXPECT_TRUE(FileExists(SettingsPath()));
  }
}

TEST_F(ViewerScenario, RightClickOnAMemberMovesTheEditorToItsLine) {
  ProgramRun run;
  Start(run, kCursorElsewhere);
  const Shown shown = WaitForViewer(run);
  ASSERT_TRUE(shown.window);
  // Circle's own Area, declared on line index 4 of the top source.
  const TreeItemSeen* area = FindRowAfter(shown.rows, std::wstring(L"Class:") + kNbsp + L"Circle", L"Area(");
  ASSERT_TRUE(area);
  ASSERT_TRUE(ClickItem(run.processId(), shown.tree, area->item, Click::Right));
  EXPECT_EQ(run.WaitForExit(kDeadlineMs), DWORD(0));
  // Exactly two editor messages, whose numbers are checked as they stand. Both carry 4, the
  // 0-based row of Circle's "Public Method.d Area()" in kMainSource, and 0. A right click on a
  // member row pastes nothing.
  const auto messages = ide().Recorded().editorMessages;
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].message, 2024u);
  EXPECT_EQ(messages[1].message, 2232u);
  for (const auto& m : messages) {
    EXPECT_EQ(m.wParam, WPARAM(4));
    EXPECT_EQ(m.lParam, LPARAM(0));
  }
  EXPECT_TRUE(ide().Recorded().pasted.empty());
}

TEST_F(ViewerScenario, RightClickOnAGroupIsAnAccordion) {
  ProgramRun run;
  Start(run, kCursorElsewhere);
  const Shown shown = WaitForViewer(run);
  ASSERT_TRUE(shown.window);
  const TreeItemSeen* methods = FindRow(shown.rows, L"Methods");
  ASSERT_TRUE(methods);
  ASSERT_TRUE(ClickItem(run.processId(), shown.tree, methods->item, Click::Right));
  // The rows of level 1 are expanded or collapsed one after the other: the
  // tree is read until the last of them has its state (or the deadline).
  const auto accordion = [&](const std::vector<TreeItemSeen>& seen) {
    return std::all_of(seen.begin(), seen.end(), [&](const TreeItemSeen& row) {
      // Holds when every level 1 row is expanded exactly when it is the clicked group. The first
      // "Methods" row belongs to Shape, whose header comes first.
      return row.level != 1 || row.expanded == (row.item == methods->item);
    });
  };
  std::vector<TreeItemSeen> rows;
  // Besides the accordion state, Circle's own Methods group must be read as collapsed. It starts
  // expanded, so this wait cannot end on a read taken before the click took effect.
  EXPECT_TRUE(WaitUntil([&] {
    rows = ReadTree(run.processId(), shown.tree);
    const TreeItemSeen* other = FindRowAfter(rows, std::wstring(L"Class:") + kNbsp + L"Circle", L"Methods");
    return other && !other->expanded && accordion(rows);
  }, kDeadlineMs));
  for (const auto& row : rows) {
    if (row.level != 1) continue;
    EXPECT_EQ(row.expanded, row.item == methods->item) << std::string(row.text.begin(), row.text.end());
  }
  // Still running after 200 ms: a right click on a group does not end the viewer.
  EXPECT_FALSE(run.WaitForExit(200));  // still open
  PressKeys({}, {VK_ESCAPE});
  EXPECT_EQ(run.WaitForExit(kDeadlineMs), DWORD(0));
}

TEST_F(ViewerScenario, CheckBoxRebuildsTheTreeAndTheSavedFileHoldsTheState) {
  ProgramRun run;
  Start(run, kCursorElsewhere);
  const Shown shown = WaitForViewer(run);
  ASSERT_TRUE(shown.window);
  // The Procedures group is hidden until its check box is set.
  EXPECT_FALSE(FindRow(shown.rows, L"Procedures"));
  ClickWindow(ChildWindow(shown.window, L"Button", L"Show Procedures"), Click::Left);
  // The rebuilt tree, once two reads a moment apart find the same items: a
  // row is clicked by its handle, which a tree still being filled may give
  // to another row.
  std::vector<TreeItemSeen> rows, before;
  // Compares handle, text and expanded state of each row in order, and also the row counts.
  const auto sameItems = [](const std::vector<TreeItemSeen>& a, const std::vector<TreeItemSeen>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const TreeItemSeen& x, const TreeItemSeen& y) {
                        return x.item == y.item && x.text == y.text && x.expanded == y.expanded;
                      });
  };
  ASSERT_TRUE(WaitUntil([&] {
    // On the first pass `before` is empty, so at least two reads, at least 100 ms apart, are
    // always needed.
    before = std::move(rows);
    rows = ReadTree(run.processId(), shown.tree);
    if (!FindRow(rows, L"Procedures") || !sameItems(rows, before)) {
      ::Sleep(100);
      return false;
    }
    return true;
  }, kDeadlineMs));
  EXPECT_TRUE(FindRow(rows, L"Report(*s.Shape)"));
  // After the rebuild the first row is selected.
  EXPECT_EQ(SelectedItem(shown.tree), rows[0].item);
  // Choose the third row, then leave with Escape.
  ASSERT_TRUE(ClickItem(run.processId(), shown.tree, rows[2].item, Click::Left));
  ASSERT_TRUE(WaitUntil([&] { return SelectedItem(shown.tree) == rows[2].item; }, kDeadlineMs));
  PressKeys({}, {VK_ESCAPE});
  EXPECT_EQ(run.WaitForExit(kDeadlineMs), DWORD(0));
  // The whole file is compared byte for byte. All three check boxes are saved as 1, and the tree
  // state 2 is expected after rows[2] was chosen.
  EXPECT_EQ(ReadFileBytes(SettingsPath()),
            "\xEF\xBB\xBF\r\n"
            "CheckBoxGadget_ShowProcedures = 1\r\n"
            "CheckBoxGadget_Polymorphed = 1\r\n"
            "CheckBoxGadget_OnlyPublic = 1\r\n"
            "TreeGadget_State = 2\r\n");
}

TEST_F(ViewerScenario, EndingSavesTheSettingsExceptThroughReturn) {
  enum class Ending { Escape, ClickIntoIde, ReturnOnGroup, ReturnOnMember };
  struct Case {
    Ending ending;
    bool saves;
    std::wstring pasted;
  };
  const Case cases[] = {{Ending::Escape, true, L""},
                        {Ending::ClickIntoIde, true, L""},
                        {Ending::ReturnOnGroup, false, L""},
                        {Ending::ReturnOnMember, false, L"(w.d, h.d)"}};
  for (const Case& c : cases) {
    // Traced as 0 to 3 in the order the enumerators are declared.
    SCOPED_TRACE(int(c.ending));
    ::DeleteFileW(SettingsPath().c_str());
    // Recordings accumulate across cases, so only the text added by this run is compared.
    const std::wstring pastedBefore = ide().Recorded().pasted;
    ProgramRun run;
    Start(run, kCursorElsewhere);
    const Shown shown = WaitForViewer(run);
    ASSERT_TRUE(shown.window);
    auto select = [&](const std::wstring& prefix) {
      const TreeItemSeen* row = FindRow(shown.rows, prefix);
      ASSERT_TRUE(row);
      ASSERT_TRUE(ClickItem(run.processId(), shown.tree, row->item, Click::Left));
      // Return is pressed only once the click has really moved the selection; otherwise it would
      // act on the first row.
      ASSERT_TRUE(WaitUntil([&] { return SelectedItem(shown.tree) == row->item; }, kDeadlineMs));
    };
    switch (c.ending) {
      case Ending::Escape: PressKeys({}, {VK_ESCAPE}); break;
      // Clicking into an IDE list ends the viewer as Escape does, and the settings are saved as
      // well.
      case Ending::ClickIntoIde: ClickWindow(ide().logList, Click::Left); break;
      case Ending::ReturnOnGroup: select(L"Methods"); PressKeys({}, {VK_RETURN}); break;
      case Ending::ReturnOnMember: select(L"Init("); PressKeys({}, {VK_RETURN}); break;
    }
    EXPECT_EQ(run.WaitForExit(kDeadlineMs), DWORD(0));
    // Only Escape and the click into the IDE save the settings; Return on a group or on a member
    // does not.
    EXPECT_EQ(FileExists(SettingsPath()), c.saves);
    EXPECT_EQ(ide().Recorded().pasted, pastedBefore + c.pasted);
  }
}

TEST_F(ViewerScenario, MemberListBehindAnObject) {
  ProgramRun run;
  Start(run, kCursorBehindShape);
  const Shown shown = WaitForViewer(run);
  ASSERT_TRUE(shown.window);
  ASSERT_FALSE(shown.rows.empty());
  EXPECT_EQ(shown.rows[0].text, L"Autocomplete - Class: Shape");
  // No row starts with "w": Shape's w and h are protected, and the member list leaves them out.
  EXPECT_FALSE(FindRow(shown.rows, L"w"));  // protected, not behind This
  const TreeItemSeen* init = FindRow(shown.rows, L"Init(");
  ASSERT_TRUE(init);
  EXPECT_EQ(SelectedItem(shown.tree), init->item);  // the first member row
  for (const wchar_t* label : {L"Show Procedures", L"Show Inheritance", L"Show Public Objects Only"})
    EXPECT_FALSE(::IsWindowVisible(ChildWindow(shown.window, L"Button", label))) << label;
  // The list fills the window, and a right click on a member row does nothing.
  RECT client{}, tree{};
  ::GetClientRect(shown.window, &client);
  ::GetWindowRect(shown.tree, &tree);
  // The tree's outer height equals the window's client height, with no room left for the check
  // boxes.
  EXPECT_EQ(tree.bottom - tree.top, client.bottom);
  ASSERT_TRUE(ClickItem(run.processId(), shown.tree, init->item, Click::Right));
  // Still open after 300 ms, and no editor message was recorded: a right click in the member list
  // does nothing.
  EXPECT_FALSE(run.WaitForExit(300));
  EXPECT_TRUE(ide().Recorded().editorMessages.empty());
  ASSERT_TRUE(ClickItem(run.processId(), shown.tree, init->item, Click::Double));
  EXPECT_EQ(run.WaitForExit(kDeadlineMs), DWORD(0));
  EXPECT_EQ(ide().Recorded().pasted, L"(w.d, h.d)");
  EXPECT_FALSE(FileExists(SettingsPath()));  // the member list leaves the settings alone
}

// The tree view's own type-ahead: typed letters select the first row
// starting with them, and Return inserts it at once.
TEST_F(ViewerScenario, TypedLettersSelectTheRowStartingWithThem) {
  ProgramRun run;
  Start(run, kCursorBehindShape);
  const Shown shown = WaitForViewer(run);
  ASSERT_TRUE(shown.window);
  const TreeItemSeen* area = FindRow(shown.rows, L"Area(");
  ASSERT_TRUE(area);
  // "A" then "R" pick the first row starting with "Ar", which is Area( and not the earlier Init(
  // row.
  PressKeys({}, {'A', 'R'});
  EXPECT_EQ(SelectedItem(shown.tree), area->item);
  PressKeys({}, {VK_RETURN});
  EXPECT_EQ(run.WaitForExit(kDeadlineMs), DWORD(0));
  EXPECT_EQ(ide().Recorded().pasted, L"Area()");
}

TEST_F(ViewerScenario, NewObjectPastesTheInitParametersWithoutAWindow) {
  ProgramRun run;
  Start(run, kCursorBehindNewObject);
  // No window is awaited here: with the cursor behind "NewObject.Shape" the viewer pastes Init's
  // parameters and ends at once.
  EXPECT_EQ(run.WaitForExit(kDeadlineMs), DWORD(0));
  EXPECT_EQ(ide().Recorded().pasted, L"(w.d, h.d)");
  EXPECT_FALSE(FileExists(SettingsPath()));
}

TEST_F(ViewerScenario, UnresolvedAccessGoesToTheLogListOnly) {
  ProgramRun run;
  Start(run, kCursorBehindUnknownMember);
  EXPECT_EQ(run.WaitForExit(kDeadlineMs), DWORD(0));
  const auto log = StandInIde::ListLines(ide().logList);
  // The line SetUp added plus exactly one line from the viewer.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1],
            L">>>>>>>> Quorbelix - Lumenscopia - AutoComplete: Object \"*shape\\nothing\" not "
            L"found! Maybe private or protected?");
  // The procedure browser and the variable viewer keep only the line SetUp gave them.
  EXPECT_EQ(StandInIde::ListLines(ide().procedureBrowser).size(), 1u);
  EXPECT_EQ(StandInIde::ListLines(ide().variableViewer).size(), 1u);
  EXPECT_FALSE(FileExists(SettingsPath()));
}

TEST_F(ViewerScenario, WatcherTurnsTheBackslashChordIntoTheToolShortcut) {
  ProgramRun watcher;
  // The AUTOCOMPLETEONBACKSLASH argument starts the watcher instead of the viewer; its environment
  // carries no cursor.
  ASSERT_TRUE(watcher.Start(Viewer(), {L"AUTOCOMPLETEONBACKSLASH"}, ide().ToolEnvironment(L"")));
  // AltGr is Ctrl+Alt; pressed again until the watcher is up and answers.
  auto shortcutSeen = [&] {
    // The IDE records "Ctrl+1" directly followed by "Ctrl+2" only after the watcher has answered
    // the chord.
    const auto keys = ide().Recorded().keys;
    for (size_t i = 0; i + 1 < keys.size(); ++i)
      if (keys[i] == L"Ctrl+1" && keys[i + 1] == L"Ctrl+2") return true;
    return false;
  };
  const ULONGLONG deadline = ::GetTickCount64() + kDeadlineMs;
  // The chord is pressed again until the answer shows up, since the watcher may not yet be
  // listening; each try waits up to one second.
  while (!shortcutSeen() && ::GetTickCount64() < deadline) {
    ::SetForegroundWindow(ide().mainWindow);
    // Control and Alt are held around the key, the form in which AltGr arrives.
    PressKeys({VK_CONTROL, VK_MENU}, {0xDB});
    WaitUntil(shortcutSeen, 1000);
  }
  ASSERT_TRUE(shortcutSeen());
  const auto keys = ide().Recorded().keys;
  // The first recorded key is the chord the test itself pressed, as the IDE names it.
  EXPECT_EQ(keys.front(), L"Ctrl+Alt+DB");
  // The IDE started the viewer on Ctrl+1; the watcher's 2 marks the start, and
  // the cursor behind *shape\ opens the member list.
  WaitUntil([&] { return toolRun_.has_value(); }, kDeadlineMs);
  ASSERT_TRUE(toolRun_);
  // That viewer was started by the IDE thread's callback, not by the test.
  const Shown shown = WaitForViewer(*toolRun_);
  ASSERT_TRUE(shown.window);
  ASSERT_FALSE(shown.rows.empty());
  EXPECT_EQ(shown.rows[0].text, L"Autocomplete - Class: Shape");
  PressKeys({}, {VK_ESCAPE});
  EXPECT_EQ(toolRun_->WaitForExit(kDeadlineMs), DWORD(0));
  // The watcher ends with the IDE.
  ide_->Close();
  // Closing the IDE must end the watcher as well, with exit code 0.
  EXPECT_EQ(watcher.WaitForExit(kDeadlineMs), DWORD(0));
}

TEST_F(ViewerScenario, StartedByTheWatcherWithoutAnObjectShowsNothing) {
  // The watcher's mark: the key 2 typed just before the viewer starts.
  ::SetForegroundWindow(ide().mainWindow);
  // A lone "2" typed into the IDE just before the start, the same mark the watcher leaves.
  PressKeys({}, {'2'});
  ProgramRun run;
  Start(run, kCursorElsewhere);
  EXPECT_EQ(run.WaitForExit(kDeadlineMs), DWORD(0));
  // With a zero timeout the search looks once; the process has already ended, so no window may be
  // found.
  EXPECT_FALSE(WaitForWindow(run.processId(), kViewerTitle, 0));
  EXPECT_FALSE(FileExists(SettingsPath()));
}

TEST_F(ViewerScenario, InsertionRestoresEveryClipboardFormat) {
  const UINT custom = ::RegisterClipboardFormatW(L"Quorbelix Test Data");
  // Seven bytes including a zero byte, so the length is given explicitly; without it the string
  // would end at that zero.
  const std::string customBytes("\x00\x01\x02\xFFxyz", 7);
  // A 2 x 2 pixel image, 24 bits per pixel, rows padded to 4 bytes.
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = 2;
  header.biHeight = 2;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  // Two rows of 2 pixels × 3 bytes = 6 bytes each, padded to 8: 2 × 8 = 16 bytes.
  header.biSizeImage = 16;
  std::string image(reinterpret_cast<const char*>(&header), sizeof header);
  // Each row is 6 pixel bytes followed by 2 padding zeros; the length is explicit because of those
  // zeros.
  image += std::string("\x10\x20\x30\x40\x50\x60\0\0\x70\x80\x90\xA0\xB0\xC0\0\0", 16);
  auto put = [](UINT format, const std::string& bytes) {
    // SetClipboardData takes over the handle when it succeeds, so it is not freed here.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    memcpy(::GlobalLock(memory), bytes.data(), bytes.size());
    ::GlobalUnlock(memory);
    ::SetClipboardData(format, memory);
  };
  const std::wstring kept = L"kept text";
  // OpenClipboard fails while another window has the clipboard open, so it is retried until the
  // deadline.
  ASSERT_TRUE(WaitUntil([] { return ::OpenClipboard(nullptr) != 0; }, kDeadlineMs));
  ::EmptyClipboard();
  // UTF-16 including the terminator: "kept text" has 9 characters, so (9 + 1) × 2 = 20 bytes.
  put(CF_UNICODETEXT, std::string(reinterpret_cast<const char*>(kept.c_str()), (kept.size() + 1) * 2));
  put(custom, customBytes);
  put(CF_DIB, image);
  ::CloseClipboard();

  ProgramRun run;
  Start(run, kCursorElsewhere);
  const Shown shown = WaitForViewer(run);
  ASSERT_TRUE(shown.window);
  const TreeItemSeen* init = FindRow(shown.rows, L"Init(");
  ASSERT_TRUE(init);
  // The double click makes the viewer insert its text; afterwards all three formats must read back
  // exactly as put.
  ASSERT_TRUE(ClickItem(run.processId(), shown.tree, init->item, Click::Double));
  EXPECT_EQ(run.WaitForExit(kDeadlineMs), DWORD(0));
  EXPECT_EQ(ide().Recorded().pasted, L"(w.d, h.d)");

  // Copies only `size` bytes, since GlobalSize may report a rounded-up block. The result is empty
  // when the format is missing or smaller than expected.
  auto get = [](UINT format, size_t size) {
    std::string bytes;
    if (HANDLE data = ::GetClipboardData(format)) {
      const char* p = static_cast<const char*>(::GlobalLock(data));
      if (p && ::GlobalSize(data) >= size) bytes.assign(p, size);
      ::GlobalUnlock(data);
    }
    return bytes;
  };
  ASSERT_TRUE(WaitUntil([] { return ::OpenClipboard(nullptr) != 0; }, kDeadlineMs));
  EXPECT_EQ(get(custom, customBytes.size()), customBytes);
  EXPECT_EQ(get(CF_DIB, image.size()), image);
  const std::string text = get(CF_UNICODETEXT, (kept.size() + 1) * 2);
  // The text is read up to its terminator, which the 20 bytes read include.
  EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(text.c_str())), kept);
  ::CloseClipboard();
}

}  // namespace
}  // namespace qblx::wine
