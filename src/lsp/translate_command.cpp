/*
 * Carries out the server's one command. It first checks the request and that the file can be read,
 * then runs the in-memory translation and returns at once if that reports any message. Otherwise
 * it translates on the real disk through a RecordingPlatform, which forwards to the workspace's
 * system but collects message boxes instead of showing them. Each collected box becomes a message
 * placed at the start of the source.
 */
#include "lsp/translate_command.h"

#include "foundation/run_context.h"
#include "lsp/resolve.h"
#include "lsp/uri.h"
#include "platform/forwarding_platform.h"
#include "preprocessor/check_mode.h"
#include "preprocessor/driver.h"
#include "preprocessor/file_names.h"

namespace qblx::lsp {
namespace {

// The disk as it is, with the translation's message boxes kept instead of
// shown: the server's output is the protocol alone.
class RecordingPlatform final : public ForwardingPlatform {
 public:
  using ForwardingPlatform::ForwardingPlatform;
  // Yes/no questions are answered Yes and the rest Ok, so the translation goes on as if the user
  // agreed, while the box's text is kept for the answer.
  BoxAnswer MessageBox(StrView, StrView text, BoxIcon, BoxButtons buttons) override {
    boxes.emplace_back(text);
    return buttons == BoxButtons::YesNo || buttons == BoxButtons::YesNoCancel ? BoxAnswer::Yes
                                                                              : BoxAnswer::Ok;
  }
  // No dialog is shown and no document is opened: the dialog gives an empty path and opening gives
  // false.
  Str OpenFileDialog(StrView, StrView, StrView, int) override { return Str(); }
  bool OpenDocument(StrView) override { return false; }
  std::vector<Str> boxes;
};

// The translation's columns start at 1, while the protocol's characters start at 0: column 1 gives
// 0, and 0 or less is clamped to 0. The range is empty, a point.
std::pair<Location, Str> Message(StrView file, int64_t line, int64_t column, StrView text) {
  const int64_t start = std::max<int64_t>(0, column - 1);
  return {Location{Str(file), LineRange{line, start, start}}, Str(text)};
}

}  // namespace

TranslateAnswer ExecuteCommand(Workspace& ws, const CommandRequest& request) {
  if (request.command != kTranslateFileCommand)
    throw RpcError(error::kInvalidParams, "Unknown command");
  if (request.arguments.empty() || request.arguments[0].empty())
    throw RpcError(error::kInvalidParams, "arguments must hold the file's URI");
  const Str path = PathFromUri(request.arguments[0], ws.windows());
  if (path.empty()) throw RpcError(error::kInvalidParams, "not a file URI");
  // A negative size is taken to mean the file cannot be read.
  if (ws.system().FileSize(path) < 0)
    throw RpcError(error::kRequestFailed, "The file " + ToUtf8(path) + " cannot be read");

  TranslateAnswer answer;
  for (const TranslationMessage& message : TranslateInMemory(ws.platform(), path))
    answer.messages.push_back(Message(message.file, message.line, message.column, message.text));
  // When the memory translation reports anything, nothing is written to disk.
  if (!answer.messages.empty()) return answer;

  // Declared outside the try so its boxes are still there after a ProgramExit.
  RecordingPlatform disk(ws.system());
  const Str destination = StandaloneDestination(path);
  try {
    RunContext ctx(disk, kPreprocessorTitle);
    disk.SetCurrentFolder(FolderPart(path));
    TranslateFile(ctx, path, destination, 0, u"");
    // The file counts as translated only when no box was raised; the destination is given in any
    // case.
    answer.translated = disk.boxes.empty();
    answer.output = destination;
  } catch (const ProgramExit&) {
    // A file could not be read: its box says which.
  }
  for (const Str& box : disk.boxes) answer.messages.push_back(Message(path, 0, 1, box));
  return answer;
}

}  // namespace qblx::lsp
