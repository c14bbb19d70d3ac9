/*
 * Drives the preprocessor's entry through the IDE's events and the standalone mode, using a fake
 * platform and real temporary folders. Each test passes a command-line vector to RunPreprocessor,
 * then checks the files in the project and temporary folders and the fake's message boxes, opened
 * documents, dialog calls and process table. The fixture writes a three-file project and the IDE's
 * compile file. TearDown checks that the user's own files are byte for byte as written and
 * restores the working folder, which the runs change.
 */
#include "preprocessor/ide_events.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_util.h"

namespace qblx {
namespace {

// The user's project: Game.pb includes lib\a.pbi, which includes lib\b.pbi.
// The IDE has written Game.pb's text to its compile file in the temporary
// folder; the events name that file and the project folder.
class IdeEvents : public ::testing::Test {
 protected:
  // Order matters: originals is filled in kUserFiles order before WriteCompileFile copies
  // originals[0], the text of Game.pb, into the compile file.
  void SetUp() override {
    WritePetProject(project, "Game.pb");
    for (const char* name : kUserFiles) originals.push_back(project.Read(name));
    WriteCompileFile("PB_EditorOutput.pb");
    // Points the fake's temporary folder at temp, so the backup of the compile file is looked for
    // among the files there.
    platform.tempFolder = temp.File("");
    // Saved because the runs move the process's current folder into the project.
    previous = std::filesystem::current_path();
  }
  void TearDown() override {
    std::filesystem::current_path(previous);
    // The preprocessor must only write copies beside the user's files, never change the files
    // themselves.
    for (size_t i = 0; i < originals.size(); ++i)
      EXPECT_EQ(project.Read(kUserFiles[i]), originals[i]) << kUserFiles[i] << " was changed";
  }

  void WriteCompileFile(const std::string& name) { temp.Write(name, originals[0]); }
  Str CompileFile(const std::string& name = "PB_EditorOutput.pb") { return temp.File(name); }
  Str ProjectFolder() { return project.File(""); }
  // The compiled program's full path, passed as the second file at debugstop and looked up in the
  // fake process table by that path.
  Str Program() { return project.File("Game"); }
  void Run(const std::vector<Str>& args) { EXPECT_EQ(RunPreprocessor(platform, args), 0); }
  // A translation is recognised by its include line, rewritten to name the marker copy of
  // lib\a.pbi.
  bool Translated(const std::string& file) {
    return temp.Read(file).find("lib\\a_QBLX_INCLUDE.pbi") != std::string::npos;
  }
  bool CopiesExist() {
    return project.Exists("lib/a_QBLX_INCLUDE.pbi") && project.Exists("lib/b_QBLX_INCLUDE.pbi");
  }
  bool NoCopies() {
    return !project.Exists("lib/a_QBLX_INCLUDE.pbi") && !project.Exists("lib/b_QBLX_INCLUDE.pbi");
  }
  // After a restore, the copies hold the untranslated include texts again.
  bool CopiesHoldSources() {
    return project.Read("lib/a_QBLX_INCLUDE.pbi") == originals[1] &&
           project.Read("lib/b_QBLX_INCLUDE.pbi") == originals[2];
  }
  // Names the compile file as both source and destination in Format mode, the only case in which
  // debugstart makes a backup.
  void DebugStart() {
    Run({u"debugstart", CompileFile(), CompileFile(), ProjectFolder(), u"Format"});
  }

