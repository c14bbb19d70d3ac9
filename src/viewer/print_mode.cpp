#include "viewer/print_mode.h"

#include <optional>

#include "language/class_tree.h"
#include "language/cursor_analysis.h"
#include "language/decimal.h"
#include "language/viewer_model.h"
#include "platform/box_line.h"
#include "platform/forwarding_platform.h"

namespace qblx {
namespace {

constexpr char kUsage[] =
    "usage: quorbelix-lumenscopia --print FILE [--cursor LINExCOLUMN] [--procedures]\n"
    "                             [--no-inheritance] [--all-members]\n"
    "       quorbelix-lumenscopia --help | --version\n"
    "\n"
    "Reads FILE and its include files and prints what the class viewer would\n"
    "show, one line per item:\n"
    "  ROW<TAB>level<TAB>RowNumber<TAB>role<TAB>text   a row of the tree\n"
    "  SELECT<TAB>index                                the row selected\n"
    "  MESSAGE<TAB>line                                a line for the IDE's log\n"
    "  INSERT<TAB>text                                 a text pasted into the editor\n"
    "\n"
    "  --cursor LINExCOLUMN  the editor's cursor (both from 1), as PB_TOOL_Cursor\n"
    "  --procedures          tick \"Show Procedures\"\n"
    "  --no-inheritance      untick \"Show Inheritance\"\n"
    "  --all-members         untick \"Show Public Objects Only\"\n";

struct PrintRequest {
  Str file;
  Str cursor;
  int64_t cursorLine = 0;  // from 1; 0 without a cursor
  TreeOptions options;
};

bool AllDigits(StrView text) {
  if (text.empty()) return false;
  for (char16_t c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// The line of a cursor given as LINExCOLUMN, both whole numbers from 1 (very
// large ones read as 2^40); 0 when `text` is not of that form.
int64_t CursorLine(StrView text) {
  const size_t x = text.find(u'x');
  if (x == StrView::npos) return 0;
  const StrView line = text.substr(0, x), column = text.substr(x + 1);
  if (!AllDigits(line) || !AllDigits(column)) return 0;
  if (LeadingDecimal(column) < 1) return 0;
  return LeadingDecimal(line);
}

// Everything as the system does it, but message boxes become lines of `err`.
class PrintPlatform final : public ForwardingPlatform {
 public:
  PrintPlatform(Platform& system, std::string& err) : ForwardingPlatform(system), err_(err) {}

  BoxAnswer MessageBox(StrView title, StrView text, BoxIcon, BoxButtons buttons) override {
    err_ += ToUtf8(BoxLine(title, text)) + "\n";
    return buttons == BoxButtons::Ok || buttons == BoxButtons::OkCancel ? BoxAnswer::Ok
                                                                         : BoxAnswer::Yes;
  }
  Str OpenFileDialog(StrView, StrView, StrView, int) override { return Str(); }
  // Writes nothing.
  bool ReplaceFile(StrView, std::string_view) override { return false; }
  bool ReplaceFileInPieces(StrView path, const std::function<bool(std::string&)>& fill) override {
    return Platform::ReplaceFileInPieces(path, fill);
  }
  bool CopyFile(StrView, StrView) override { return false; }
  bool DeleteFile(StrView) override { return false; }
  bool RenameFile(StrView, StrView) override { return false; }
  bool CreateFolder(StrView) override { return false; }
  bool OpenDocument(StrView) override { return false; }

 private:
  std::string& err_;
};

// The IDE's log list and editor as lines of `out`.
class PrintIdeLink final : public IdeLink {
 public:
  explicit PrintIdeLink(std::string& out) : out_(out) {}
  bool AppendLogLine(StrView line) override {
    Line("MESSAGE", line);
    return true;
  }
  void InsertIntoEditor(StrView text) override { Line("INSERT", text); }

 private:
  void Line(const char* kind, StrView text) {
    out_ += kind;
    out_ += '\t';
    AppendUtf8(out_, text);
    out_ += '\n';
  }
  std::string& out_;
};

const char* RoleName(RowRole role) {
  switch (role) {
    case RowRole::Class: return "class";
    case RowRole::Attribute: return "attribute";
    case RowRole::Method: return "method";
    case RowRole::Group: return "group";
  }
  return "group";
}

void PrintRows(const TreeRows& tree, std::string& out) {
  for (const TreeRow& row : tree.rows) {
    out += "ROW\t" + std::to_string(row.level) + '\t' + std::to_string(row.RowNumber) + '\t' +
           RoleName(row.role) + '\t';
    AppendUtf8(out, row.text);
    out += '\n';
  }
}

// The request of a --print command line, or nothing when it is not one (with
// a line in `err` when a value was refused).
std::optional<PrintRequest> ParseRequest(const std::vector<Str>& args, std::string& err) {
  PrintRequest request;
  bool haveFile = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const Str& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == u"--print" && hasValue && !haveFile) {
      request.file = args[++i];
      haveFile = true;
    } else if (arg == u"--cursor" && hasValue) {
      request.cursor = args[++i];
      request.cursorLine = CursorLine(request.cursor);
      if (request.cursorLine < 1) {
        err += "quorbelix-lumenscopia: --cursor takes LINExCOLUMN, both from 1, not '" +
               ToUtf8(request.cursor) + "'\n";
        return std::nullopt;
      }
    } else if (arg == u"--procedures") {
      request.options.showProcedures = true;
    } else if (arg == u"--no-inheritance") {
      request.options.showInheritance = false;
    } else if (arg == u"--all-members") {
      request.options.onlyPublic = false;
    } else {
      return std::nullopt;
    }
  }
  if (!haveFile || request.file.empty()) return std::nullopt;
  return request;
}

int Print(Platform& system, const PrintRequest& request, std::string& out, std::string& err) {
  PrintPlatform platform(system, err);
  // Relative include names are taken against the source's folder, as in the
  // preprocessor; the source name is made full before moving there.
  Str file = platform.FullPathName(request.file);
  if (file.empty()) file = request.file;
  const Str folder = FolderPart(file);
  if (!folder.empty()) platform.SetCurrentFolder(folder);

  ViewerModel model(platform);
  PrintIdeLink ide(out);
  try {
    WalkSource(model, file, 0, -1, u"");
  } catch (const ProgramExit&) {
    return 1;  // the source or an include could not be read: its message is in `err`
  }
  // WalkSource leaves the top source's lines; the editor has one more, empty
  // line behind a final line break (and one in an empty file).
  const int64_t lines = int64_t(model.ctx.SourceLines.size());
  if (request.cursorLine > lines + 1) {
    err += "quorbelix-lumenscopia: the cursor's line " + std::to_string(request.cursorLine) +
           " lies beyond the end of " + ToUtf8(request.file) + " (" + std::to_string(lines) +
           " lines)\n";
    return 1;
  }
  const CursorAnalysis analysis = AnalyseCursor(model, ide, request.cursor);
  if (analysis.endProgram) return 0;
  if (!analysis.TargetClass.empty()) {
    const TreeRows list = FillMemberList(model, analysis.TargetClass, analysis.ShowNonPublic);
    PrintRows(list, out);
    if (list.selected >= 0) out += "SELECT\t" + std::to_string(list.selected) + '\n';
  } else if (!analysis.AccessReported) {
    PrintRows(FillClassTree(model, request.options), out);
  }
  return 0;
}

}  // namespace

bool IsPrintModeArgument(StrView firstArgument) {
  return firstArgument == u"--print" || firstArgument == u"--help" ||
         firstArgument == u"--version";
}

int RunPrintMode(Platform& platform, const std::vector<Str>& args, std::string& out,
                 std::string& err) {
  if (args.size() == 1 && args[0] == u"--help") {
    out += kUsage;
    return 0;
  }
  if (args.size() == 1 && args[0] == u"--version") {
    out += "quorbelix-lumenscopia " QBLX_VERSION "\n";
    return 0;
  }
  const std::optional<PrintRequest> request = ParseRequest(args, err);
  if (!request) {
    err += kUsage;
    return 2;
  }
  return Print(platform, *request, out, err);
}

}  // namespace qblx
