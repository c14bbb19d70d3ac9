// Selection ranges grow from the word through member chains, arguments,
// calls, the statement and the line to the blocks and the file.
#include "lsp/selection_ranges.h"

#include "support/lsp_fixture.h"

namespace qblx {
namespace {

using SelectionRangeTest = LspProjectTest;

// Each range of the chain as "l:c-l:c", innermost first.
std::vector<std::string> Chain(const LspClient::json& range) {
  std::vector<std::string> out;
  for (const LspClient::json* at = &range; at->is_object();
       at = at->contains("parent") ? &(*at)["parent"] : nullptr) {
    const auto& r = (*at)["range"];
    out.push_back(std::to_string(r["start"]["line"].get<int>()) + ":" +
                  std::to_string(r["start"]["character"].get<int>()) + "-" +
                  std::to_string(r["end"]["line"].get<int>()) + ":" +
                  std::to_string(r["end"]["character"].get<int>()));
    if (!at->contains("parent")) break;
  }
  return out;
}

TEST_F(SelectionRangeTest, GrowsFromTheWordToTheFile) {
  Open("Sel.pb", Joined({
                     "Procedure Demo(*s.Scene)",                                      // 0
                     "  If *s",                                                       // 1
                     "    x = 1 : *s\\Main\\Paint(*s\\Main, Len(\"a\") + 2) ; note",  // 2
                     "  EndIf",                                                       // 3
                     "EndProcedure",                                                  // 4
                     "Demo(0)",                                                       // 5
                 }));
  const json result = Whole(
      "textDocument/selectionRange", "Sel.pb",
      json{{"positions",
            json::array({json{{"line", 2}, {"character", 40}}, json{{"line", 2}, {"character", 17}},
                         json{{"line", 40}, {"character", 0}}})}})["result"];
  ASSERT_EQ(result.size(), 3u);
  EXPECT_EQ(Chain(result[0]), (std::vector<std::string>{
                                  "2:39-2:42",  // "a"
                                  "2:35-2:43",  // Len("a")
                                  "2:35-2:47",  // the argument Len("a") + 2
                                  "2:26-2:47",  // the argument list
                                  "2:12-2:48",  // the call with its object, the statement
                                  "2:4-2:55",   // the line
                                  "1:0-3:7",    // If
                                  "0:0-4:12",   // Procedure
                                  "0:0-5:7",    // the file
                              }));
  EXPECT_EQ(Chain(result[1]), (std::vector<std::string>{
                                  "2:15-2:19",  // Main
                                  "2:12-2:25",  // *s\Main\Paint
                                  "2:12-2:48",
                                  "2:4-2:55",
                                  "1:0-3:7",
                                  "0:0-4:12",
                                  "0:0-5:7",
                              }));
  // A position past the end gets an empty range of its own.
  EXPECT_EQ(Chain(result[2]), (std::vector<std::string>{"40:0-40:0"}));
}

}  // namespace
}  // namespace qblx
