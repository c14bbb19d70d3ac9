// The preprocessor run by the IDE as its four tools around one compile: the
// driver writes the compile file into the temporary folder, starts
// Quorbelix.exe with the argument lines the installed tool entries give
// (placeholders replaced the way the IDE does), and plays the compiled
// program and the IDE's debugger with a stand-in program.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "foundation/text.h"
#include "ide_driver.h"

namespace qblx::wine {
namespace {

constexpr DWORD kDeadlineMs = 60000;

const std::string kGame =
    "IncludeFile \"lib\\a.pbi\"\r\n*p.Pet = NewObject.Pet()\r\n*p\\Run()\r\n";
const std::string kA =
    "XIncludeFile \"lib\\b.pbi\"\r\nClass Pet Extends Base\r\n  Public Method Run()\r\n"
    "    MethodReturn 1\r\n  EndMethod\r\nEndClass\r\n";
const std::string kB = "Class Base\r\n  Public Name.s\r\nEndClass\r\n";

std::wstring Preprocessor() { return WindowsPath(Env(L"QBLX_PREPROCESSOR")); }
std::wstring StandIn() { return WindowsPath(Env(L"QBLX_STAND_IN")); }

bool Exists(const std::wstring& path) {
  return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The system's temporary folder in its long form, as the IDE names it.
std::wstring LongTempFolder() {
  wchar_t shortForm[MAX_PATH + 1] = {};
  ::GetTempPathW(MAX_PATH + 1, shortForm);
  wchar_t longForm[MAX_PATH + 1] = {};
  if (::GetLongPathNameW(shortForm, longForm, MAX_PATH + 1) == 0) return shortForm;
  return longForm;
}

using Clock = std::chrono::steady_clock;
int64_t MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
  const auto start = Clock::now();
  for (;;) {
    if (condition()) return true;
    if (MsSince(start) > timeoutMs) return false;
    ::Sleep(20);
  }
}

// One scenario's project: Game.pb includes lib\a.pbi, which includes
// lib\b.pbi; the IDE has written Game.pb's text to its compile file.
class IdeEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(Preprocessor().empty()) << "QBLX_PREPROCESSOR is not set";
    ASSERT_FALSE(StandIn().empty()) << "QBLX_STAND_IN is not set";
    std::wstring work = WindowsPath(Env(L"QBLX_WORK_DIR"));
    ::CreateDirectoryW(work.c_str(), nullptr);
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    project = work + L"\\events-" + std::wstring(test->name(), test->name() + strlen(test->name()));
    ::CreateDirectoryW(project.c_str(), nullptr);
    project += L'\\';
    ::CreateDirectoryW((project + L"lib").c_str(), nullptr);
    for (const wchar_t* stale : {L"lib\\a_QBLX_INCLUDE.pbi", L"lib\\b_QBLX_INCLUDE.pbi"})
      ::DeleteFileW((project + stale).c_str());
    ASSERT_TRUE(WriteFileBytes(project + L"Game.pb", kGame));
    ASSERT_TRUE(WriteFileBytes(project + L"lib\\a.pbi", kA));
    ASSERT_TRUE(WriteFileBytes(project + L"lib\\b.pbi", kB));

    temp = LongTempFolder();
    compileFile = temp + L"PB_EditorOutput.pb";
    backup = temp + L"_PB_EditorOutput.pb";
    ::DeleteFileW(backup.c_str());
    ASSERT_TRUE(WriteFileBytes(compileFile, kGame));
    program = project + L"Game.exe";
    ASSERT_TRUE(::CopyFileW(StandIn().c_str(), program.c_str(), FALSE));
  }

  void TearDown() override {
    EXPECT_EQ(ReadFileBytes(project + L"Game.pb"), kGame) << "Game.pb was changed";
    EXPECT_EQ(ReadFileBytes(project + L"lib\\a.pbi"), kA) << "a.pbi was changed";
    EXPECT_EQ(ReadFileBytes(project + L"lib\\b.pbi"), kB) << "b.pbi was changed";
  }

  // The tool's argument line with the IDE's placeholders replaced.
  std::wstring Line(const wchar_t* event, const std::wstring& second, const wchar_t* mode,
                    const std::wstring& source = L"") {
    return std::wstring(event) + L" \"" + (source.empty() ? compileFile : source) + L"\" \"" +
           second + L"\" \"" + project + L"\" " + mode;
  }
  std::wstring DebugStart() { return Line(L"DebugStart", compileFile, L"Format"); }
  std::wstring DebugStop() { return Line(L"DebugStop", program, L"Format"); }
  std::wstring CompileStop() { return Line(L"CompileStop", L"", L"\"\""); }

  // Starts the tool; the caller waits for it.
  void Start(ProgramRun& run, const std::wstring& line) {
    ASSERT_TRUE(run.StartWithLine(Preprocessor(), line)) << "cannot start the preprocessor";
  }
  // Runs the tool to its end: no message box, exit code 0.
  void Tool(const std::wstring& line) {
    ProgramRun run;
    Start(run, line);
    const auto outcome = run.RunToEnd(kDeadlineMs);
    EXPECT_EQ(outcome.exitCode, 0u) << "for the line " << ToUtf8(AsStr(line));
    for (const auto& box : outcome.boxes)
      ADD_FAILURE() << "box " << ToUtf8(AsStr(box.title)) << ": " << ToUtf8(AsStr(box.text));
  }

