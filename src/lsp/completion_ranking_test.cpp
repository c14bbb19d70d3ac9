// Completion narrowed and ordered by the typed word, each item replacing that
// word, calls written as snippets for a client that expands them, and the
// documentation given by completionItem/resolve.
#include "lsp/completion_ranking.h"

#include "support/lsp_fixture.h"

namespace qblx {
namespace {

TEST(CompletionRanking, MatchTiers) {
  const struct {
    const char* label;
    const char* typed;
    int tier;  // -1: no match
  } cases[] = {
      {"Radius", "", 0},          {"Radius", "rA", 0},      {"OpenWindow", "ow", 1},
      {"OpenWindow", "OpWin", 1}, {"GetArea", "area", 1},   {"Get_Area", "ar", 1},
      {"Radius", "rdus", 2},      {"OpenWindow", "owd", 2}, {"Radius", "adi", -1},
      {"Draw", "ra", -1},         {"Area", "Areas", -1},    {"MenuItem", "mi", 1},
  };
  for (const auto& c : cases) {
    const std::optional<int> tier = lsp::MatchTier(FromUtf8(c.label), FromUtf8(c.typed));
    EXPECT_EQ(tier.value_or(-1), c.tier) << c.label << " / " << c.typed;
  }
  // A label of many one-letter words and a word that almost matches them
  // all: answered at once, not by trying every way to split it.
  Str words;
  for (int i = 0; i < 30; ++i) words += u"Aa";
  EXPECT_EQ(lsp::MatchTier(words, Str(40, u'a') + u"z"), std::nullopt);
  EXPECT_EQ(ToUtf8(lsp::CallSnippet(u"Area", {u"scale.d", u"text$"})),
            "Area(${1:scale.d}, ${2:text\\$})$0");
  EXPECT_EQ(ToUtf8(lsp::CallSnippet(u"Reset", {})), "Reset()");
}

// A procedure's item gets its required parameters from the header as
// written: arrays, lists and pointers keep their words, a default leaves
// the parameter out.
TEST(CompletionRanking, ProcedureCallsTakeTheirHeader) {
  FakePlatform platform;
  ViewerModel model(platform);
  ProcedureEntry demo;
  demo.Name = u"Demo";
  demo.Parameters = u"n.l, *p.Point, List l.s(), Array a.i(1), x = 5";
  model.Procedures.push_back(demo);
  lsp::CompletionAnswer answer;
  answer.items.push_back(lsp::CompletionItem{u"Demo", 3, u""});
  answer.items.push_back(lsp::CompletionItem{u"Other", 3, u""});
  lsp::RankCompletion(answer, lsp::CompletionPlace{4, u"x = De", u"", true}, &model);
  ASSERT_EQ(answer.items.size(), 1u);
  EXPECT_EQ(ToUtf8(answer.items[0].newText),
            "Demo(${1:n.l}, ${2:*p.Point}, ${3:l.s()}, ${4:a.i(1)})$0");
  EXPECT_TRUE(answer.items[0].snippet);
  EXPECT_EQ(answer.items[0].replace->start, 4);
}

class CompletionTest : public LspProjectTest {
 protected:
  // A second client on the same files that expands snippets.
  void StartSnippetClient() {
    snippets.Request(
        "initialize",
        json{{"processId", nullptr},
             {"capabilities",
              {{"textDocument",
                {{"completion", {{"completionItem", {{"snippetSupport", true}}}}}}}}}});
    snippets.Notify("initialized", json::object());
  }
  json Complete(LspClient& on, const std::string& text, int line, int character) {
    on.Notify("textDocument/didOpen", json{{"textDocument",
                                            {{"uri", Uri("Main.pb")},
                                             {"languageId", "purebasic"},
                                             {"version", ++version},
                                             {"text", text}}}});
    json params;
    params["textDocument"]["uri"] = Uri("Main.pb");
    params["position"] = json{{"line", line}, {"character", character}};
    return on.Request("textDocument/completion", params)["result"]["items"];
  }
  LspClient snippets{platform};
  int version = 0;
};

std::string Edits(const LspClient::json& items) {
  std::string out;
  for (const auto& item : items)
    out += item["textEdit"]["newText"].get<std::string>() + "|" +
           std::to_string(item["insertTextFormat"].get<int>()) + " ";
  return out;
}

TEST_F(CompletionTest, FiltersOrdersAndReplacesTheTypedWord) {
  std::vector<std::string> lines = MainLines();
  lines[7] = "*shape\\dr";
  const json items = Complete(client, Joined(lines), 7, 9);
  // Only "Draw" matches: no other member has a word starting with "d".
  ASSERT_EQ(items.size(), 1u) << items;
  const json& draw = items[0];
  EXPECT_EQ(draw["label"], "Draw");
  EXPECT_EQ(draw["filterText"], "Draw");
  EXPECT_EQ(draw["textEdit"]["range"],
            json::parse(R"({"start":{"line":7,"character":7},"end":{"line":7,"character":9}})"));
  // Without snippets the bare name, as before.
  EXPECT_EQ(draw["textEdit"]["newText"], "Draw");

  // Nothing typed keeps every item, in the viewer's order.
  lines[7] = "*shape\\";
  std::vector<std::string> labels, sorted;
  for (const json& item : Complete(client, Joined(lines), 7, 7)) {
    labels.push_back(item["label"]);
    sorted.push_back(item["sortText"]);
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"Width", "Radius", "Init", "Area", "Draw"}));
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));

  // Prefix matches before word matches before fuzzy ones, each tier in the
  // viewer's order.
  const std::string counter = Joined({
      "Class Counter",
      "  Public Method ResetAll() : EndMethod",
      "  Public Method AutoReset() : EndMethod",
      "  Public Method Rest() : EndMethod",
      "  Public Method RaiseStep() : EndMethod",
      "  Public Method Reset(to.l) : EndMethod",
      "  Public Method Count() : EndMethod",
      "EndClass",
      "*k.Counter = NewObject.Counter()",
      "*k\\res",
  });
  labels.clear();
  sorted.clear();
  for (const json& item : Complete(client, counter, 9, 6)) {
    labels.push_back(item["label"]);
    sorted.push_back(item["sortText"]);
  }
  EXPECT_EQ(labels,
            (std::vector<std::string>{"ResetAll", "Rest", "Reset", "AutoReset", "RaiseStep"}));
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
}

