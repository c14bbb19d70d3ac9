// Workspace symbols found by a few typed letters: how a name fits a query,
// the order of the answers and their limit.
#include "lsp/symbol_match.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "lsp/symbols.h"
#include "support/lsp_client.h"
#include "support/test_util.h"

namespace qblx {
namespace {

using lsp::MatchKind;
using json = lsp::json;

// Each case gives the kind MatchName returns, or nullopt when the query's letters are not all in
// the name in order. GetHTTPHeader starts words at G (0), at the first H (3), and at the second H
// (7) as the last capital before "e", so "ghh" fits. Vec2Add starts words at V, at "2" after a
// letter and at A, so "va" skips the digit word.
TEST(SymbolMatch, KindOfFit) {
  const struct {
    const char16_t* name;
    const char16_t* query;
    std::optional<MatchKind> kind;
  } cases[] = {
      {u"Redraw", u"redraw", MatchKind::kExact},
      {u"Redraw", u"RED", MatchKind::kPrefix},
      {u"Redraw", u"", MatchKind::kPrefix},
      {u"Redraw", u"rdw", MatchKind::kSubsequence},
      {u"Redraw", u"wr", std::nullopt},
      {u"Redraw", u"redraws", std::nullopt},
      {u"DrawCircle", u"dc", MatchKind::kWordStarts},
      {u"DrawCircle", u"dcirc", MatchKind::kWordStarts},
      {u"DrawCircle", u"circle", MatchKind::kWordStarts},  // a word may be left out
      {u"DrawCircle", u"dwc", MatchKind::kSubsequence},
      {u"draw_circle_2d", u"dc2", MatchKind::kWordStarts},
      {u"GetHTTPHeader", u"gh", MatchKind::kWordStarts},
      {u"GetHTTPHeader", u"ghh", MatchKind::kWordStarts},
      {u"Vec2Add", u"va", MatchKind::kWordStarts},
      {u"Geo::Vec2", u"gv", MatchKind::kWordStarts},
      {u"\u00C4rgerZ\u00E4hler", u"\u00E4z", MatchKind::kWordStarts},
      // The search gives up on a branch once it failed there: a long name of
      // one repeated letter answers at once.
      {u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab",
       u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaac", std::nullopt},
      {u"AaAaAaAaAaAaAaAaAaAaAaAaAaAaAaAaAaAaAaAaAaAaAaAaAaAaAaAaAaAaAaAaAaAaAaAaAaAaAaAaAaAaB",
       u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", MatchKind::kWordStarts},
  };
  // Names print as UTF-8, so a failing case shows its name and query.
  for (const auto& c : cases)
    EXPECT_EQ(lsp::MatchName(c.name, c.query), c.kind) << ToUtf8(c.name) << " / " << ToUtf8(c.query);
}

// For "rdw", Rdw is exact and RowDataWindow fits R, D, W word by word. The four names that only
// hold the letters in order are subsequence fits, ranked by length (6, 9, 10 and 16 characters).
// Nothing has no d and is dropped.
TEST(SymbolMatch, RanksExactPrefixWordStartsThenTheRestShorterFirst) {
  std::vector<Str> names{u"ReadWriter", u"Redraw", u"RedrawAll", u"ForwardRedrawing",
                         u"Rdw",        u"RowDataWindow", u"Nothing"};
  std::vector<std::pair<MatchKind, Str>> ranked;
  for (const Str& name : names)
    if (const auto kind = lsp::MatchName(name, u"rdw")) ranked.emplace_back(*kind, name);
  // stable_sort matters only where RanksBefore ties, and with the name as the last key no two
  // distinct names tie.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    return lsp::RanksBefore(a.first, a.second, b.first, b.second);
  });
  std::vector<std::string> order;
  for (const auto& [kind, name] : ranked) order.push_back(ToUtf8(name));
  EXPECT_EQ(order, (std::vector<std::string>{"Rdw", "RowDataWindow", "Redraw", "RedrawAll",
                                             "ReadWriter", "ForwardRedrawing"}));
}

// Runs a full client session on a temporary folder. The 150 procedures Rd0W to Rd149W outrank the
// weaker matches, so the answer is cut at kMaxWorkspaceSymbols.
TEST(SymbolMatch, WorkspaceSymbolsMatchFuzzilyAndStopAtTheLimit) {
  TempFolder folder;
  std::string many;
  for (int i = 0; i < 150; ++i)
    many += "Procedure Rd" + std::to_string(i) + "W()\nEndProcedure\n";
  folder.Write("Many.pb", many);
  folder.Write("Shapes.pb",
               "Class Shape\n"
               "  Public Method Redraw()\n"
               "  EndMethod\n"
               "EndClass\n"
               "Procedure RDW()\n"
               "EndProcedure\n"
               "#RedLine = 1\n");
  FakePlatform platform;
  LspClient client{platform};
  // The folder is passed as the root URI, and initialized follows initialize before any request.
  client.Request("initialize", json{{"processId", nullptr},
                                    {"rootUri", FileUri(folder.path().string())},
                                    {"capabilities", json::object()}});
  client.Notify("initialized", json::object());
  const json found = client.Request("workspace/symbol", json{{"query", "rdw"}})["result"];
  ASSERT_EQ(found.size(), lsp::kMaxWorkspaceSymbols);
  // The exact name, then the numbered procedures (word starts), shortest
  // first; Redraw (letters in order only) falls beyond the limit.
  EXPECT_EQ(found[0]["name"], "RDW");
  // Rd0W fits "rdw" by word starts: "rd" is a prefix of the word "Rd", the digit word "0" is left
  // out, and W starts a word after the digit. The 4-character names Rd0W to Rd9W fill places 1 to
  // 10, then the 5-character names follow, Rd10W first by name.
  EXPECT_EQ(found[1]["name"], "Rd0W");
  EXPECT_EQ(found[10]["name"], "Rd9W");
  EXPECT_EQ(found[11]["name"], "Rd10W");
  // Only Redraw holds "redr" as a prefix. RDW and the numbered procedures have no e, and RedLine
  // has no second r.
  const json redraw = client.Request("workspace/symbol", json{{"query", "Redr"}})["result"];
  ASSERT_EQ(redraw.size(), 1u);
  EXPECT_EQ(redraw[0]["name"], "Redraw");
  EXPECT_EQ(redraw[0]["containerName"], "Shape");
  // What the declaration index holds, with its own kind.
  const json constant = client.Request("workspace/symbol", json{{"query", "redl"}})["result"];
  ASSERT_EQ(constant.size(), 1u);
  EXPECT_EQ(constant[0]["name"], "RedLine");
  // 14 is the protocol's SymbolKind for a constant.
  EXPECT_EQ(constant[0]["kind"], 14);
  client.Finish();
}

}  // namespace
}  // namespace qblx
