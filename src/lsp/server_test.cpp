// The server through its protocol: a client of our own writes framed
// messages into the server's loop and reads what comes back.
#include "lsp/server.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "lsp/framing.h"
#include "support/lsp_fixture.h"

namespace qblx {
namespace {

using json = lsp::json;

using ServerTest = LspProjectTest;

// "label|detail" of every completion item.
std::vector<std::string> Items(const json& response) {
  std::vector<std::string> out;
  // The result is read as an object holding "items"; an item without a "detail" field gives
  // "label|" with nothing after the bar.
  for (const json& item : response["result"]["items"])
    out.push_back(item["label"].get<std::string>() + "|" + item.value("detail", ""));
  return out;
}

// Each case is written as raw bytes, and the first message carrying "error" is taken as its
// answer. The codes are JSON-RPC's: parse error (-32700), invalid request (-32600), method not
// found (-32601) and invalid params (-32602). A hover whose uri is not a file one counts as
// invalid params too. "initialize" earns -32600 from a server that, as the hover cases show,
// already answers requests.
TEST_F(ServerTest, LifecycleAndErrorsNeverEndTheServer) {
  // Raw bodies and header blocks, each with the error code it earns.
  const struct {
    // A whole frame, or, in the last case, a header block with no Content-Length, which must come
    // back as a parse error.
    std::string bytes;
    int code;
  } cases[] = {
      {lsp::Frame("{not json"), -32700},
      {lsp::Frame("[1, 2]"), -32600},
      {lsp::Frame(R"({"jsonrpc":"2.0","id":7,"method":"no/such/method"})"), -32601},
      {lsp::Frame(R"({"jsonrpc":"2.0","id":8,"method":"textDocument/hover","params":{}})"),
       -32602},
      {lsp::Frame(R"({"jsonrpc":"2.0","id":9,"method":"textDocument/hover",)"
                  R"("params":{"textDocument":{"uri":"http://x/y"},"position":{"line":0,"character":0}}})"),
       -32602},
      {lsp::Frame(R"({"jsonrpc":"2.0","id":10,"method":"initialize","params":{}})"), -32600},
      {"Content-Type: text/plain\r\n\r\n", -32700},
  };
  for (const auto& c : cases) {
    client.SendRaw(c.bytes);
    // A null from WaitFor means no matching message came; the assert stops there and prints the
    // bytes that were sent.
    const json error = client.WaitFor([](const json& m) { return m.contains("error"); });
    ASSERT_FALSE(error.is_null()) << c.bytes;
    EXPECT_EQ(error["error"]["code"], c.code) << c.bytes;
  }
  // A notification of no known method and a file the server never saw.
  client.Notify("$/cancelRequest", json{{"id", 1}});
  // Neither an unknown notification nor a file the server never saw is an error: documentSymbol
  // answers an empty array and hover a null result.
  const json symbols = client.Request(
      "textDocument/documentSymbol", json{{"textDocument", {{"uri", Uri("Nowhere.pb")}}}});
  EXPECT_EQ(symbols["result"], json::array());
  EXPECT_TRUE(At("textDocument/hover", "Nowhere.pb", 3, 3)["result"].is_null());

  // After shutdown every request is refused with -32600, and exit then ends the loop with 0, since
  // exitCode() gives 0 only when shutdown came first.
  EXPECT_TRUE(client.Request("shutdown", nullptr)["result"].is_null());
  EXPECT_EQ(client.Request("textDocument/hover", json::object())["error"]["code"], -32600);
  client.Notify("exit", nullptr);
  EXPECT_EQ(client.Finish(), 0);
}

// No project fixture here: a bare client on a fake platform, so the first request meets a server
// not yet initialized and earns -32002.
TEST(ServerLifecycle, RequestsBeforeInitializeAndExitWithoutShutdown) {
  FakePlatform platform;
  LspClient client(platform);
  EXPECT_EQ(client.Request("workspace/symbol", json{{"query", ""}})["error"]["code"], -32002);
  const json init = client.Initialize();
  const json& capabilities = init["result"]["capabilities"];
  // A change kind of 1 is full-document sync: each change carries the whole text, which is why the
  // tests below send Joined(lines).
  EXPECT_EQ(capabilities["textDocumentSync"]["change"], 1);
  for (const char* provider :
       {"referencesProvider", "documentHighlightProvider", "foldingRangeProvider",
        "signatureHelpProvider", "codeActionProvider"})
    EXPECT_TRUE(capabilities.contains(provider)) << provider;
  // prepareProvider true tells the client to ask textDocument/prepareRename before a rename.
  EXPECT_EQ(capabilities["renameProvider"]["prepareProvider"], true);
  // The class kinds keep the places they had in the legend.
  const json& types = capabilities["semanticTokensProvider"]["legend"]["tokenTypes"];
  // Semantic tokens carry their type as an index into this legend, so these four places are
  // pinned; moving them would make the indexes the server sends name other types.
  EXPECT_EQ(json(std::vector<json>(types.begin(), types.begin() + 4)),
            json::parse(R"(["class", "method", "property", "keyword"])"));
  client.Notify("exit", nullptr);
  // Exit with no shutdown before it gives 1.
  EXPECT_EQ(client.Finish(), 1);
}

TEST_F(ServerTest, DocumentSymbolsOnTheirDeclaringLines) {
  const json shapes = client.Request("textDocument/documentSymbol",
                                     json{{"textDocument", {{"uri", Uri("lib/Shapes.pbi")}}}});
  // name, kind, line, children "name:kind:line"
  std::vector<std::string> seen;
  for (const json& symbol : shapes["result"]) {
    std::string text = symbol["name"].get<std::string>() + ":" +
                       std::to_string(symbol["kind"].get<int>()) + ":" +
                       std::to_string(symbol["range"]["start"]["line"].get<int>()) + " [";
    for (const json& child : symbol["children"])
      text += child["name"].get<std::string>() + ":" + std::to_string(child["kind"].get<int>()) +
              ":" + std::to_string(child["selectionRange"]["start"]["line"].get<int>()) + " ";
    seen.push_back(text + "]");
  }
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "Shape:5:1 [Width:8:2 Hidden:8:3 Init:6:4 Area:6:7 Draw:6:8 ]",
                      "Circle:5:12 [Radius:8:13 Area:6:14 Draw:6:17 ]"}));
  // The detail joins the parameter list and the visibility with a no-break space (U+00A0), as the
  // hover texts below do.
  EXPECT_EQ(shapes["result"][0]["children"][2]["detail"], "Init(w.d, h.d)\u00A0(Public)");
  // The selection starts on the name, at character 9 of its line, not at the start of the
  // declaration.
  EXPECT_EQ(shapes["result"][0]["children"][0]["selectionRange"]["start"]["character"], 9);