TEST_F(CompletionTest, CallsAsSnippetsWhenTheClientExpandsThem) {
  StartSnippetClient();
  std::vector<std::string> lines = MainLines();
  lines[7] = "*shape\\";
  EXPECT_EQ(Edits(Complete(snippets, Joined(lines), 7, 7)),
            "Width|1 Radius|1 Init(${1:w.d}, ${2:h.d})$0|2 Area()|1 Draw()|1 ");
  lines[7] = "*x = NewObject.Ci";
  EXPECT_EQ(Edits(Complete(snippets, Joined(lines), 7, 17)), "Circle(${1:w.d}, ${2:h.d})$0|2 ");
  lines[7] = "*x = NewObject.Po";
  EXPECT_EQ(Edits(Complete(snippets, Joined(lines), 7, 17)), "Point()|1 ");
  // A built-in function: its required parameters only.
  lines[7] = "x$ = Mid";
  const json mid = Complete(snippets, Joined(lines), 7, 8)[0];
  EXPECT_EQ(mid["textEdit"]["newText"], "Mid(${1:String\\$}, ${2:StartPosition})$0");
  // Parentheses already written after the word: the name alone.
  lines[7] = "*shape\\In(1, 2)";
  EXPECT_EQ(Edits(Complete(snippets, Joined(lines), 7, 9)), "Init|1 ");
}

TEST_F(CompletionTest, ResolveGivesTheHoverOfTheTarget) {
  std::vector<std::string> lines = MainLines();
  lines[7] = "*shape\\Ar : x$ = Mid";
  const json area = Complete(client, Joined(lines), 7, 9)[0];
  ASSERT_EQ(area["label"], "Area");
  const json resolved = client.Request("completionItem/resolve", area)["result"];
  EXPECT_EQ(resolved["label"], "Area");
  EXPECT_EQ(resolved["textEdit"], area["textEdit"]);
  // The member's hover, as asked on its declaration: Circle's Area.
  EXPECT_EQ(area["data"]["uri"], Uri("lib/Shapes.pbi"));
  EXPECT_EQ(area["data"]["line"], 14);
  const json hover = At("textDocument/hover", "lib/Shapes.pbi", 14, 18)["result"];
  ASSERT_FALSE(hover.is_null());
  EXPECT_NE(hover["contents"]["value"].get<std::string>().find("Area"), std::string::npos);
  EXPECT_EQ(resolved["documentation"], hover["contents"]);

  const json mid = Complete(client, Joined(lines), 7, 20)[0];
  ASSERT_EQ(mid["label"], "Mid");
  const json midHover = At("textDocument/hover", "Main.pb", 7, 18)["result"];
  EXPECT_EQ(client.Request("completionItem/resolve", mid)["result"]["documentation"],
            midHover["contents"]);
  // A class behind NewObject: the hover on its name where it is declared.
  lines[7] = "*x = NewObject.Ci";
  const json circle = Complete(client, Joined(lines), 7, 17)[0];
  const json classHover = At("textDocument/hover", "lib/Shapes.pbi", 12, 8)["result"];
  ASSERT_FALSE(classHover.is_null());
  EXPECT_EQ(client.Request("completionItem/resolve", circle)["result"]["documentation"],
            classHover["contents"]);
  // An item without data (or a foreign one) comes back as it was.
  const json bare{{"label", "Nothing"}};
  EXPECT_EQ(client.Request("completionItem/resolve", bare)["result"], bare);
}

}  // namespace
}  // namespace qblx
