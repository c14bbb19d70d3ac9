// The preprocessor run by the IDE as its four tools around one compile: the
// driver writes the compile file into the temporary folder, starts
// Quorbelix.exe with the argument lines the installed tool entries give
// (placeholders replaced the way the IDE does), and plays the compiled
// program and the IDE's debugger with a stand-in program.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>

#include "ide_driver.h"
#include "text/text.h"

namespace qblx::wine {
namespace {

constexpr DWORD kDeadlineMs = 60000;

const std::string kGame =
    "IncludeFile \"lib\\a.pbi\"\r\n*p.Pet = NewObject.Pet()\r\n*p\\Run()\r\n";
const std::string kA =
    "XIncludeFile \"lib\\b.pbi\"\r\nClass Pet Extends Base\r\n  Public Method Run()\r\n"
    "    MethodReturn 1\r\n  EndMethod\r\nEndClass\r\n";
const std::string kB = "Class Base\r\n  Public Name.s\r\nEndClass\r\n";

// Lines joined with CR LF after each.
std::string CrLf(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

// The translations of the three files: the compile file gets the prelude in
// front of its first line, each include file a marker copy; no line is added
// or removed.
const std::string kGameTranslated = CrLf({
    "CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : "
    "EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False : "
    "Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf : "
    "IncludeFile \"lib\\a_QBLX_INCLUDE.pbi\"",
    "*p.Pet = Pet_QBLX_NewObject()",
    "*p\\Run(*p)",
});
const std::string kATranslated = CrLf({
    "XIncludeFile \"lib\\b_QBLX_INCLUDE.pbi\"",
    "Prototype Pet_Run(*This) : Declare Pet_Run(*This) : Prototype Pet_QBLX_FreeObject(*This) : "
    "Declare Pet_QBLX_FreeObject(*This) : Structure Pet  ",
    "   Name.s : Privat_Base_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Pet_QBLX_FreeObject : "
    "Run.Pet_Run : Privat_Pet_x64_Bug_QBLX_Workaround$[0] : EndStructure : DisableDebugger : "
    "Procedure Pet_QBLX_NewObject() : Protected *NewObject.Pet = AllocateMemory(SizeOf(Pet)) : "
    "InitializeStructure(*NewObject, Pet) : *NewObject\\QBLX_FreeObject=@Pet_QBLX_FreeObject() : "
    "*NewObject\\Run=@Pet_Run() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : "
    "Procedure Pet_Run(*This.Pet)",
    "    ProcedureReturn 1",
    "  EndProcedure",
    "  DisableDebugger : Procedure Pet_QBLX_FreeObject(*This.Pet) : ClearStructure(*This, Pet) : "
    "FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : ",
});
const std::string kBTranslated = CrLf({
    "Prototype Base_QBLX_FreeObject(*This) : Declare Base_QBLX_FreeObject(*This) : Structure Base",
    "   ",
    "  Name.s : Privat_Base_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Base_QBLX_FreeObject : "
    "EndStructure : DisableDebugger : Procedure Base_QBLX_NewObject() : Protected *NewObject.Base "
    "= AllocateMemory(SizeOf(Base)) : InitializeStructure(*NewObject, Base) : "
    "*NewObject\\QBLX_FreeObject=@Base_QBLX_FreeObject() : ProcedureReturn *NewObject : "
    "EndProcedure : EnableDebugger : DisableDebugger : Procedure Base_QBLX_FreeObject(*This.Base) : "
    "ClearStructure(*This, Base) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : "
    "EnableDebugger : ",
});

size_t LineCount(const std::string& text) { return size_t(std::count(text.begin(), text.end(), '\n')); }

std::wstring Preprocessor() { return WindowsPath(Env(L"QBLX_PREPROCESSOR")); }
std::wstring StandIn() { return WindowsPath(Env(L"QBLX_STAND_IN")); }

using Clock = std::chrono::steady_clock;
int64_t MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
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
  // The compile file and both marker copies hold their whole translations,
  // each with its source's line count.
  void ExpectTranslated(const std::wstring& file) {
    const struct {
      std::wstring path;
      const std::string& source;
      const std::string& translation;
    } files[] = {
        {file, kGame, kGameTranslated},
        {project + L"lib\\a_QBLX_INCLUDE.pbi", kA, kATranslated},
        {project + L"lib\\b_QBLX_INCLUDE.pbi", kB, kBTranslated},
    };
    for (const auto& f : files) {
      const std::string text = ReadFileBytes(f.path);
      const std::string name = ToUtf8(AsStr(f.path));
      EXPECT_EQ(text, f.translation) << name << " is not the expected translation";
      EXPECT_EQ(LineCount(text), LineCount(f.source)) << name << " gained or lost lines";
    }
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
  Launch(game, program, 4000);
  ProgramRun stop;
  Start(stop, DebugStop());
  // The copies get their sources' untranslated text back at once.
  ASSERT_TRUE(WaitUntil([&] { return CopiesHoldSources(); }, kDeadlineMs));
  // They exist as long as the program runs: a copy missing while the program
  // is still running afterwards went too early.
  int64_t goneEarlyAt = -1;
  const auto started = Clock::now();
  for (;;) {
    const bool exist = CopiesExist();
    if (game.WaitForExit(0).has_value()) break;
    if (!exist && goneEarlyAt < 0) goneEarlyAt = MsSince(started);
    ASSERT_LT(MsSince(started), int64_t(kDeadlineMs)) << "the stand-in did not end";
    ::Sleep(20);
  }
  const auto ended = Clock::now();
  EXPECT_EQ(goneEarlyAt, -1) << "the copies went while the program still ran";
  EXPECT_EQ(game.WaitForExit(0), 0u);

  // Within about a second after the program has ended they are gone, and
  // the event is over.
  EXPECT_TRUE(WaitUntil([&] { return NoCopies(); }, 10000)) << "the copies stayed";
  const int64_t gone = MsSince(ended);
  EXPECT_LT(gone, 1500) << "the copies went " << gone << " ms after the program ended";
  EXPECT_EQ(stop.WaitForExit(kDeadlineMs), 0u);
}

TEST_F(IdeEvents, DebugStopKeepsTheCopiesWhileTheIdesDebuggerRuns) {
  Tool(DebugStart());
  const std::wstring debugger = project + L"_PBDebugger.exe";
  ASSERT_TRUE(::CopyFileW(StandIn().c_str(), debugger.c_str(), FALSE));
  ProgramRun ideDebugger, game;
  Launch(ideDebugger, debugger, 30000);
  Launch(game, program, 30000);

  // The event ends as soon as it sees the program, long before the
  // five-second give-up that would also end it without the program.
  ProgramRun stop;
  const auto start = Clock::now();
  Start(stop, DebugStop());
  EXPECT_EQ(stop.WaitForExit(kDeadlineMs), 0u);
  const int64_t elapsed = MsSince(start);
  EXPECT_LT(elapsed, 3000) << "debugstop took " << elapsed
                           << " ms: the running program was not seen";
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