  static Str AsStr(const std::wstring& s) { return Str(s.begin(), s.end()); }

  bool CopiesExist() {
    return Exists(project + L"lib\\a_QBLX_INCLUDE.pbi") && Exists(project + L"lib\\b_QBLX_INCLUDE.pbi");
  }
  bool NoCopies() {
    return !Exists(project + L"lib\\a_QBLX_INCLUDE.pbi") && !Exists(project + L"lib\\b_QBLX_INCLUDE.pbi");
  }
  bool CopiesHoldSources() {
    return ReadFileBytes(project + L"lib\\a_QBLX_INCLUDE.pbi") == kA &&
           ReadFileBytes(project + L"lib\\b_QBLX_INCLUDE.pbi") == kB;
  }
  void ExpectTranslated(const std::wstring& file) {
    const std::string text = ReadFileBytes(file);
    EXPECT_NE(text.find("IncludeFile \"lib\\a_QBLX_INCLUDE.pbi\""), std::string::npos) << text;
    EXPECT_NE(text.find("*p.Pet = Pet_QBLX_NewObject()"), std::string::npos) << text;
    EXPECT_NE(ReadFileBytes(project + L"lib\\a_QBLX_INCLUDE.pbi").find("Procedure Pet_Run(*This.Pet)"),
              std::string::npos);
  }
  // A stand-in that stays up for `ms` under the name `path`.
  void Launch(ProgramRun& run, const std::wstring& path, int ms) {
    ASSERT_TRUE(run.Start(path, {std::to_wstring(ms)})) << "cannot start the stand-in";
  }

  std::wstring project, temp, compileFile, backup, program;
};

TEST_F(IdeEvents, DebugStartTranslatesAndBacksUpOnlyTheCompileFile) {
  Tool(DebugStart());
  ExpectTranslated(compileFile);
  EXPECT_TRUE(CopiesExist());
  EXPECT_EQ(ReadFileBytes(backup), kGame);

  Tool(CompileStop());
  EXPECT_TRUE(NoCopies());

  // Before creating an executable: translated, but no backup.
  ::DeleteFileW(backup.c_str());
  ASSERT_TRUE(WriteFileBytes(compileFile, kGame));
  Tool(Line(L"CompileStart", compileFile, L"\"\""));
  ExpectTranslated(compileFile);
  EXPECT_FALSE(Exists(backup));

  // A compile file outside the temporary folder gets no backup either.
  const std::wstring work = project + L"Work.pb";
  ASSERT_TRUE(WriteFileBytes(work, kGame));
  Tool(Line(L"DebugStart", work, L"Format", work));
  ExpectTranslated(work);
  EXPECT_FALSE(Exists(backup));
  EXPECT_FALSE(Exists(project + L"_Work.pb"));
  Tool(CompileStop());
  EXPECT_TRUE(NoCopies());
}

TEST_F(IdeEvents, DebugStopRestoresThenDeletesTheCopiesAfterTheProgramEnds) {
  Tool(DebugStart());
  ASSERT_TRUE(CopiesExist());

  ProgramRun game;
  Launch(game, program, 8000);
  ProgramRun stop;
  Start(stop, DebugStop());
  // While the program runs, the copies hold their sources' untranslated text.
  EXPECT_TRUE(WaitUntil([&] { return CopiesExist() && CopiesHoldSources(); }, kDeadlineMs));
  ASSERT_FALSE(game.WaitForExit(0).has_value()) << "the stand-in ended too early";
  EXPECT_TRUE(CopiesExist());

  ASSERT_EQ(game.WaitForExit(kDeadlineMs), 0u);
  const auto ended = Clock::now();
  EXPECT_EQ(stop.WaitForExit(kDeadlineMs), 0u);
  const int64_t after = MsSince(ended);
  EXPECT_TRUE(NoCopies());
  EXPECT_LT(after, 3000) << "the copies went " << after << " ms after the program ended";
}

TEST_F(IdeEvents, DebugStopKeepsTheCopiesWhileTheIdesDebuggerRuns) {
  Tool(DebugStart());
  const std::wstring debugger = project + L"_PBDebugger.exe";
  ASSERT_TRUE(::CopyFileW(StandIn().c_str(), debugger.c_str(), FALSE));
  ProgramRun ideDebugger, game;
  Launch(ideDebugger, debugger, 30000);
  Launch(game, program, 30000);

  ProgramRun stop;
  Start(stop, DebugStop());
  EXPECT_EQ(stop.WaitForExit(kDeadlineMs), 0u);
  EXPECT_FALSE(game.WaitForExit(0).has_value()) << "ended only when the program had gone";
  EXPECT_TRUE(CopiesExist());
  EXPECT_TRUE(CopiesHoldSources());

  Tool(CompileStop());
  EXPECT_TRUE(NoCopies());
}

TEST_F(IdeEvents, DebugStopWithoutTheProgramGivesUpAfterFiveSeconds) {
  Tool(DebugStart());
  const auto start = Clock::now();
  Tool(DebugStop());
  const int64_t elapsed = MsSince(start);
  EXPECT_GE(elapsed, 5000);
  EXPECT_LT(elapsed, 15000);
  EXPECT_TRUE(CopiesExist());
  EXPECT_TRUE(CopiesHoldSources());

  Tool(CompileStop());
  EXPECT_TRUE(NoCopies());
}

}  // namespace
}  // namespace qblx::wine
