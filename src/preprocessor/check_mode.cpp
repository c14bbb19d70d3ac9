#include "preprocessor/check_mode.h"

#include <algorithm>
#include <functional>
#include <iterator>

#include "foundation/class_checks.h"
#include "foundation/line_store.h"
#include "foundation/member_uses.h"
#include "foundation/run_context.h"
#include "foundation/source_walk.h"
#include "platform/overlay_platform.h"
#include "platform/platform.h"
#include "preprocessor/driver.h"
#include "preprocessor/error_places.h"
#include "preprocessor/file_names.h"

namespace qblx {
namespace {

// The line of `file` that names `target`'s file part, for a message about an
// include file that could not be read; -1 when none does.
int64_t LineNaming(SourceColumns& sources, StrView file, StrView target) {
  const Str name = FilePart(target);
  if (file.empty() || name.empty()) return -1;
  const SourceLineList& lines = sources.Lines(file);
  for (size_t i = 0; i < lines.size(); ++i)
    if (FindNoCase(lines[i].Text, name) != Str::npos) return int64_t(i);
  return -1;
}

// A box that the passes did not place themselves: an unreadable file is
// placed on the include statement that names it, in the file read last that
// has one; anything else on the first line of the file read last.
TranslationMessage PlaceBox(SourceColumns& sources, const OverlayPlatform::Box& box,
                            const std::vector<Str>& read, StrView top) {
  static constexpr StrView kUnreadable = u"Couldn't read source file! (";
  TranslationMessage message{box.lastRead.empty() ? Str(top) : box.lastRead, 0, 1, box.text};
  if (box.text.starts_with(kUnreadable) && box.text.ends_with(u')')) {
    const Str target = box.text.substr(kUnreadable.size(),
                                       box.text.size() - kUnreadable.size() - 1);
    for (auto file = read.rbegin(); file != read.rend(); ++file) {
      const int64_t line = LineNaming(sources, *file, target);
      if (line < 0) continue;
      message.file = *file;
      message.line = line;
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
      messages.push_back(PlaceBox(sources, platform.boxes()[boxesTaken], read.files, file));
  };
  ctx.onTranslationError = [&](int64_t line, int64_t column, StrView text) {
    takeBoxes();
    const Str where = ctx.sourceFile.empty() ? Str(file) : ctx.sourceFile;
    messages.push_back(
        TranslationMessage{where, line, sources.InSource(where, line, column), Str(text)});
  };
  // The class checks of each file, against the model as it stands when the
  // file's classes and object variables are known, before its lines change.
  std::vector<ClassCheckMessage> classMessages;
  read.modelled = [&](int64_t level) {
    const Str where = ctx.sourceFile.empty() ? Str(file) : ctx.sourceFile;
    // Up to here only the file's class parser reports: when it could not
    // read the class declarations cleanly, the model is no ground to judge
    // the uses on, and the compiler stops at the declarations anyway.
    for (const TranslationMessage& message : messages)
      if (message.file == where) return;
    std::vector<ClassCheckMessage> found =
        CheckMemberUses(ctx, FindMemberUses(ctx, where, level));
    classMessages.insert(classMessages.end(), std::make_move_iterator(found.begin()),
                         std::make_move_iterator(found.end()));
  };
  try {
    TranslateFile(ctx, file, StandaloneDestination(file), 0, u"", &read);
  } catch (const ProgramExit&) {
    // An unreadable file ends the translation; its box says why.
  }
  takeBoxes();
  for (ClassCheckMessage& found : classMessages) {
    const int64_t column = sources.InSource(found.file, found.line, found.column);
    messages.push_back(TranslationMessage{std::move(found.file), found.line, column,
                                          std::move(found.text)});
  }
  if (files) {
    files->assign(1, Str(file));
    files->insert(files->end(), ctx.IncludeFiles.begin(), ctx.IncludeFiles.end());
  }
  return messages;
}

std::string CheckLine(const TranslationMessage& message) {
  std::string line = ToUtf8(message.file);
  line += ':' + std::to_string(message.line + 1) + ':' + std::to_string(message.column) +
          ": error: " + ToUtf8(message.text) + '\n';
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
