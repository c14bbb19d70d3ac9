// The server over a whole workspace folder: every source indexed at
// initialize (open or not), include files analysed as parts of the sources
// that include them, and the disk followed.
#include "lsp/workspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/lsp_client.h"
#include "support/test_util.h"

namespace qblx {
namespace {

using json = lsp::json;

// Shapes.pbi declares Shape; Rect.pbi extends it and cannot stand alone.
// Main.pb reaches Redraw through With, Good.pb through a parameter; the
// copy in a hidden folder is no part of the workspace.
const char* const kShapes =
    "Class Shape\n"                  // 0
    "  Public Method Init(name$)\n"  // 1
    "  EndMethod\n"                  // 2
    "  Public Method Redraw()\n"     // 3
    "  EndMethod\n"                  // 4
    "EndClass\n";                    // 5
const char* const kRect =
    "Class Rect Extends Shape\n"     // 0
    "  Public Method Init(name$)\n"  // 1
    "    Parent\\Init(name$)\n"      // 2
    "  EndMethod\n"                  // 3
    "EndClass\n";                    // 4
const char* const kMain =
    "XIncludeFile \"lib/Shapes.pbi\"\n"         // 0
    "XIncludeFile \"lib/Rect.pbi\"\n"           // 1
    "Define *r.Rect = NewObject.Rect(\"r\")\n"  // 2
    "With *r\n"                                 // 3
    "  \\Redraw()\n"                            // 4
    "EndWith\n";                                // 5
const char* const kGood =
    "XIncludeFile \"lib/Shapes.pbi\"\n"  // 0
    "Procedure Show(*s.Shape)\n"         // 1
    "  *s\\Redraw()\n"                   // 2
    "EndProcedure\n";                    // 3

class WorkspaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder.path() / "lib");
    std::filesystem::create_directories(folder.path() / ".hidden");
    folder.Write("lib/Shapes.pbi", kShapes);
    folder.Write("lib/Rect.pbi", kRect);
    folder.Write("Main.pb", kMain);
    folder.Write("Good.pb", kGood);
    folder.Write(".hidden/Copy.pb", kGood);
  }

  json Initialize(bool withFolder) {
    json params{{"processId", nullptr},
                {"capabilities", {{"window", {{"workDoneProgress", true}}}}}};
    if (withFolder) params["rootUri"] = FileUri(folder.path().string());
    json response = client.Request("initialize", params);
    client.Notify("initialized", json::object());
    return response;
  }
  std::string Uri(const std::string& name) const { return FileUri(ToUtf8(folder.File(name))); }
  void Open(const std::string& name) {
    client.Notify("textDocument/didOpen",
                  json{{"textDocument", {{"uri", Uri(name)}, {"languageId", "purebasic"},
                                         {"version", 1}, {"text", folder.Read(name)}}}});
  }
  json At(const std::string& method, const std::string& name, int line, int character,
          json params = json::object()) {
    params["textDocument"] = {{"uri", Uri(name)}};
    params["position"] = {{"line", line}, {"character", character}};
    return client.Request(method, params);
  }
  // "file:line:start" of each location or edit, in the order given.
  static std::string Place(const std::string& uri, const json& range) {
    return uri.substr(uri.rfind('/') + 1) + ":" + std::to_string(range["start"]["line"].get<int>()) +
           ":" + std::to_string(range["start"]["character"].get<int>());
  }
  std::vector<std::string> References(const std::string& name, int line, int character) {
    std::vector<std::string> out;
    const json response = At("textDocument/references", name, line, character);
    for (const json& location : response["result"])
      out.push_back(Place(location["uri"], location["range"]));
    std::sort(out.begin(), out.end());
    return out;
  }

  TempFolder folder;
  FakePlatform platform;
  LspClient client{platform};
};

TEST(SourceFolders, ListsSourcesWithoutHiddenFoldersLinkedLoopsOrTranslations) {
  TempFolder folder;
  namespace fs = std::filesystem;
  fs::create_directories(folder.path() / "lib" / "deep");
  fs::create_directories(folder.path() / ".git");
  for (const char* name : {"Main.pb", "lib/A.PBI", "lib/deep/B.pbi", ".git/C.pb", "notes.txt",
                           "lib/Main.pb.bak", "Main_QBLX.pb", "lib/A_QBLX_INCLUDE.PBI"})
    folder.Write(name, "\n");
#ifndef _WIN32
  // A link back to the root would loop; a linked file is a file. (Wine makes
  // no symbolic links.)
  fs::create_directory_symlink(folder.path(), folder.path() / "lib" / "loop");
  fs::create_symlink(folder.path() / "Main.pb", folder.path() / "Linked.pb");
  const std::vector<std::string> expected{"Linked.pb", "Main.pb", "lib/A.PBI", "lib/deep/B.pbi"};
#else
  const std::vector<std::string> expected{"Main.pb", "lib/A.PBI", "lib/deep/B.pbi"};
#endif
  const lsp::SourceListing listing = lsp::ListSources({folder.File("")});
  std::vector<std::string> files;
  for (const lsp::Stamped& file : listing.files)
    files.push_back(fs::path(ToUtf8(file.path)).lexically_relative(folder.path()).generic_string());
  EXPECT_EQ(files, expected);
  EXPECT_EQ(listing.folders.size(), 3u);  // the root, lib and lib/deep
}

