#include "preprocessor/source_analysis.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <string_view>

#include "foundation/block_checks.h"
#include "foundation/declaration_checks.h"
#include "foundation/class_checks.h"
#include "foundation/class_model.h"
#include "foundation/line_store.h"
#include "foundation/procedures.h"
#include "foundation/run_context.h"
#include "foundation/scanner.h"
#include "foundation/source_passes.h"
#include "foundation/source_walk.h"
#include "language/builtin_calls.h"
#include "platform/overlay_platform.h"
#include "platform/platform.h"
#include "preprocessor/driver.h"
#include "preprocessor/error_places.h"
#include "preprocessor/file_names.h"

namespace qblx {
namespace {

ReadStamp StampOf(StrView path, std::string_view bytes) {
  return ReadStamp{Str(path), std::hash<std::string_view>{}(bytes), bytes.size()};
}

// Whether `line` is an include statement whose file name holds `name`: the
// include word and the name in a string of the statement, not in a comment.
bool NamesInclude(RunContext& ctx, StrView line, StrView name, std::vector<TokenView>& views) {
  if (FindNoCase(line, name) == Str::npos || !ScanLineTokens(ctx, line, views)) return false;
  bool include = false;
  for (const TokenView& token : views) {
    if (token.Type == kPbscTypeComment) break;
    if (token.Type == kPbscTypeIdentifier)
      include = include || SameText(token.Text, u"IncludeFile") ||
                SameText(token.Text, u"XIncludeFile");
    else if (include && token.Type == kPbscTypeString && FindNoCase(token.Text, name) != Str::npos)
      return true;
  }
  return false;
}

// The include statement of `file` that names `target`'s file part, for a
// message about an include file that could not be read; -1 when none does.
int64_t LineNaming(RunContext& ctx, SourceColumns& sources, StrView file, StrView target) {
  const Str name = FilePart(target);
  if (file.empty() || name.empty()) return -1;
  const SourceLineList& lines = sources.Lines(file);
  std::vector<TokenView> views;
  for (size_t i = 0; i < lines.size(); ++i)
    if (NamesInclude(ctx, lines[i].Text, name, views)) return int64_t(i);
  return -1;
}

// A box that the passes did not place themselves: an unreadable file is
// placed on the include statement that names it, in the file read last that
// has one; anything else on the first line of the file read last.
TranslationMessage PlaceBox(RunContext& ctx, SourceColumns& sources,
                            const OverlayPlatform::Box& box, const std::vector<Str>& read,
                            StrView top) {
  static constexpr StrView kUnreadable = u"Couldn't read source file! (";
  TranslationMessage message{box.lastRead.empty() ? Str(top) : box.lastRead, 0, 1, box.text};
  if (box.text.starts_with(kUnreadable) && box.text.ends_with(u')')) {
    const Str target = box.text.substr(kUnreadable.size(),
                                       box.text.size() - kUnreadable.size() - 1);
    for (auto file = read.rbegin(); file != read.rend(); ++file) {
      const int64_t line = LineNaming(ctx, sources, *file, target);
      if (line < 0) continue;
      message.file = *file;
      message.line = line;
      const size_t first = sources.Lines(*file)[size_t(line)].Text.find_first_not_of(u" \t");
      message.column = first == Str::npos ? 1 : int64_t(first) + 1;
      break;
    }
  }
  return message;
}

bool SameConstants(const std::vector<ConstantEntry>& a, const std::vector<ConstantEntry>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const ConstantEntry& x, const ConstantEntry& y) {
                      return x.Name == y.Name && x.Value == y.Value;
                    });
}

bool SamePending(const std::vector<PendingInclude>& a, const std::vector<PendingInclude>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const PendingInclude& x, const PendingInclude& y) {
                      return x.path == y.path && x.includePath == y.includePath &&
                             x.lineIndex == y.lineIndex;
                    });
}

template <typename T>
void Append(std::vector<T>& to, const std::vector<T>& from, size_t start = 0) {
  to.insert(to.end(), from.begin() + ptrdiff_t(std::min(start, from.size())), from.end());
}

}  // namespace

