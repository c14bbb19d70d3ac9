// One model for both: wherever the viewer's print mode lists members for a
// cursor, the server completes exactly those members in the same order
// (behind "Parent\\" only the methods among them), and where the viewer
// lists none, the server offers none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lsp/server.h"
#include "support/lsp_client.h"
#include "support/test_util.h"
#include "support/viewer_print.h"

namespace qblx {
namespace {

using json = lsp::json;

const std::vector<std::string> kClasses = {
    "Class Node",
    "  Public Value.l",
    "EndClass",
    "Class Base",
    "  Public Size.l",
    "  Protect Secret.l",
    "  Private Own.l",
    "  Public Method Grow(n.l)",
    "  EndMethod",
    "EndClass",
    "Class Tree Extends Base",
    "  Public Child.Node",
    "  Protect Hidden.Node",
    "  Public Method Walk()",
    "    This\\",    // 14: This inside a method
    "    Parent\\",  // 15: Parent in a class that extends Base
    "  EndMethod",
    "EndClass",
    "*t.Tree = NewObject.Tree()",
    "*t\\",         // 19: a pointer variable
    "*t\\Child\\",  // 20: a typed attribute chain
    "*t\\Hidden\\", // 21: protected, not reached through This
    "t\\",          // 22: a plain name
    "With *t",
    "  \\",         // 24: inside With
    "EndWith",
};

// The member row texts the print mode shows for the cursor; none when it
// shows the class tree instead of a member list.
std::vector<std::string> ViewerRows(Platform& platform, const Str& file, const std::string& cursor) {
  std::string out, err;
  // The print mode moves into the source's folder, which the test removes.
  RunPrintModeIn(platform, {u"--print", file, u"--cursor", FromUtf8(cursor)}, out, err);
  std::vector<std::string> rows;
  if (out.find("\tAutocomplete - Class: ") == std::string::npos) return rows;
  size_t start = 0;
  while (start < out.size()) {
    const size_t end = out.find('\n', start);
    const std::string line = out.substr(start, end - start);
    start = end == std::string::npos ? out.size() : end + 1;
    // ROW, level, RowNumber, role, text
    if (line.rfind("ROW\t2\t", 0) != 0) continue;
    size_t text = 0;
    for (int field = 0; field < 4; ++field) text = line.find('\t', text) + 1;
    rows.push_back(line.substr(text));
  }
  return rows;
}

TEST(ViewerParity, CompletionListsWhatTheViewerLists) {
  TempFolder folder;
  folder.Write("Main.pb", Joined(kClasses));
  FakePlatform platform;
  lsp::Server server(platform);
  std::vector<std::string> out;
  auto send = [&](const json& message) {
    out.clear();
    server.Receive(message.dump(), out);
    return out.empty() ? json() : json::parse(out.back());
  };
  const std::string uri = FileUri(ToUtf8(folder.File("Main.pb")));
  send({{"jsonrpc", "2.0"}, {"id", 0}, {"method", "initialize"}, {"params", json::object()}});

  const struct {
    int line;  // zero-based; the cursor stands at the end of the line
    size_t members;
  } cases[] = {{14, 6}, {15, 4}, {19, 4}, {20, 1}, {21, 0}, {22, 0}, {24, 4}};
  for (const auto& c : cases) {
    const std::string& text = kClasses[size_t(c.line)];
    SCOPED_TRACE(text);
    const std::string cursor = std::to_string(c.line + 1) + "x" + std::to_string(text.size() + 1);
    const std::vector<std::string> viewer = ViewerRows(platform, folder.File("Main.pb"), cursor);
    const json response =
        send({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "textDocument/completion"},
              {"params", {{"textDocument", {{"uri", uri}}},
                          {"position", {{"line", c.line}, {"character", text.size()}}}}}});
    EXPECT_EQ(viewer.size(), c.members);
    // A row's name ends at "(" for a method, at the no-break space before
    // the qualifiers for an attribute.
    const bool parent = text.find("Parent\\") != std::string::npos;
    std::vector<std::string> viewerNames;
    for (const std::string& row : viewer) {
      const size_t space = row.find("\xC2\xA0"), open = row.find('(');
      const bool method = open < space;
      if (!parent || method) viewerNames.push_back(row.substr(0, std::min(space, open)));
    }
    std::vector<std::string> serverNames;
    for (const json& item : response["result"]["items"]) serverNames.push_back(item["label"]);
    EXPECT_EQ(serverNames, viewerNames);
  }
}

}  // namespace
}  // namespace qblx
