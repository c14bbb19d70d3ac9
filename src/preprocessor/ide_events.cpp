#include "preprocessor/ide_events.h"

#include <array>
#include <cstdint>

#include "foundation/class_checks.h"
#include "foundation/contracts.h"
#include "foundation/run_context.h"
#include "foundation/source_walk.h"
#include "platform/platform.h"
#include "preprocessor/driver.h"
#include "preprocessor/file_names.h"
#include "preprocessor/long_path.h"

namespace qblx {
namespace {

// The IDE's own debugger after the installer swapped in the replacement: while
// it runs, the include copies may still be needed.
constexpr StrView kIdeDebugger = u"_PBDebugger.exe";
// debugstop waits this long for the compiled program to appear.
constexpr int64_t kProgramStartDeadlineMs = 5000;
constexpr int kStartPollMs = 100;
constexpr int kRunPollMs = 1000;

struct Parameters {
  Str event;        // 1: event keyword (standalone: the source file)
  Str source;       // 2: the compile file
  Str second;       // 3: destination, or the compiled program at debugstop
  Str sourceFolder; // 4: the edited source's folder
  Str mode;         // 5: "Format" or empty
};

Parameters ReadParameters(const std::vector<Str>& args) {
  std::array<Str, 5> p;
  for (size_t i = 0; i < p.size() && i < args.size(); ++i) p[i] = args[i];
  return Parameters{p[0], p[1], p[2], p[3], p[4]};
}

bool SameFileName(StrView a, StrView b) { return Lower(a) == Lower(b); }

bool FormatMode(const Parameters& p) { return Lower(p.mode) == u"format"; }

void MakeCurrentFolder(Platform& platform, StrView path) {
  const Str folder = FolderPart(path);
  if (!folder.empty()) platform.SetCurrentFolder(folder);
}

// The IDE's compile file is the temporary folder's PB_EditorOutput.pb (or
// PB_EditorOutput2.pb); before it is overwritten by its translation a copy of
// the untranslated text is kept beside it under the name with a leading "_".
void BackUpCompileFile(Platform& platform, const Parameters& p) {
  if (!FormatMode(p)) return;
  const Str temp = platform.TempFolder();
  for (StrView name : {StrView(u"PB_EditorOutput.pb"), StrView(u"PB_EditorOutput2.pb")}) {
    const Str compileFile = temp + Str(name);
    if (SameFileName(p.source, compileFile) && SameFileName(p.second, compileFile))
      platform.CopyFile(p.source, temp + u"_" + Str(name));
  }
}

void DebugStart(RunContext& ctx, const Parameters& p) {
  Platform& platform = ctx.platform;
  BackUpCompileFile(platform, p);
  TranslateFile(ctx, p.source, p.second, 0, u"");
  // Ctrl held while the IDE starts the program: show the translation.
  const bool first = platform.IsKeyDown(kVkControl);
  const bool second = platform.IsKeyDown(kVkControl);
  if (first && second) platform.OpenDocument(p.second);
}

bool ProgramRunning(Platform& platform, StrView program) {
  return platform.FindProcessId(program, true) != 0;
}

void DebugStop(RunContext& ctx, const Parameters& p) {
  Platform& platform = ctx.platform;
  if (FormatMode(p)) {
    RestoreIncludeSources(ctx, p.source, u"");
    // The clean-up walk below must visit the same include files again.
    ctx.IncludeFiles.clear();
  }
  const int64_t start = platform.NowMs();
  for (;;) {
    if (ProgramRunning(platform, p.second)) {
      if (platform.FindProcessId(kIdeDebugger, false) == 0) {
        do platform.SleepMs(kRunPollMs);
        while (ProgramRunning(platform, p.second));
        DeleteIncludeCopies(ctx, p.source, u"");
      }
      return;
    }
    platform.SleepMs(kStartPollMs);
    // A look that starts at exactly the deadline still happens.
    if (platform.NowMs() - start > kProgramStartDeadlineMs) return;
  }
}

// Fills the source (asking for one when the given name is no file) and the
// destination of the standalone mode; ends the program when none is chosen.
void ChooseStandaloneSource(Platform& platform, Str& source, Str& destination) {
  if (platform.FileSize(source) < 0)
    source = platform.OpenFileDialog(u"Quorbelix - Quelldatei w\u00e4hlen", u"*.pb",
                                     u"PureBasic (*.pb, *.pbi)|*.pb;*.pbi|Alle Dateien (*.*)|*.*",
                                     0);
  if (source.empty()) throw ProgramExit{};
  // The current directory moves to the source's folder before the
  // translation, so a relative name must be made full first.
  const Str full = platform.FullPathName(source);
  if (!full.empty()) source = full;
  destination = StandaloneDestination(source);
}

void Standalone(RunContext& ctx, const Parameters& p) {
  Platform& platform = ctx.platform;
  Str source = p.event;
  Str destination;
  ChooseStandaloneSource(platform, source, destination);
  MakeCurrentFolder(platform, source);
  TranslateFile(ctx, source, destination, 0, u"");
  platform.MessageBox(kPreprocessorTitle,
                      u"Files were created in: \"" + FolderPart(source) + u"\"",
                      BoxIcon::Information);
}

// Takes each error in the user's code with its place: shown in the box with
// the place line, or handed to the caller's `onError`.
class ErrorPlacer final : public WalkObserver {
 public:
  ErrorPlacer(StrView source, bool ideEvent, SourceColumns& columns,
              const std::function<void(const PlacedError&)>& onError)
      : source_(Lower(source)), ideEvent_(ideEvent), columns_(columns), onError_(onError) {}