bool StillCurrent(OverlayPlatform& platform, const std::vector<ReadStamp>& reads) {
  std::string bytes;
  for (const ReadStamp& read : reads) {
    if (!platform.Peek(read.path, bytes)) return false;
    const ReadStamp now = StampOf(read.path, bytes);
    if (now.size != read.size || now.hash != read.hash) return false;
  }
  return true;
}

// Everything the top source's include files added, and what it depends on:
// the constants in force at the include statements, the statements
// themselves and the bytes of every file read.
struct IncludeMemo::Phase {
  std::vector<ConstantEntry> constantsBefore;
  std::vector<PendingInclude> pending;
  std::vector<ReadStamp> reads;
  std::vector<Str> files;
  SourceModel translation;  // the translation's model after the include files
  std::vector<ClassEntry> classes;  // the viewer's
  std::vector<ObjectVariable> objects;
  std::vector<StructureEntry> structures;
  std::vector<ProcedureEntry> procedures;
  std::vector<TranslationMessage> messages;
  std::vector<ClassCheckMessage> checks;
  std::shared_ptr<const std::vector<MemberUse>> uses;
  std::map<Str, std::shared_ptr<const WrittenFile>> written;
  BlockMacros blockMacros;
  DeclaredTypes declaredTypes;
  OwnNames ownNames;
};

IncludeMemo::IncludeMemo() = default;
IncludeMemo::~IncludeMemo() = default;
IncludeMemo::IncludeMemo(IncludeMemo&&) noexcept = default;
IncludeMemo& IncludeMemo::operator=(IncludeMemo&&) noexcept = default;

// The observer of the one walk: lists the files read, places the errors,
// runs the checks of each file once its classes are modelled and, for a
// model analysis, the viewer's model passes and the member uses over each
// file's lines before they are translated. A model analysis holds the top
// source's translation back (Complete runs it).
class SourceAnalyser final : public WalkObserver {
 public:
  SourceAnalyser(OverlayPlatform& platform, StrView top, const AnalysisOptions& options)
      : platform_(platform),
        top_(top),
        options_(options),
        // The files as written, read without counting as reads of the run.
        sources_(platform, [&platform](StrView path, std::string& bytes) {
          return platform.Peek(path, bytes);
        }),
        ctx_(platform, kPreprocessorTitle) {
    ctx_.observer = this;
  }

  // The walk of the top source and its include files.
  void Walk(SourceAnalysis& out) {
    out_ = &out;
    if (options_.model) out.model = std::make_unique<ViewerModel>(platform_);
    try {
      TranslateFile(ctx_, top_, StandaloneDestination(top_), 0, u"", this);
      out.complete = true;
    } catch (const ProgramExit&) {
      // An unreadable file ends the translation; its box says why.
      if (options_.memo) options_.memo->phase_.reset();
    }
    TakeBoxes();
    out.files.assign(1, top_);
    Append(out.files, ctx_.IncludeFiles);
    if (out.model) {
      RunContext& viewer = out.model->ctx;
      viewer.IncludeFiles = ctx_.IncludeFiles;
      viewer.SourceConstants = ctx_.SourceConstants;
      viewer.sourceFile = top_;
    }
  }

