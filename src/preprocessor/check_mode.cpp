#include "preprocessor/check_mode.h"

#include <algorithm>
#include <functional>
#include <iterator>

#include "foundation/block_checks.h"
#include "foundation/class_checks.h"
#include "foundation/line_store.h"
#include "foundation/member_uses.h"
#include "foundation/run_context.h"
#include "foundation/scanner.h"
#include "foundation/source_passes.h"
#include "foundation/source_walk.h"
#include "platform/overlay_platform.h"
#include "platform/platform.h"
#include "preprocessor/driver.h"
#include "preprocessor/error_places.h"
#include "preprocessor/file_names.h"

namespace qblx {
namespace {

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

// Lists each file the translation reads, once, and hands on each file once
// its classes and object variables are in the model.
class CheckWalk final : public WalkObserver {
 public:
  void FileRead(StrView path, std::string_view) override {
    if (std::find(files.begin(), files.end(), path) == files.end()) files.emplace_back(path);
  }
  void FileModelled(RunContext& /*ctx*/, const WalkedFile& file) override {
    if (modelled) modelled(file.level);
  }
  std::vector<Str> files;
  std::function<void(int64_t level)> modelled;
};

}  // namespace

std::vector<TranslationMessage> TranslateInMemory(OverlayPlatform& platform, StrView file,
                                                  std::vector<Str>* files) {
  platform.ResetRun();
  platform.SetCurrentFolder(FolderPart(file));
  std::vector<TranslationMessage> messages;
  // The files as written, read without counting as reads of the run.
  SourceColumns sources(platform, [&platform](StrView path, std::string& bytes) {
    return platform.Peek(path, bytes);
  });
  CheckWalk read;
  RunContext ctx(platform, kPreprocessorTitle);
  // Boxes and placed errors arrive in one order; the boxes are gathered
  // between the placed errors.
  size_t boxesTaken = 0;
  auto takeBoxes = [&] {
    for (; boxesTaken < platform.boxes().size(); ++boxesTaken)
      messages.push_back(PlaceBox(ctx, sources, platform.boxes()[boxesTaken], read.files, file));
  };
  ctx.onTranslationError = [&](int64_t line, int64_t column, StrView text) {
    takeBoxes();
    const Str where = ctx.sourceFile.empty() ? Str(file) : ctx.sourceFile;
    messages.push_back(TranslationMessage{where, line, column, Str(text)});
  };
  // The checks of each file, against the model as it stands when the
  // file's classes and object variables are known, before its lines change.
  std::vector<ClassCheckMessage> checkMessages;
  BlockMacros blockMacros;
  read.modelled = [&](int64_t level) {
    const Str where = ctx.sourceFile.empty() ? Str(file) : ctx.sourceFile;
    std::vector<ClassCheckMessage> found =
        CheckBlocks(ctx, where, sources.Lines(where), blockMacros);
    // A file whose blocks are broken, or whose class declarations the
    // class parser could not read cleanly (up to here only it reports), is
    // no ground to judge the uses on: the compiler stops there anyway.
    const bool judged =
        found.empty() && std::none_of(messages.begin(), messages.end(),
                                      [&](const TranslationMessage& m) { return m.file == where; });
    if (judged) found = CheckMemberUses(ctx, FindMemberUses(ctx, where, level));
    checkMessages.insert(checkMessages.end(), std::make_move_iterator(found.begin()),
                         std::make_move_iterator(found.end()));
  };
  try {
    TranslateFile(ctx, file, StandaloneDestination(file), 0, u"", &read);
  } catch (const ProgramExit&) {
    // An unreadable file ends the translation; its box says why.
  }
  takeBoxes();
  for (TranslationMessage& message : messages)
    message.note = TranslationMessageNote(ctx, message.text);
  for (ClassCheckMessage& found : checkMessages)
    messages.push_back(TranslationMessage{std::move(found.file), found.line, found.column,
                                          std::move(found.text)});
  // The places as written: the word on its continuation line, the column
  // in characters as well.
  for (TranslationMessage& message : messages) {
    const SourceLineList& lines = sources.Lines(message.file);
    const WrittenPlace place = WrittenPlaceOf(ctx, lines, message.line, message.column);
    message.line = place.line;
    message.column = sources.InSource(message.file, place.line, place.column);
    message.character = sources.InCharacters(message.file, message.line, message.column);
  }
  std::stable_sort(messages.begin(), messages.end(),
                   [](const TranslationMessage& a, const TranslationMessage& b) {
                     if (a.file != b.file) return a.file < b.file;
                     return a.line != b.line ? a.line < b.line : a.column < b.column;
                   });
  if (files) {
    files->assign(1, Str(file));
    files->insert(files->end(), ctx.IncludeFiles.begin(), ctx.IncludeFiles.end());
  }
  return messages;
}

std::string CheckLine(const TranslationMessage& message) {
  const std::string place = ToUtf8(message.file) + ':' + std::to_string(message.line + 1) + ':' +
                            std::to_string(message.character > 0 ? message.character
                                                                 : message.column);
  std::string line = place + ": error: " + ToUtf8(message.text) + '\n';
  if (!message.note.empty()) line += place + ": note: " + ToUtf8(message.note) + '\n';
  return line;
}

int RunCheck(Platform& platform, const std::vector<Str>& args, std::string& out) {
  if (args.size() < 2 || args[1].empty()) {
    out += "usage: quorbelix --check File.pb\n";
    return 2;
  }
  const Str file = platform.FullPathName(args[1]);
  OverlayPlatform overlay(platform);
  const std::vector<TranslationMessage> messages =
      TranslateInMemory(overlay, file.empty() ? args[1] : file);
  for (const TranslationMessage& message : messages) out += CheckLine(message);
  return messages.empty() ? 0 : 1;
}

}  // namespace qblx