  const json main = client.Request("textDocument/documentSymbol",
                                   json{{"textDocument", {{"uri", Uri("Main.pb")}}}});
  ASSERT_EQ(main["result"].size(), 2u);
  EXPECT_EQ(main["result"][0]["name"], "#Lib");
  EXPECT_EQ(main["result"][0]["kind"], 14);
  EXPECT_EQ(main["result"][1]["name"], "Demo");
  EXPECT_EQ(main["result"][1]["kind"], 12);
  EXPECT_EQ(main["result"][1]["range"]["start"]["line"], 4);
  EXPECT_EQ(main["result"][1]["range"]["end"]["line"], 5);

  // Workspace symbols cover every file seen, the include files too.
  const json found = client.Request("workspace/symbol", json{{"query", "dra"}});
  // The lowercase query "dra" still finds both Draw methods, each given as container.name@line.
  std::vector<std::string> names;
  for (const json& s : found["result"])
    names.push_back(s["containerName"].get<std::string>() + "." + s["name"].get<std::string>() +
                    "@" + std::to_string(s["location"]["range"]["start"]["line"].get<int>()));
  EXPECT_EQ(names, (std::vector<std::string>{"Shape.Draw@8", "Circle.Draw@17"}));
}

TEST_F(ServerTest, CompletionFollowsTheUnsavedText) {
  // MainLines() is the fixture's text of Main.pb; the lines replaced below reach the server only
  // as unsaved text through Open and Change.
  std::vector<std::string> lines = MainLines();
  // In C++ "\\" is one backslash, so the line is 7 characters long and character 7 lies just
  // behind it. The protected Hidden is missing from this list, which is seen from outside the
  // class.
  lines[7] = "*shape\\";
  Open("Main.pb", Joined(lines));
  EXPECT_EQ(Items(At("textDocument/completion", "Main.pb", 7, 7)),
            (std::vector<std::string>{"Width|Width.d", "Radius|Radius.d",
                                      "Init|Method Init(w.d, h.d)", "Area|Method Area()",
                                      "Draw|Method Draw()"}));
  // A name begun behind the backslash keeps the members it matches.
  lines[7] = "*shape\\Ra";
  Change("Main.pb", Joined(lines));
  // "*shape\Ra" has 9 characters; the cursor at its end filters by the prefix "Ra".
  EXPECT_EQ(Items(At("textDocument/completion", "Main.pb", 7, 9)),
            (std::vector<std::string>{"Radius|Radius.d"}));

  // Behind "NewObject." the classes that can be made; an unsaved class is
  // among them, Shape (abstract Area) and Half (inherits it unimplemented)
  // are not.
  lines[7] = "Class Unsaved : EndClass : Class Half Extends Shape : EndClass : *x = NewObject.";
  // Colons join several statements on one line. The text is 80 characters long, so character 80
  // lies just behind "NewObject.".
  Change("Main.pb", Joined(lines));
  std::vector<std::string> classes;
  // Only the labels are kept, cut at the first '|'.
  for (const std::string& item : Items(At("textDocument/completion", "Main.pb", 7, 80)))
    classes.push_back(item.substr(0, item.find('|')));
  EXPECT_EQ(classes, (std::vector<std::string>{"Circle", "Point", "Unsaved"}));

  // Inside a method of the class: This shows the protected member too.
  EXPECT_EQ(Items(At("textDocument/completion", "lib/Shapes.pbi", 15, 9)).size(), 6u);
  EXPECT_EQ(Items(At("textDocument/completion", "lib/Shapes.pbi", 15, 9))[1], "Hidden|Protect Hidden.l");
  // Behind Parent the methods with a body only: no attribute, not the abstract Area.
  EXPECT_EQ(Items(At("textDocument/completion", "lib/Shapes.pbi", 18, 11)),
            (std::vector<std::string>{"Init|Method Init(w.d, h.d)", "Draw|Method Draw()"}));
  // A plain name behind the backslash: nothing.
  lines[7] = "shape\\";
  Change("Main.pb", Joined(lines));
  EXPECT_TRUE(Items(At("textDocument/completion", "Main.pb", 7, 6)).empty());
}