  // The top source's translation if it was held back, then the messages in
  // their order.
  void Complete(SourceAnalysis& out) {
    out_ = &out;
    if (held_) {
      held_ = false;
      // Another analysis may have used the platform since the walk: this
      // one's boxes were all taken.
      platform_.ResetRun();
      boxesTaken_ = 0;
      ctx_.SourceLines = out.model->ctx.SourceLines;
      ctx_.lineTokens = LineTokenCache{};
      try {
        TranslateReadyLines(ctx_, WalkedFile{.path = top_, .level = 1}, this);
      } catch (const ProgramExit&) {
      }
      TakeBoxes();
    }
    for (ClassCheckMessage& found : checks_)
      messages_.push_back(TranslationMessage{std::move(found.file), found.line, found.column,
                                             std::move(found.text)});
    for (TranslationMessage& message : messages_)
      message.note = TranslationMessageNote(ctx_, message.text);
    // The places as written: the word on its continuation line, the column
    // in characters as well.
    for (TranslationMessage& message : messages_) {
      const SourceLineList& lines = sources_.Lines(message.file);
      const WrittenPlace place = WrittenPlaceOf(ctx_, lines, message.line, message.column);
      message.line = place.line;
      message.column = sources_.InSource(message.file, place.line, place.column);
      message.character = sources_.InCharacters(message.file, message.line, message.column);
    }
    std::stable_sort(messages_.begin(), messages_.end(),
                     [](const TranslationMessage& a, const TranslationMessage& b) {
                       if (a.file != b.file) return a.file < b.file;
                       return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    out.messages_ = std::move(messages_);
  }

  void FileRead(StrView path, std::string_view bytes) override {
    if (std::find(read_.begin(), read_.end(), path) == read_.end()) read_.emplace_back(path);
    const bool known = std::any_of(out_->reads.begin(), out_->reads.end(),
                                   [&](const ReadStamp& r) { return r.path == path; });
    if (!known) out_->reads.push_back(StampOf(path, bytes));
  }

  void FileLoaded(RunContext& ctx, const WalkedFile& file) override {
    if (!options_.model) return;
    auto written = std::make_shared<const WrittenFile>(WrittenFile{ctx.SourceLines, file.format});
    sources_.Keep(file.path, written);
    out_->written.emplace(Str(file.path), std::move(written));
  }

  // The viewer's model passes over a copy of the lines, as the viewer's own
  // walk runs them, then the file's member uses against that model.
  void FileReady(RunContext& ctx, const WalkedFile& file) override {
    if (!options_.model) return;
    ViewerModel& model = *out_->model;
    RunContext& viewer = model.ctx;
    const bool top = file.level == 1;
    // The top source's lines go over to the viewer's model; its translation
    // is held back and takes them back when it runs.
    if (top) viewer.SourceLines = std::move(ctx.SourceLines);
    else viewer.SourceLines = ctx.SourceLines;
    viewer.sourceFile = Str(file.path);
    viewer.SourceConstants = ctx.SourceConstants;
    viewer.lineTokens = LineTokenCache{};
    // The modules of the file's lines, as the walk read them: a class of a
    // module is found by its module, and a module's class block that holds
    // the bodies of an exported class is no class of its own.
    viewer.moduleScopes = ctx.moduleScopes;
    CollectProcedures(viewer, file.level, model.Procedures);
    ParseClasses(viewer, ClassParseOptions{.viewer = true, .lineRef = file.lineRef});
    CollectObjectVariables(viewer, file.level);
    if (top) {
      out_->topUsesHeld_ = true;
      return;
    }
    std::vector<MemberUse> found = FindMemberUses(viewer, file.path, file.level);
    out_->uses.insert(out_->uses.end(), std::make_move_iterator(found.begin()),
                      std::make_move_iterator(found.end()));
  }

  // A model analysis reads the translation for its messages alone; the
  // others leave the translated files in the platform's memory for their
  // callers.
  bool DiscardsOutput() const override { return options_.model; }

  bool HoldsTranslation(const WalkedFile& file) override {
    held_ = options_.model && file.level == 1;
    return held_;
  }

  // The checks of each file, against the model as it stands when the file's
  // classes and object variables are known, before its lines change.
  void FileModelled(RunContext& ctx, const WalkedFile& file) override {
    const Str where = ctx.sourceFile.empty() ? top_ : ctx.sourceFile;
    std::vector<ClassCheckMessage> found =
        CheckBlocks(ctx, where, sources_.Lines(where), blockMacros_);
    // A file whose blocks are broken, or whose class declarations the class
    // parser could not read cleanly (up to here only it reports), is no
    // ground to judge the uses on: the compiler stops there anyway.
    const bool judged = found.empty() && std::none_of(messages_.begin(), messages_.end(),
                                                      [&](const TranslationMessage& m) {
                                                        return m.file == where;
                                                      });
    if (judged) {
      found = CheckMemberUses(ctx, FindMemberUses(ctx, where, file.level));
      std::vector<ClassCheckMessage> declared = CheckDeclarations(ctx, where, declaredTypes_);
      found.insert(found.end(), std::make_move_iterator(declared.begin()),
                   std::make_move_iterator(declared.end()));
      // The names every file read so far gives its own things, the top
      // source's read anew in each analysis (a memo holds its last ones).
      for (const Str& path : read_) {
        if (ownNames_.files.count(path) && (path != top_ || topNamesRead_)) continue;
        GatherOwnNames(ctx, path, sources_.Lines(path), ownNames_);
        topNamesRead_ = topNamesRead_ || path == top_;
      }
      std::vector<ClassCheckMessage> calls = CheckBuiltinCalls(ctx, where, ownNames_);
      found.insert(found.end(), std::make_move_iterator(calls.begin()),
                   std::make_move_iterator(calls.end()));
    } else {
      // After a class left open, what the translation says further down is
      // a consequence of it, not a mistake of its own.
      for (const ClassCheckMessage& message : found)
        if (message.text.starts_with(u"Block \"Class\" is not closed"))
          openClasses_.push_back({where, message.line});
    }
    checks_.insert(checks_.end(), std::make_move_iterator(found.begin()),
                   std::make_move_iterator(found.end()));
  }

  bool TranslationError(RunContext& ctx, int64_t line, int64_t column, StrView text) override {
    TakeBoxes();
    const Str where = ctx.sourceFile.empty() ? top_ : ctx.sourceFile;
    for (const auto& [file, classLine] : openClasses_)
      if (line > classLine && file == where) return true;
    messages_.push_back(TranslationMessage{where, line, column, Str(text)});
    return true;
  }

  bool TakeOverIncludes(RunContext& ctx, const std::vector<PendingInclude>& pending) override {
    if (!options_.model || !options_.memo) return false;
    std::unique_ptr<IncludeMemo::Phase>& phase = options_.memo->phase_;
    if (phase && !pending.empty() && SameConstants(phase->constantsBefore, ctx.SourceConstants) &&
        SamePending(phase->pending, pending) && StillCurrent(platform_, phase->reads)) {
      Restore(ctx, *phase);
      ++options_.memo->takenOver_;
      return true;
    }
    // Recorded from here to IncludesWalked.
    TakeBoxes();
    phase = std::make_unique<IncludeMemo::Phase>();
    phase->constantsBefore = ctx.SourceConstants;
    start_ = Marks{read_.size(), out_->reads.size(), messages_.size(), checks_.size(),
                   out_->uses.size()};
    return false;
  }

  void IncludesWalked(RunContext& ctx, const std::vector<PendingInclude>& pending) override {
    if (!options_.model || !options_.memo || !options_.memo->phase_) return;
    TakeBoxes();
    IncludeMemo::Phase& phase = *options_.memo->phase_;
    phase.pending = pending;
    Append(phase.files, read_, start_.files);
    Append(phase.reads, out_->reads, start_.reads);
    phase.translation = static_cast<const SourceModel&>(ctx);
    const ViewerModel& model = *out_->model;
    phase.classes = model.ctx.ClassEntries;
    phase.objects = model.ctx.ObjectVariables;
    phase.structures = model.ctx.Structures;
    phase.procedures = model.Procedures;
    Append(phase.messages, messages_, start_.messages);
    Append(phase.checks, checks_, start_.checks);
    // The include files' uses are shared by this analysis and the next ones.
    std::vector<MemberUse>& uses = out_->uses;
    auto shared = std::make_shared<std::vector<MemberUse>>(
        std::make_move_iterator(uses.begin() + ptrdiff_t(start_.uses)),
        std::make_move_iterator(uses.end()));
    uses.resize(start_.uses);
    out_->includeUses = phase.uses = std::move(shared);
    for (const Str& file : phase.files)
      if (auto it = out_->written.find(file); it != out_->written.end())
        phase.written.insert(*it);
    phase.blockMacros = blockMacros_;
    phase.declaredTypes = declaredTypes_;
    phase.ownNames = ownNames_;
  }

 private:
  // Where the include phase's records begin in the lists.
  struct Marks {
    size_t files = 0, reads = 0, messages = 0, checks = 0, uses = 0;
  };

  void Restore(RunContext& ctx, const IncludeMemo::Phase& phase) {
    static_cast<SourceModel&>(ctx) = phase.translation;
    ctx.classIndex = SourceModel::ClassIndex{};
    ViewerModel& model = *out_->model;
    model.ctx.ClassEntries = phase.classes;
    model.ctx.ObjectVariables = phase.objects;
    model.ctx.Structures = phase.structures;
    model.ctx.classIndex = SourceModel::ClassIndex{};
    model.Procedures = phase.procedures;
    for (const Str& file : phase.files)
      if (std::find(read_.begin(), read_.end(), file) == read_.end()) read_.push_back(file);
    Append(out_->reads, phase.reads);
    Append(messages_, phase.messages);
    Append(checks_, phase.checks);
    out_->includeUses = phase.uses;
    for (const auto& [file, written] : phase.written) {
      sources_.Keep(file, written);
      out_->written.insert({file, written});
    }
    blockMacros_ = phase.blockMacros;
    declaredTypes_ = phase.declaredTypes;
    ownNames_ = phase.ownNames;
  }

  // Boxes and placed errors arrive in one order; the boxes are gathered
  // between the placed errors.
  void TakeBoxes() {
    for (; boxesTaken_ < platform_.boxes().size(); ++boxesTaken_)
      messages_.push_back(
          PlaceBox(ctx_, sources_, platform_.boxes()[boxesTaken_], read_, top_));
  }

  OverlayPlatform& platform_;
  Str top_;
  AnalysisOptions options_;
  SourceAnalysis* out_ = nullptr;
  SourceColumns sources_;
  RunContext ctx_;
  std::vector<TranslationMessage> messages_;
  std::vector<ClassCheckMessage> checks_;
  std::vector<Str> read_;  // every file read, in the order first read
  BlockMacros blockMacros_;
  DeclaredTypes declaredTypes_;
  std::vector<std::pair<Str, int64_t>> openClasses_;  // file and line of a Class left open
  OwnNames ownNames_;
  bool topNamesRead_ = false;  // the top source's own names read in this analysis
  size_t boxesTaken_ = 0;
  Marks start_;
  bool held_ = false;  // the top source's translation is still to be run
};

SourceAnalysis::SourceAnalysis() = default;
SourceAnalysis::~SourceAnalysis() = default;
SourceAnalysis::SourceAnalysis(SourceAnalysis&&) noexcept = default;
SourceAnalysis& SourceAnalysis::operator=(SourceAnalysis&&) noexcept = default;

void SourceAnalysis::FindTopUses() {
  if (!topUsesHeld_) return;
  topUsesHeld_ = false;
  std::vector<MemberUse> found = FindMemberUses(model->ctx, top, 1);
  uses.insert(uses.end(), std::make_move_iterator(found.begin()),
              std::make_move_iterator(found.end()));
}

const std::vector<TranslationMessage>& SourceAnalysis::Messages() {
  if (held_) {
    held_->Complete(*this);
    held_.reset();
  }
  return messages_;
}

SourceAnalysis AnalyseSource(OverlayPlatform& platform, StrView file,
                             const AnalysisOptions& options) {
  platform.ResetRun();
  platform.SetCurrentFolder(FolderPart(file));
  SourceAnalysis analysis;
  analysis.top = Str(file);
  auto analyser = std::make_unique<SourceAnalyser>(platform, file, options);
  analyser->Walk(analysis);
  if (options.model) analysis.held_ = std::move(analyser);
  else analyser->Complete(analysis);
  return analysis;
}

}  // namespace qblx