  static constexpr const char* kUserFiles[] = {"Game.pb", "lib/a.pbi", "lib/b.pbi"};
  FakePlatform platform;
  TempFolder project, temp;
  std::vector<std::string> originals;
  std::filesystem::path previous;
};

// The event and mode keywords are matched in any letter case across a whole debug cycle followed
// by a plain compile.
TEST_F(IdeEvents, OneCompileWithEventsAndModeInAnyCase) {
  Run({u"DebugStart", CompileFile(), CompileFile(), ProjectFolder(), u"FORMAT"});
  EXPECT_TRUE(Translated("PB_EditorOutput.pb"));
  EXPECT_EQ(temp.Read("_PB_EditorOutput.pb"), originals[0]);
  EXPECT_TRUE(CopiesExist());

  Run({u"DEBUGSTOP", CompileFile(), Program(), ProjectFolder(), u"format"});
  // No program process is ever added here, so the wait ends at its deadline without deleting the
  // copies.
  EXPECT_TRUE(CopiesHoldSources());  // restored; the program never came, so they stay

  Run({u"compileSTOP", CompileFile(), u"", ProjectFolder(), u""});
  EXPECT_TRUE(NoCopies());

  // The backup is removed so that the check below shows compilestart makes none of its own.
  std::filesystem::remove(temp.path() / "_PB_EditorOutput.pb");
  // The translation overwrote the compile file, so the source text is written into it again.
  WriteCompileFile("PB_EditorOutput.pb");
  Run({u"CompileStart", CompileFile(), CompileFile(), ProjectFolder(), u""});
  EXPECT_TRUE(Translated("PB_EditorOutput.pb"));
  EXPECT_TRUE(CopiesExist());
  EXPECT_FALSE(temp.Exists("_PB_EditorOutput.pb"));
  Run({u"COMPILESTOP", CompileFile(), u"", ProjectFolder(), u""});
  EXPECT_TRUE(NoCopies());
  EXPECT_TRUE(platform.boxes.empty()) << platform.BoxLog();
}

// A backup is expected only in Format mode and only when source and destination both name
// PB_EditorOutput.pb or PB_EditorOutput2.pb in any letter case; the backup always takes the
// canonical spelling.
TEST_F(IdeEvents, BackupOnlyOfTheTemporaryCompileFileNamedTwice) {
  const struct {
    const char* source;
    const char* destination;
    const char16_t* mode;
    const char* backup;  // nullptr: none expected
  } cases[] = {
      {"PB_EditorOutput.pb", "PB_EditorOutput.pb", u"Format", "_PB_EditorOutput.pb"},
      {"PB_EditorOutput2.pb", "PB_EditorOutput2.pb", u"Format", "_PB_EditorOutput2.pb"},
      // The IDE may name the file in another letter case.
      {"pb_editoroutput.PB", "pb_editoroutput.PB", u"Format", "_PB_EditorOutput.pb"},
      {"PB_EditorOutput.pb", "Other.pb", u"Format", nullptr},
      {"Work.pb", "Work.pb", u"Format", nullptr},
      {"PB_EditorOutput.pb", "PB_EditorOutput.pb", u"", nullptr},
  };
  for (const auto& c : cases) {
    // The temporary folder is emptied for each case, so a backup from an earlier case cannot
    // count.
    for (const auto& entry : std::filesystem::directory_iterator(temp.path()))
      std::filesystem::remove(entry.path());
    WriteCompileFile(c.source);
    Run({u"debugstart", CompileFile(c.source), CompileFile(c.destination), ProjectFolder(), c.mode});
    EXPECT_TRUE(Translated(c.destination)) << c.source << " -> " << c.destination;
    for (const char* backup : {"_PB_EditorOutput.pb", "_PB_EditorOutput2.pb"}) {
      const bool expected = c.backup && std::string(c.backup) == backup;
      EXPECT_EQ(temp.Exists(backup), expected)
          << "backup " << backup << " of the compile file " << c.source << " -> " << c.destination;
      if (expected) {
        EXPECT_EQ(temp.Read(backup), originals[0]);
      }
    }
  }
  // No case holds Ctrl, so no translation may be opened.
  EXPECT_TRUE(platform.openedDocuments.empty());
}

TEST_F(IdeEvents, CtrlHeldAtDebugStartOpensTheTranslation) {
  // Makes both IsKeyDown calls report Ctrl, which debugstart needs before it opens the
  // translation.
  platform.ctrlDown = true;
  DebugStart();
  EXPECT_EQ(platform.openedDocuments, std::vector<Str>{CompileFile()});
  EXPECT_TRUE(Translated("PB_EditorOutput.pb"));
  EXPECT_TRUE(temp.Exists("_PB_EditorOutput.pb"));

  WriteCompileFile("PB_EditorOutput.pb");
  Run({u"compilestart", CompileFile(), CompileFile(), ProjectFolder(), u""});
  // compilestart does not read the key, so the count stays at the one from debugstart.
  EXPECT_EQ(platform.openedDocuments.size(), 1u);  // only debugstart looks at the key
}

// The compiled program shows up and ends at given times of the fake clock;
// a program of the same name in another folder may run meanwhile.
TEST_F(IdeEvents, DebugStopWaitsForTheProgramThenCleansUp) {
  // DebugStop polls every 100 ms until the program appears, then every 1000 ms until it ends.
  // "never starts" takes its last look at 5000 and stops at 5100 because 5100 > 5000. "runs, then
  // ends" finds the program at 0 and sees it gone at 3000. "look at exactly the deadline" finds it
  // at 5000 and sees it gone at 6000.
  const struct {
    const char* what;
    int64_t appearsAt;  // -1: never
    int64_t endsAt;
    int64_t namesakeEndsAt;  // 0: no namesake
    bool debuggerRuns;
    const char16_t* mode;
    bool deleted;
    int64_t endClock;
  } cases[] = {
      {"never starts", -1, 0, 0, false, u"Format", false, 5100},
      {"runs, then ends", 0, 2500, 0, false, u"Format", true, 3000},
      {"starts late, runs a minute", 1200, 61200, 0, false, u"Format", true, 61200},
      {"look at exactly the deadline", 5000, 5500, 0, false, u"Format", true, 6000},
      {"starts after the deadline", 5100, 9000, 0, false, u"Format", false, 5100},
      {"IDE's debugger running", 0, 3000, 0, true, u"Format", false, 0},
      {"without Format", 0, 500, 0, false, u"", true, 1000},
      // The program is told apart by its full path, not by its name.
      {"a namesake runs on", 0, 2500, 20000, false, u"Format", true, 3000},
      {"only a namesake runs", -1, 0, 20000, false, u"Format", false, 5100},
  };
  const Str namesake = temp.File("Game");
  for (const auto& c : cases) {
    WriteCompileFile("PB_EditorOutput.pb");
    DebugStart();
    ASSERT_TRUE(CopiesExist()) << c.what;

    // Each case starts the clock at zero and with an empty process table.
    platform.clockMs = 0;
    platform.processes.clear();
    // The IDE's debugger is known by its name wherever it is installed.
    if (c.debuggerRuns) platform.processes[project.File("Compilers/_PBDebugger.exe")] = 7;
    bool cleanedEarly = false;
    // Rebuilds the process table from the clock: the program runs while appearsAt <= clock <
    // endsAt, and the namesake runs while clock < namesakeEndsAt. cleanedEarly records any
    // deletion of the copies while the program runs.
    auto schedule = [&] {
      const bool running = c.appearsAt >= 0 && platform.clockMs >= c.appearsAt &&
                           platform.clockMs < c.endsAt;
      if (running) platform.processes[Program()] = 42;
      else platform.processes.erase(Program());
      // The namesake has the program's file name in another folder; DebugStop matches the program
      // by full path, so the namesake neither keeps it waiting nor counts as the program.
      if (platform.clockMs < c.namesakeEndsAt) platform.processes[namesake] = 43;
      else platform.processes.erase(namesake);
      if (running && !CopiesExist()) cleanedEarly = true;
    };
    // Called once before the run so that the table matches clock 0; after that it runs on each
    // sleep of the fake.
    schedule();
    platform.onSleep = schedule;
    Run({u"debugstop", CompileFile(), Program(), ProjectFolder(), c.mode});
    platform.onSleep = nullptr;

    EXPECT_EQ(platform.clockMs, c.endClock) << c.what << ": debugstop ended at the wrong time";
    EXPECT_FALSE(cleanedEarly) << c.what << ": the copies went while the program ran";
    if (c.deleted) {
      EXPECT_TRUE(NoCopies()) << c.what << ": the copies stayed after the program ended";
    } else {
      ASSERT_TRUE(CopiesExist()) << c.what << ": the copies went";
      EXPECT_TRUE(CopiesHoldSources()) << c.what;
    }
    // compilestop removes any copies left, so the next case's debugstart starts fresh.
    Run({u"compilestop", CompileFile(), u"", ProjectFolder(), u""});
  }
  EXPECT_TRUE(platform.boxes.empty()) << platform.BoxLog();
}

// An existing source skips the dialog, is translated into Game_QBLX.pb and is reported in one
// information box.
TEST_F(IdeEvents, StandaloneWithAnExistingFile) {
  Run({project.File("Game.pb")});
  EXPECT_EQ(platform.dialogCalls, 0);
  EXPECT_TRUE(project.Exists("Game_QBLX.pb"));
  EXPECT_NE(project.Read("Game_QBLX.pb").find("lib\\a_QBLX_INCLUDE.pbi"), std::string::npos);
  EXPECT_TRUE(CopiesExist());  // the standalone mode leaves its translations in place
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_EQ(platform.boxes[0].icon, BoxIcon::Information);
  EXPECT_EQ(platform.BoxLog(), "Quorbelix - Preprocessor: Files were created in: \"" +
                                   ToUtf8(ProjectFolder()) + "\"\n");
}

TEST_F(IdeEvents, StandaloneWithARelativeName) {
  // The program moves into the source's folder before translating, which
  // must not lose a name given relative to where it was started.
  std::filesystem::current_path(project.path().parent_path());
  const std::string relative = (project.path().filename() / "Game.pb").string();
  Run({U(relative)});
  EXPECT_TRUE(project.Exists("Game_QBLX.pb")) << platform.BoxLog();
  EXPECT_TRUE(CopiesExist());
  EXPECT_EQ(platform.BoxLog(), "Quorbelix - Preprocessor: Files were created in: \"" +
                                   ToUtf8(ProjectFolder()) + "\"\n");
}

TEST_F(IdeEvents, StandaloneAsksForTheSource) {
  // With no parameter the source name is empty, so the dialog is asked; its empty answer ends the
  // run with no box and no files.
  Run({});  // dialog cancelled
  EXPECT_EQ(platform.dialogCalls, 1);
  EXPECT_EQ(ToUtf8(platform.dialogRequest),
            "Quorbelix - Quelldatei w\xC3\xA4hlen|*.pb|PureBasic (*.pb, *.pbi)|*.pb;*.pbi|"
            "Alle Dateien (*.*)|*.*|0");
  EXPECT_TRUE(platform.boxes.empty());
  EXPECT_FALSE(project.Exists("Game_QBLX.pb"));
  EXPECT_TRUE(NoCopies());

  platform.dialogAnswer = project.File("Game.pb");
  // A folder is not taken as a source, so the dialog is asked again and its answer Game.pb is
  // translated.
  Run({project.File("lib")});  // a folder is no source either
  EXPECT_EQ(platform.dialogCalls, 2);
  EXPECT_TRUE(project.Exists("Game_QBLX.pb"));
  EXPECT_EQ(platform.boxes.size(), 1u);
}

TEST_F(IdeEvents, ErrorBoxesNameTheFileAndLineOrTheSourceBeingCompiled) {
  // An error in an include file and one in the source the IDE compiles.
  originals[1] = "XIncludeFile \"lib\\b.pbi\"\r\nClass Pet Extends Base\r\n  Public Method Run()\r\n"
                 "    Parent\\Redraw()\r\n  EndMethod\r\nEndClass\r\n";
  // originals[0] changes as well, so the compile file and TearDown's check both use the text with
  // the misspelled class.
  originals[0] += "*q.Pet = NewObject.Pat()\r\n";
  project.Write("lib/a.pbi", originals[1]);
  WriteCompileFile("PB_EditorOutput.pb");
  // (The path as the system writes it: with backslashes on Windows.)
  const std::string include = ToUtf8(platform.FullPathName(project.File("lib/a.pbi")));
  const std::string redraw =
      "Quorbelix - Preprocessor - Error: Parent method \"Redraw()\" does Not exist in class "
      "\"Pet\"!\n\nFile: " + include + ", line 4\n";
  const std::string pat =
      "Quorbelix - Preprocessor - Error: Class not found: Pat\ndid you mean \"Pet\"?\n\n";

  Run({u"compilestart", CompileFile(), CompileFile(), ProjectFolder(), u""});
  EXPECT_EQ(platform.BoxLog(), redraw + pat + "Line 3 of the source being compiled\n");
  EXPECT_EQ(platform.boxes[0].icon, BoxIcon::Error);

  platform.boxes.clear();
  const Str game = project.File("Game.pb");
  project.Write("Game.pb", originals[0]);
  // Outside an IDE event no file counts as the compile file, so Game.pb's own path is shown, and
  // the information box follows the error boxes.
  Run({game});  // by hand the source's own name is shown
  EXPECT_EQ(platform.BoxLog(), redraw + pat + "File: " + ToUtf8(game) + ", line 3\n" +
                                   "Quorbelix - Preprocessor: Files were created in: \"" +
                                   ToUtf8(ProjectFolder()) + "\"\n");
}

TEST_F(IdeEvents, UnreadableCompileFileIsReportedAndExitsWithZero) {
  const Str missing = CompileFile("Missing.pb");
  // The missing source is reported in one box under the preprocessor's title; no destination is
  // written, and the exit code is still 0.
  Run({u"compilestart", missing, missing, ProjectFolder(), u""});
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_EQ(platform.boxes[0].title, u"Quorbelix - Preprocessor");
  EXPECT_EQ(ToUtf8(platform.boxes[0].text).rfind("Couldn't read source file! (", 0), 0u)
      << platform.BoxLog();
  EXPECT_FALSE(temp.Exists("Missing.pb"));
  EXPECT_TRUE(NoCopies());
}

}  // namespace
}  // namespace qblx
