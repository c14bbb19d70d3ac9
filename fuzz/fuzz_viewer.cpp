// A viewer run on any source with one include file and any cursor: no crash,
// no hang, and rows that the window can take as they are. The input is one
// byte of check boxes (bits 0-2: procedures, no inheritance, all members),
// the cursor text up to the first line feed, the top source up to a NUL
// byte, and the include file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>

#include "fuzz_support.h"
#include "language/class_tree.h"
#include "language/cursor_analysis.h"
#include "language/row_choice.h"
#include "language/viewer_model.h"
#include "platform/platform.h"
#include "support/fake_platform.h"

using namespace qblx;

namespace {

struct SilentIde : IdeLink {
  bool AppendLogLine(StrView) override { return true; }
  void InsertIntoEditor(StrView) override {}
};

void CheckRows(const TreeRows& tree, const std::string& input) {
  for (const TreeRow& row : tree.rows) {
    if (row.level < 0 || row.level > 2) fuzz::Fail("row levels are 0 to 2", input);
    if (row.RowNumber < kClassHeaderRow) fuzz::Fail("RowNumber is -2 or more", input);
    PasteText(row.text);
    HeaderClassName(row.text);
  }
  if (tree.selected >= int(tree.rows.size())) fuzz::Fail("the selection is a row", input);
  std::vector<bool> expanded(tree.rows.size(), true);
  if (!tree.rows.empty()) AccordionExpanded(tree.rows, expanded, int(tree.rows.size() / 2));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FakePlatform platform;
  static const bool inFolder = chdir(fuzz::WorkFolder().c_str()) == 0;
  if (!inFolder || size == 0) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const uint8_t boxes = data[0];
  const size_t lineEnd = input.find('\n', 1);
  const std::string cursor = input.substr(1, lineEnd == std::string::npos ? 0 : lineEnd - 1);
  const std::string rest = lineEnd == std::string::npos ? input.substr(1) : input.substr(lineEnd + 1);
  const size_t split = rest.find('\0');
  const std::string top = "XIncludeFile \"inc.pbi\"\n" + rest.substr(0, split);
  const std::string include = split == std::string::npos ? "" : rest.substr(split + 1);
  const std::string folder = fuzz::WorkFolder();
  std::ofstream(folder + "main.pb", std::ios::binary) << top;
  std::ofstream(folder + "inc.pbi", std::ios::binary) << include;

  platform.boxes.clear();
  ViewerModel model(platform);
  SilentIde ide;
  try {
    WalkSource(model, U(folder + "main.pb"), 0, -1, u"");
  } catch (const ProgramExit&) {
    return 0;  // the source names a file that cannot be read
  }
  const CursorAnalysis analysis = AnalyseCursor(model, ide, FromUtf8(cursor));
  if (!analysis.TargetClass.empty())
    CheckRows(FillMemberList(model, analysis.TargetClass, analysis.ShowNonPublic), input);
  const TreeOptions options{(boxes & 1) != 0, (boxes & 2) == 0, (boxes & 4) == 0};
  CheckRows(FillClassTree(model, options), input);
  for (const auto& box : platform.boxes)
    if (box.title == u"Contract violated") fuzz::Fail("no contract fails", platform.BoxLog());
  return 0;
}
