#include "preprocessor/driver.h"

#include <functional>
#include <vector>

#include "foundation/class_model.h"
#include "foundation/includes.h"
#include "foundation/line_store.h"
#include "foundation/line_words.h"
#include "foundation/run_context.h"
#include "foundation/scanner.h"
#include "foundation/source_passes.h"
#include "foundation/source_walk.h"
#include "platform/platform.h"
#include "preprocessor/class_declarations.h"
#include "preprocessor/file_names.h"
#include "preprocessor/method_bodies.h"
#include "preprocessor/object_statements.h"

namespace qblx {
namespace {

bool IsFile(Platform& platform, StrView path) { return platform.FileSize(path) >= 0; }

// The lines an include-statement pass looks at.
bool MayHoldInclude(const SourceLine& line) {
  return line.Kind != LineKind::Plain && HasLineWords(line, line_word::kInclude);
}

// The passes after the join of continued lines and the marking of the plain
// lines, in their fixed order; `modelled`, when given, runs once the file's
// classes and object variables are in the model.
void RunTranslationPasses(RunContext& ctx, int64_t level,
                          const std::function<void()>& modelled = {}) {
  RewriteIncludeStatements(ctx);
  InjectReleaseMethods(ctx);
  ParseClasses(ctx);
  CollectObjectVariables(ctx, level);
  if (modelled) modelled();
  WriteThisAsPointer(ctx);
  TranslateFreeObject(ctx);
  RenameHiddenMembers(ctx);
  TranslateNewObject(ctx, level);
  InsertObjectArguments(ctx, level);
  TranslateParentCalls(ctx);
  GenerateClassDeclarations(ctx);
  if (level == 1) AddPrelude(ctx);
}

// Translates each file the walk has ready and writes it: the top file to
// the destination, every include file into its marker copy. The caller's
// observer is told of every step, and of each file's lines before they are
// translated (FileReady) and once its classes are modelled (FileModelled).
class Translation final : public WalkObserver {
 public:
  Translation(int topLevel, StrView destination, WalkObserver* also)
      : topLevel_(topLevel), destination_(destination), also_(also) {}

  void FileRead(StrView path, std::string_view bytes) override {
    if (also_) also_->FileRead(path, bytes);
  }
  void FileLoaded(RunContext& ctx, const WalkedFile& file) override {
    if (also_) also_->FileLoaded(ctx, file);
  }
  void FileReady(RunContext& ctx, const WalkedFile& file) override {
    if (also_) also_->FileReady(ctx, file);
    if (also_ && also_->HoldsTranslation(file)) return;
    RunTranslationPasses(ctx, file.level, [&] {
      if (also_) also_->FileModelled(ctx, file);
    });
    if (also_ && also_->DiscardsOutput()) return;
    SaveSourceLines(ctx, file.level == topLevel_ ? destination_ : MarkerCopyName(file.path),
                    file.format);
  }
  bool TakeOverIncludes(RunContext& ctx, const std::vector<PendingInclude>& pending) override {
    return also_ && also_->TakeOverIncludes(ctx, pending);
  }
  void IncludesWalked(RunContext& ctx, const std::vector<PendingInclude>& pending) override {
    if (also_) also_->IncludesWalked(ctx, pending);
  }

 private:
  int topLevel_;
  Str destination_;
  WalkObserver* also_;
};

}  // namespace

void TranslateFile(RunContext& ctx, StrView source, StrView destination, int64_t level,
                   StrView includePath, WalkObserver* observer) {
  Translation translation(int(level) + 1, destination, observer);
  SourceWalk(ctx, source,
             SourceWalkOptions{.purpose = WalkPurpose::Translation, .observer = &translation},
             int(level), -1, includePath);
}

void TranslateLines(RunContext& ctx, int64_t level) {
  JoinContinuationLines(ctx);
  MarkPlainLines(ctx);
  RunTranslationPasses(ctx, level);
}

void TranslateMarkedLines(RunContext& ctx, int64_t level, WalkObserver* observer) {
  JoinContinuationLinesOfMarkedLines(ctx);
  TranslateReadyLines(ctx, WalkedFile{.path = ctx.sourceFile, .level = int(level)}, observer);
}

void TranslateReadyLines(RunContext& ctx, const WalkedFile& file, WalkObserver* observer) {
  RunTranslationPasses(ctx, file.level, [&] {
    if (observer) observer->FileModelled(ctx, file);
  });
}

void RewriteIncludeStatements(RunContext& ctx) {
  TokenList& tokens = ctx.LineTokens;
  for (size_t lineIndex = 0; lineIndex < ctx.SourceLines.size(); ++lineIndex) {
    if (!MayHoldInclude(ctx.SourceLines[lineIndex])) continue;
    if (!TokenizeSourceLine(ctx, lineIndex)) continue;
    bool changed = false;
    const ptrdiff_t count = ptrdiff_t(tokens.size());
    for (ptrdiff_t keyword = 0; keyword < count; ++keyword) {
      const Token& word = tokens[size_t(keyword)];
      if (word.Type != kPbscTypeIdentifier ||
          !(SameText(word.Text, u"IncludeFile") || SameText(word.Text, u"XIncludeFile")))
        continue;
      changed = true;
      // The statement ends at the first ":" separator or comment, else at the
      // line's last token.
      ptrdiff_t stop = keyword;
      while (stop + 1 < count) {
        ++stop;
        const Token& t = tokens[size_t(stop)];
        if ((t.Type == kPbscTypeOther && t.Text == u":") || t.Type == kPbscTypeComment) break;
      }
      // The file name is the closed string literal nearest before that end.
      // The search ends at the keyword: a literal of an earlier statement on
      // the same line is not part of this one.
      for (ptrdiff_t i = stop; i > keyword; --i) {
        Token& t = tokens[size_t(i)];
        if (t.Type != kPbscTypeString || t.Text.empty() || t.Text.back() != u'"') continue;
        const Str name(t.Text.size() >= 2 ? t.Text.substr(1, t.Text.size() - 2) : StrView());
        t.Text = u"\"" + MarkerCopyName(name) + u"\"";
        break;
      }
    }
    if (changed) JoinTokens(ctx, lineIndex);
  }
}

void RestoreIncludeSources(RunContext& ctx, StrView file, StrView includePath) {
  const std::vector<PendingInclude> pending = ReadWithIncludes(ctx, file, includePath);
  Platform& platform = ctx.platform;
  for (const PendingInclude& include : pending) {
    if (IsMarkerCopy(include.path)) {
      const Str source = MarkerCopySource(include.path);
      if (IsFile(platform, source)) platform.CopyFile(source, include.path);
    }
    const Str copy = MarkerCopyName(include.path);
    if (IsFile(platform, copy)) platform.CopyFile(include.path, copy);
    RestoreIncludeSources(ctx, include.path, include.includePath);
  }
}

void DeleteIncludeCopies(RunContext& ctx, StrView file, StrView includePath) {
  const std::vector<PendingInclude> pending = ReadWithIncludes(ctx, file, includePath);
  Platform& platform = ctx.platform;
  for (const PendingInclude& include : pending) {
    if (IsFile(platform, include.path) && IsMarkerCopy(include.path)) {
      DeleteIncludeCopies(ctx, include.path, include.includePath);
      platform.DeleteFile(include.path);
    }
    const Str copy = MarkerCopyName(include.path);
    if (IsFile(platform, copy)) {
      DeleteIncludeCopies(ctx, copy, include.includePath);
      platform.DeleteFile(copy);
    }
  }
}

}  // namespace qblx
