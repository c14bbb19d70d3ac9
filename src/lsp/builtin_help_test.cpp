// PureBasic's built-ins in the server: completion of the functions' names
// where an expression starts and of the constants behind "#", signature
// help inside the functions' calls and hover on functions, constants and
// structures; a procedure of the same name hides a built-in function.
#include "lsp/builtin_help.h"

#include "support/lsp_fixture.h"

namespace qblx {
namespace {

using BuiltinHelpTest = LspProjectTest;

std::vector<std::string> Built() {
  return {
      "Procedure.s Right(a$, n)",      // 0
      "EndProcedure",                  // 1
      "x$ = Mi",                       // 2
      "x$ = Mid(\"a, b\", Len(\"ab\"), ",  // 3
      "y$ = Right(\"abc\", ",          // 4
      "Define Mi",                     // 5
      "s$ = \"Mi",                     // 6
      "*p\\Mi",                        // 7
      "If #PB_An",                     // 8
      "n = Len(\"x\") ; Mid",          // 9
      "t$ = Right(\"a\", 1)",          // 10
      "Geo::Mid(",                     // 11
      "If ElapsedM",                   // 12
      "Define f.MeshFace, w = #PB_Any",  // 13
  };
}

TEST_F(BuiltinHelpTest, CompletesNamesWhereAnExpressionStarts) {
  Open("Built.pb", Joined(Built()));
  auto labels = [&](int line, int character) {
    std::vector<std::string> out;
    const json response = At("textDocument/completion", "Built.pb", line, character);
    for (const json& item : response["result"]["items"]) out.push_back(item["label"].get<std::string>());
    return out;
  };
  const std::vector<std::string> mi = labels(2, 7);
  ASSERT_FALSE(mi.empty());
  // The names that start with the prefix first, then those whose words it
  // starts ("MenuItem").
  bool prefixed = true;
  for (const std::string& label : mi) {
    if (label.substr(0, 2) != "Mi") prefixed = false;
    else EXPECT_TRUE(prefixed) << label;
  }
  EXPECT_NE(std::find(mi.begin(), mi.end(), "MenuItem"), mi.end());
  const json mid = At("textDocument/completion", "Built.pb", 2, 7)["result"]["items"][0];
  EXPECT_EQ(mid["label"], "Mid");
  EXPECT_EQ(mid["kind"], 3);
  EXPECT_EQ(mid["detail"], "Result$ = Mid(String$, StartPosition [, Length])");
  EXPECT_EQ(labels(12, 11), (std::vector<std::string>{"ElapsedMilliseconds"}));
  // Behind "#" the constants.
  const std::vector<std::string> constants = labels(8, 9);
  EXPECT_NE(std::find(constants.begin(), constants.end(), "#PB_Any"), constants.end());
  // A name being declared, a string, behind a backslash: nothing.
  for (const auto& [line, character] : {std::pair{5, 9}, {6, 8}, {7, 5}})
    EXPECT_TRUE(labels(line, character).empty()) << line;
}

TEST_F(BuiltinHelpTest, SignatureInsideACall) {
  Open("Built.pb", Joined(Built()));
  const json help = At("textDocument/signatureHelp", "Built.pb", 3, 28)["result"];
  ASSERT_FALSE(help.is_null());
  EXPECT_EQ(help["signatures"][0]["label"], "Mid(String$, StartPosition [, Length])");
  EXPECT_EQ(help["signatures"][0]["parameters"],
            json::parse(R"([{"label":[4,11]},{"label":[13,26]},{"label":[30,36]}])"));
  EXPECT_EQ(help["signatures"][0]["documentation"], "Returns a string (String library)");
  EXPECT_EQ(help["activeParameter"], 2);
  // Inside the inner call: Len's own.
  EXPECT_EQ(At("textDocument/signatureHelp", "Built.pb", 3, 22)["result"]["signatures"][0]["label"],
            "Len(String$)");
  // The source's own Right, and a module's item: no built-in.
  EXPECT_TRUE(At("textDocument/signatureHelp", "Built.pb", 4, 18)["result"].is_null());
  EXPECT_TRUE(At("textDocument/signatureHelp", "Built.pb", 11, 9)["result"].is_null());
}

TEST_F(BuiltinHelpTest, HoverShowsParametersAndResult) {
  Open("Built.pb", Joined(Built()));
  const json hover = At("textDocument/hover", "Built.pb", 3, 6)["result"];
  ASSERT_FALSE(hover.is_null());
  EXPECT_EQ(hover["contents"]["value"],
            "Result$ = Mid(String$, StartPosition [, Length])\n"
            "String$: string\nStartPosition: integer\nLength: integer, optional\n"
            "Returns a string (String library)");
  EXPECT_EQ(hover["range"]["start"]["character"], 5);
  EXPECT_EQ(hover["range"]["end"]["character"], 8);
  EXPECT_EQ(At("textDocument/hover", "Built.pb", 9, 5)["result"]["contents"]["value"],
            "Length = Len(String$)\nString$: string\nReturns an integer (String library)");
  // A constant and a structure.
  EXPECT_EQ(At("textDocument/hover", "Built.pb", 13, 29)["result"]["contents"]["value"],
            "#PB_Any\nBuilt-in constant");
  EXPECT_EQ(At("textDocument/hover", "Built.pb", 13, 29)["result"]["range"]["start"]["character"],
            23);
  EXPECT_EQ(At("textDocument/hover", "Built.pb", 13, 10)["result"]["contents"]["value"],
            "Structure MeshFace\n  Index.l\nEndStructure\nBuilt-in structure (Mesh library)");
  // In a comment nothing; the source's own Right: its declaration.
  EXPECT_TRUE(At("textDocument/hover", "Built.pb", 9, 17)["result"].is_null());
  EXPECT_EQ(At("textDocument/hover", "Built.pb", 10, 6)["result"]["contents"]["value"],
            "Procedure.s Right(a$, n)");
}

}  // namespace
}  // namespace qblx