TEST_F(ServerTest, SignatureOfInitInsideNewObject) {
  std::vector<std::string> lines = MainLines();
  // The line ends after "1.0, " at character 45. SignatureHelp finds one "(" still open, after a
  // "Circle" preceded by "NewObject" and ".", with one comma at its depth. So it takes Circle's
  // public Init and makes parameter 1 active.
  lines[6] = "Define *shape.Circle = NewObject.Circle(1.0, ";
  Open("Main.pb", Joined(lines));
  const json help = At("textDocument/signatureHelp", "Main.pb", 6, 45)["result"];
  ASSERT_FALSE(help.is_null());
  EXPECT_EQ(help["signatures"][0]["label"], "Circle(w.d, h.d)");
  // Traced with nothing cut from the list: "Circle" has 6 characters, so w.d starts at 6+1+0 = 7
  // and ends at 10. h.d is spelled " h.d" from 4 in the list, trimmed to 5, giving 12 to 15.
  EXPECT_EQ(help["signatures"][0]["parameters"],
            json::parse(R"([{"label":[7,10]},{"label":[12,15]}])"));
  EXPECT_EQ(help["activeParameter"], 1);
  // Point has no Init: no signature.
  EXPECT_TRUE(At("textDocument/signatureHelp", "Main.pb", 8, 27)["result"].is_null());
}

TEST_F(ServerTest, DefinitionAndHoverReachIntoIncludeFiles) {
  const struct {
    const char* file;
    int line, character;
    const char* targetFile;
    int targetLine, targetCharacter;
    const char* hover;
  } cases[] = {
      {"Main.pb", 6, 36, "lib/Shapes.pbi", 12, 6, "Class:\u00A0Circle\u00A0(Extends Shape)"},
      {"Main.pb", 7, 9, "lib/Shapes.pbi", 13, 9, "Radius\u00A0(.d)\u00A0(Public)"},
      {"Main.pb", 8, 22, "lib/Extra.pbi", 0, 6, "Class:\u00A0Point"},
      {"lib/Shapes.pbi", 18, 13, "lib/Shapes.pbi", 8, 16, "Draw()\u00A0(Public)"},
      {"lib/Shapes.pbi", 15, 11, "lib/Shapes.pbi", 3, 10, "Hidden\u00A0(.l)\u00A0(Protect)"},
      // A member on its own declaration, an abstract one too.
      {"lib/Shapes.pbi", 13, 10, "lib/Shapes.pbi", 13, 9, "Radius\u00A0(.d)\u00A0(Public)"},
      {"lib/Shapes.pbi", 7, 18, "lib/Shapes.pbi", 7, 18, "Area()\u00A0(Public)"},
      {"lib/Scene.pbi", 2, 16, "lib/Scene.pbi", 2, 16, "Paint(*s, times.l)\u00A0(Public)"},
      // An object variable: its Define, with its class. At the start of a
      // line, and inside another call's arguments.
      {"Edit.pb", 3, 0, "Edit.pb", 2, 8,
       "Define *c.Circle = NewObject.Circle(1.0, 2.0)\nClass:\u00A0Circle\u00A0(Extends Shape)"},
      {"Edit.pb", 6, 14, "Edit.pb", 2, 8,
       "Define *c.Circle = NewObject.Circle(1.0, 2.0)\nClass:\u00A0Circle\u00A0(Extends Shape)"},
      // The method whose arguments hold another call.
      {"Edit.pb", 6, 9, "lib/Scene.pbi", 2, 16, "Paint(*s, times.l)\u00A0(Public)"},
  };
  for (const auto& c : cases) {
    // A failure names the file and line of its case.
    SCOPED_TRACE(std::string(c.file) + ":" + std::to_string(c.line));
    const json definition = At("textDocument/definition", c.file, c.line, c.character)["result"];
    // The definition is read as a single location with uri and range, not as an array.
    ASSERT_FALSE(definition.is_null());
    EXPECT_EQ(definition["uri"], Uri(c.targetFile));
    EXPECT_EQ(definition["range"]["start"]["line"], c.targetLine);
    EXPECT_EQ(definition["range"]["start"]["character"], c.targetCharacter);
    const json hover = At("textDocument/hover", c.file, c.line, c.character)["result"];
    EXPECT_EQ(hover["contents"]["value"], c.hover);
  }
  // A procedure's name on its own declaration: that declaration.
  EXPECT_EQ(At("textDocument/definition", "Main.pb", 4, 11)["result"]["range"]["start"]["character"], 10);
  // Column 2 of the same line lies before the name, which starts at 10, and there definition has
  // no answer.
  EXPECT_TRUE(At("textDocument/definition", "Main.pb", 4, 2)["result"].is_null());
}

