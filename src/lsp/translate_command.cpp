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
  BoxAnswer MessageBox(StrView, StrView text, BoxIcon, BoxButtons buttons) override {
    boxes.emplace_back(text);
    return buttons == BoxButtons::YesNo || buttons == BoxButtons::YesNoCancel ? BoxAnswer::Yes
                                                                              : BoxAnswer::Ok;
  }
  Str OpenFileDialog(StrView, StrView, StrView, int) override { return Str(); }
  bool OpenDocument(StrView) override { return false; }
  std::vector<Str> boxes;
};

json MessageJson(Workspace& ws, StrView file, int64_t line, int64_t column, StrView text) {
  const int64_t start = std::max<int64_t>(0, column - 1);
  return json{{"uri", ws.UriOf(file)},
              {"range", RangeJson(line, start, start)},
              {"message", ToUtf8(text)}};
}

}  // namespace

json ExecuteCommand(Workspace& ws, const json& params) {
  const json& command = Field(params, "command");
  if (!command.is_string() || command.get<std::string>() != kTranslateFileCommand)
    throw RpcError(error::kInvalidParams, "Unknown command");
  const json& arguments = Field(params, "arguments");
  if (!arguments.is_array() || arguments.empty() || !arguments[0].is_string())
    throw RpcError(error::kInvalidParams, "arguments must hold the file's URI");
  const Str path = PathFromUri(arguments[0].get<std::string>(), ws.windows());
  if (path.empty()) throw RpcError(error::kInvalidParams, "not a file URI");
  if (ws.system().FileSize(path) < 0)
    throw RpcError(error::kRequestFailed, "The file " + ToUtf8(path) + " cannot be read");

  json messages = json::array();
  for (const TranslationMessage& message : TranslateInMemory(ws.platform(), path))
    messages.push_back(MessageJson(ws, message.file, message.line, message.column, message.text));
  json answer{{"messages", messages}, {"translated", false}, {"output", nullptr}};
  if (!messages.empty()) return answer;

  RecordingPlatform disk(ws.system());
  const Str destination = StandaloneDestination(path);
  try {
    RunContext ctx(disk, kPreprocessorTitle);
    disk.SetCurrentFolder(FolderPart(path));
    TranslateFile(ctx, path, destination, 0, u"");
    answer["translated"] = disk.boxes.empty();
    answer["output"] = ws.UriOf(destination);
  } catch (const ProgramExit&) {
    // A file could not be read: its box says which.
  }
  for (const Str& box : disk.boxes) answer["messages"].push_back(MessageJson(ws, path, 0, 1, box));
  return answer;
}

}  // namespace qblx::lsp