TEST_F(WorkspaceTest, IndexesTheFoldersWithProgress) {
  Initialize(true);
  const json create = client.WaitFor(
      [](const json& m) { return m.value("method", "") == "window/workDoneProgress/create"; });
  ASSERT_FALSE(create.is_null());
  std::vector<std::string> kinds;
  for (;;) {
    const json progress =
        client.WaitFor([](const json& m) { return m.value("method", "") == "$/progress"; });
    ASSERT_FALSE(progress.is_null());
    EXPECT_EQ(progress["params"]["token"], create["params"]["token"]);
    kinds.push_back(progress["params"]["value"]["kind"]);
    if (kinds.back() == "end") break;
  }
  // Main.pb's walk meets both include files; Good.pb is walked on its own.
  EXPECT_EQ(kinds, (std::vector<std::string>{"begin", "report", "report", "end"}));

  // Every source of the folder, none of the hidden one, none open.
  std::vector<std::string> symbols;
  const json found = client.Request("workspace/symbol", json{{"query", "re"}});
  for (const json& symbol : found["result"])
    symbols.push_back(symbol["name"].get<std::string>() + "@" +
                      Place(symbol["location"]["uri"], symbol["location"]["range"]));
  EXPECT_EQ(symbols, (std::vector<std::string>{"Rect@Rect.pbi:0:6", "Redraw@Shapes.pbi:3:16"}));
}

TEST_F(WorkspaceTest, ReferencesAndRenameReachFilesNotOpen) {
  Initialize(true);
  Open("lib/Shapes.pbi");
  const std::vector<std::string> redraw = {"Good.pb:2:5", "Main.pb:4:3", "Shapes.pbi:3:16"};
  EXPECT_EQ(References("lib/Shapes.pbi", 3, 18), redraw);
  // From a use in a file that is not open either.
  EXPECT_EQ(References("Good.pb", 2, 7), redraw);

  std::vector<std::string> edits;
  const json rename =
      At("textDocument/rename", "lib/Shapes.pbi", 3, 18, json{{"newName", "Repaint"}})["result"];
  for (const auto& [uri, list] : rename["changes"].items())
    for (const json& edit : list) edits.push_back(Place(uri, edit["range"]));
  std::sort(edits.begin(), edits.end());
  EXPECT_EQ(edits, redraw);

  // Classes too: the type of a parameter in a source that is not open.
  EXPECT_EQ(References("lib/Shapes.pbi", 0, 7),
            (std::vector<std::string>{"Good.pb:1:18", "Rect.pbi:0:19", "Shapes.pbi:0:6"}));
  // Highlights stay in the document.
  EXPECT_EQ(At("textDocument/documentHighlight", "lib/Shapes.pbi", 3, 18)["result"].size(), 1u);
}

TEST_F(WorkspaceTest, AnIncludeFileOpenedAloneHasTheMessagesOfItsSource) {
  // Outside a workspace Rect.pbi stands alone: its parent is unknown.
  {
    FakePlatform alonePlatform;
    LspClient alone{alonePlatform};
    alone.Initialize();
    alone.Notify("textDocument/didOpen",
                 json{{"textDocument", {{"uri", Uri("lib/Rect.pbi")}, {"languageId", "purebasic"},
                                        {"version", 1}, {"text", kRect}}}});
    const json diagnostics = alone.WaitForDiagnostics(Uri("lib/Rect.pbi"));
    EXPECT_FALSE(diagnostics["params"]["diagnostics"].empty()) << diagnostics;
    alone.Finish();
  }
  Initialize(true);
  Open("lib/Rect.pbi");
  const json diagnostics = client.WaitForDiagnostics(Uri("lib/Rect.pbi"));
  EXPECT_EQ(diagnostics["params"]["diagnostics"], json::array()) << diagnostics;
  // A fault of the include file still shows on it, found with its parent.
  std::string broken = kRect;
  broken.replace(broken.find("Init(name$)\n  EndMethod"), 4, "Nope");
  client.Notify("textDocument/didChange",
                json{{"textDocument", {{"uri", Uri("lib/Rect.pbi")}, {"version", 2}}},
                     {"contentChanges", json::array({json{{"text", broken}}})}});
  const json list = client.WaitForDiagnostics(
      Uri("lib/Rect.pbi"), [](const json& published) { return !published.empty(); });
  ASSERT_FALSE(list.is_null());
  EXPECT_EQ(list["params"]["diagnostics"][0]["message"],
            "Parent method \"Nope(name$)\" does Not exist in class \"Rect\"!");
  EXPECT_EQ(list["params"]["diagnostics"][0]["range"]["start"]["line"], 2);
}