  bool TranslationError(RunContext& ctx, int64_t line, int64_t column, StrView text) override {
    PlacedError error{ctx.sourceFile, line, 1, Str(text), false, TranslationMessageNote(ctx, text)};
    error.compileFile = ideEvent_ && Lower(error.file) == source_;
    if (!onError_) {
      ctx.platform.MessageBox(kTranslationErrorTitle, ErrorBoxText(error), BoxIcon::Error);
      return true;
    }
    error.column = columns_.InSource(error.file, line, column);
    onError_(error);
    return true;
  }

 private:
  Str source_;
  bool ideEvent_;
  SourceColumns& columns_;
  const std::function<void(const PlacedError&)>& onError_;
};

}  // namespace

RunEnd HandleCommandLine(Platform& platform, const std::vector<Str>& args,
                         const std::function<void(const PlacedError&)>& onError) {
  try {
    Parameters p = ReadParameters(args);
    RunContext ctx(platform, kPreprocessorTitle);
    p.source = ResolveLongPath(platform, p.source);
    p.second = ResolveLongPath(platform, p.second);
    p.sourceFolder = ResolveLongPath(platform, p.sourceFolder);
    // Include files with relative names are found from the source's folder.
    if (!p.sourceFolder.empty()) MakeCurrentFolder(platform, p.sourceFolder);

    const Str event = Lower(p.event);
    // At the IDE's events the source is the IDE's temporary compile file.
    const bool ideEvent = event == u"debugstart" || event == u"compilestart";
    SourceColumns columns(platform);
    ErrorPlacer placer(p.source, ideEvent, columns, onError);
    ctx.observer = &placer;
    if (event == u"debugstart") {
      DebugStart(ctx, p);
    } else if (event == u"debugstop") {
      DebugStop(ctx, p);
    } else if (event == u"compilestart") {
      TranslateFile(ctx, p.source, p.second, 0, u"");
    } else if (event == u"compilestop") {
      DeleteIncludeCopies(ctx, p.source, u"");
    } else {
      Standalone(ctx, p);
    }
  } catch (const ProgramExit&) {
    // An unreadable source or a cancelled dialog: the user has been told.
    return RunEnd::Stopped;
  }
  return RunEnd::Completed;
}

int RunPreprocessor(Platform& platform, const std::vector<Str>& args) {
  HandleCommandLine(platform, args);
  return 0;
}

}  // namespace qblx