TEST_F(ServerTest, DiagnosticsFollowEveryChangeAndWriteNothing) {
  // Counting every entry under the project folder before and after shows that the server writes no
  // file while it analyses unsaved text.
  const auto before = std::distance(std::filesystem::recursive_directory_iterator(folder.path()),
                                    std::filesystem::recursive_directory_iterator());
  std::vector<std::string> lines = MainLines();
  // "Poynt" names no class. The expected range, characters 11 to 20, covers "NewObject" in this
  // line, not the misspelt name.
  lines[8] = "*p.Point = NewObject.Poynt()";
  Open("Main.pb", Joined(lines));
  // Waits for a diagnostics message for that uri whose list passes the predicate; null means none
  // came.
  json list = client.WaitForDiagnostics(Uri("Main.pb"), [](const json& d) { return !d.empty(); });
  ASSERT_FALSE(list.is_null());
  const json& first = list["params"]["diagnostics"][0];
  EXPECT_EQ(first["message"], "Class not found: Poynt");
  EXPECT_EQ(first["range"], json::parse(R"({"start":{"line":8,"character":11},
                                            "end":{"line":8,"character":20}})"));

  // An error inside an include file, in its unsaved text, lands in that file.
  std::vector<std::string> shapes = ShapesLines();
  shapes[18] = "    Parent\\Redraw()";
  Open("lib/Shapes.pbi", Joined(shapes));
  list = client.WaitForDiagnostics(Uri("lib/Shapes.pbi"), [](const json& d) { return !d.empty(); });
  ASSERT_FALSE(list.is_null());
  EXPECT_EQ(list["params"]["diagnostics"][0]["message"],
            "Parent method \"Redraw()\" does Not exist in class \"Circle\"!");
  EXPECT_EQ(list["params"]["diagnostics"][0]["range"]["start"]["line"], 18);

  // The class checks come with the translation's messages, on the member's name.
  shapes = ShapesLines();
  shapes[15] = "    This\\Hiddn = 1";
  Change("lib/Shapes.pbi", Joined(shapes));
  list = client.WaitForDiagnostics(Uri("lib/Shapes.pbi"), [](const json& d) {
    return d.size() == 1 && d[0]["range"]["start"]["line"] == 15;
  });
  ASSERT_FALSE(list.is_null());
  const json& check = list["params"]["diagnostics"][0];
  EXPECT_EQ(check["message"], "Unknown member \"Hiddn\" in class \"Circle\" (did you mean \"Hidden\"?)");
  // Severity 1 is Error in LSP.
  EXPECT_EQ(check["severity"], 1);
  EXPECT_EQ(check["range"], json::parse(R"({"start":{"line":15,"character":9},
                                            "end":{"line":15,"character":14}})"));

  // Mended: both files are cleared.
  Change("Main.pb", Joined(MainLines()));
  Change("lib/Shapes.pbi", Joined(ShapesLines()));
  EXPECT_FALSE(client.WaitForDiagnostics(Uri("Main.pb"), [](const json& d) { return d.empty(); })
                   .is_null());
  EXPECT_FALSE(
      client.WaitForDiagnostics(Uri("lib/Shapes.pbi"), [](const json& d) { return d.empty(); })
          .is_null());
  const auto after = std::distance(std::filesystem::recursive_directory_iterator(folder.path()),
                                   std::filesystem::recursive_directory_iterator());
  // Equal counts mean no file was created or removed.
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace qblx