// Completion, signature help and hover in an include file opened alone
// read it within the source that includes it: Rect's parent is known.
TEST_F(WorkspaceTest, AnIncludeFileOpenedAloneCompletesWithItsSource) {
  Initialize(true);
  Open("lib/Rect.pbi");
  std::vector<std::string> labels;
  const json completion = At("textDocument/completion", "lib/Rect.pbi", 2, 11);
  for (const json& item : completion["result"]["items"]) labels.push_back(item["label"]);
  EXPECT_EQ(labels, (std::vector<std::string>{"Init", "Redraw"}));
  const json help = At("textDocument/signatureHelp", "lib/Rect.pbi", 2, 16)["result"];
  ASSERT_TRUE(help.is_object()) << help;
  EXPECT_EQ(help["signatures"][0]["label"], "Init(name$)");
  const json hover = At("textDocument/hover", "lib/Rect.pbi", 2, 12)["result"];
  ASSERT_TRUE(hover.is_object()) << hover;
  EXPECT_NE(hover.dump().find("Init(name$)"), std::string::npos) << hover;
}

// Two include files each use a pointer of the same name for their own
// class: each use belongs to the class its own file declares, as the
// compiler reads the files one after the other.
TEST_F(WorkspaceTest, SameNamedPointersOfSiblingIncludeFiles) {
  folder.Write("lib/A.pbi",
               "Class A\n"                                     // 0
               "  Public Method Go()\n"                        // 1
               "  EndMethod\n"                                 // 2
               "EndClass\n"                                    // 3
               "Procedure UseA()\n"                            // 4
               "  Protected *o.A = NewObject.A()\n"            // 5
               "  *o\\Go()\n"                                  // 6
               "EndProcedure\n");                              // 7
  folder.Write("lib/B.pbi",
               "Class B\n"                                     // 0
               "  Public Method Go()\n"                        // 1
               "  EndMethod\n"                                 // 2
               "EndClass\n"                                    // 3
               "Procedure UseB()\n"                            // 4
               "  Protected *o.B = NewObject.B()\n"            // 5
               "  *o\\Go()\n"                                  // 6
               "EndProcedure\n");                              // 7
  folder.Write("Two.pb", "XIncludeFile \"lib/A.pbi\"\nXIncludeFile \"lib/B.pbi\"\n");
  Initialize(true);
  EXPECT_EQ(References("lib/A.pbi", 1, 17), (std::vector<std::string>{"A.pbi:1:16", "A.pbi:6:5"}));
  EXPECT_EQ(References("lib/B.pbi", 6, 7), (std::vector<std::string>{"B.pbi:1:16", "B.pbi:6:5"}));
}

TEST_F(WorkspaceTest, FollowsTheDisk) {
  Initialize(true);
  Open("lib/Shapes.pbi");
  ASSERT_EQ(References("lib/Shapes.pbi", 3, 18).size(), 3u);
  // A new source seen through its folder's time, a changed one through its
  // text, without a word from the client.
  folder.Write("New.pb", std::string(kGood) + "*s.Shape\n*s\\Redraw()\n");
  folder.Write("Good.pb", "XIncludeFile \"lib/Shapes.pbi\"\n");
  EXPECT_EQ(References("lib/Shapes.pbi", 3, 18),
            (std::vector<std::string>{"Main.pb:4:3", "New.pb:2:5", "New.pb:5:3", "Shapes.pbi:3:16"}));
  // A removed one, with the client's word.
  std::filesystem::remove(folder.path() / "New.pb");
  client.Notify("workspace/didChangeWatchedFiles",
                json{{"changes", json::array({json{{"uri", Uri("New.pb")}, {"type", 3}}})}});
  EXPECT_EQ(References("lib/Shapes.pbi", 3, 18),
            (std::vector<std::string>{"Main.pb:4:3", "Shapes.pbi:3:16"}));
}

}  // namespace
}  // namespace qblx
