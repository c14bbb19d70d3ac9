// The project around a narrow workspace folder: the project file's list of
// sources, and a rename started from an include file of lib/ that reaches
// the sources above it.
#include "lsp/project_root.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/lsp_client.h"
#include "support/test_util.h"

namespace qblx {
namespace {

using json = lsp::json;
namespace fs = std::filesystem;

TEST(ProjectFile, ListsTheNamedFilesFromTheProjectFolder) {
  // As the IDE writes it (elements with children, options before the list),
  // with a comment, a Windows separator, references and an absolute name.
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<project xmlns=\"http://www.purebasic.com/namespace\" version=\"1.0\">\n"
      "  <section name=\"config\"><options closefiles=\"1\"/></section>\n"
      "  <!-- <file name=\"Commented.pb\"/> -->\n"
      "  <section name=\"files\">\n"
      "    <file name=\"Main.pb\">\n"
      "      <config load=\"0\" scan=\"1\"/>\n"
      "    </file>\n"
      "    <file name='lib\\Base.pbi'/>\n"
      "    <file  name = \"R&amp;D/&#x47;&#252;.pb\" />\n"
      "    <filename name=\"NotAFile.pb\"/>\n"
      "    <file name=\"../tools/Tool.pb\"/>\n"
      "    <file name=\"/abs/Lib.pbi\"/>\n"
      "    <file name=\"Main.pb\"/>\n"
      "    <file name=\"broken\n";
  std::vector<std::string> names;
  for (const Str& path : lsp::ProjectFileSources(xml, u"/p/app"))
    names.push_back(fs::path(ToUtf8(path)).generic_string());
#ifndef _WIN32
  EXPECT_EQ(names, (std::vector<std::string>{"/p/app/Main.pb", "/p/app/lib/Base.pbi",
                                             "/p/app/R&D/G\xC3\xBC.pb", "/p/tools/Tool.pb",
                                             "/abs/Lib.pbi"}));
#else
  EXPECT_EQ(names.size(), 5u);
#endif
  // Nothing but text: no crash, nothing named.
  for (const char* broken : {"", "<", "<file", "<file name=", "<file name=\"&#xFFFFFFFFFF;\"/>",
                             "<!-- <file name=\"a.pb\"/>"})
    EXPECT_LE(lsp::ProjectFileSources(broken, u"/p").size(), 1u) << broken;
}

// proj/lib/Base.pbi declares Base; proj/Main.pb and tools/Tool.pb (outside
// the project's folder, named by its project file) include it.
class NarrowRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder.path() / "proj" / "lib");
    fs::create_directories(folder.path() / "tools");
    folder.Write("proj/lib/Base.pbi",
                 "Class Base\n"                 // 0
                 "  Public Method Draw()\n"     // 1
                 "  EndMethod\n"                // 2
                 "EndClass\n");                 // 3
    folder.Write("proj/lib/Other.pbi", "Procedure Other()\nEndProcedure\n");
    folder.Write("proj/Main.pb",
                 "XIncludeFile \"lib/Base.pbi\"\n"
                 "*b.Base = NewObject.Base()\n"
                 "*b\\Draw()\n");
    folder.Write("tools/Tool.pb",
                 "XIncludeFile \"../proj/lib/Base.pbi\"\n"
                 "*t.Base = NewObject.Base()\n");
  }
  std::string Uri(const std::string& name) const { return FileUri(ToUtf8(folder.File(name))); }
  void Start(LspClient& client, const std::string& root) {
    client.Request("initialize", json{{"processId", nullptr},
                                      {"rootUri", Uri(root)},
                                      {"capabilities", json::object()}});
    client.Notify("initialized", json::object());
  }
  void Open(LspClient& client, const std::string& name) {
    client.Notify("textDocument/didOpen",
                  json{{"textDocument", {{"uri", Uri(name)}, {"languageId", "purebasic"},
                                         {"version", 1}, {"text", folder.Read(name)}}}});
  }
  // "file:line" of every edit of renaming Draw from the include file.
  std::vector<std::string> RenameDraw(LspClient& client) {
    const json answer = client.Request(
        "textDocument/rename",
        json{{"textDocument", {{"uri", Uri("proj/lib/Base.pbi")}}},
             {"position", {{"line", 1}, {"character", 17}}},
             {"newName", "Paint"}});
    std::vector<std::string> edits;
    for (const auto& [uri, list] : answer["result"]["changes"].items())
      for (const json& edit : list)
        edits.push_back(uri.substr(uri.rfind('/') + 1) + ":" +
                        std::to_string(edit["range"]["start"]["line"].get<int>()));
    std::sort(edits.begin(), edits.end());
    return edits;
  }

  TempFolder folder;
  FakePlatform platform;
};


TEST_F(NarrowRootTest, RenameFromLibReachesTheProjectAroundIt) {
  // The project file names Tool.pb, outside its folder; a version-control
  // folder stands for its own folder only.
  const struct {
    const char* marker;
    bool toolSeen;
  } cases[] = {{"proj/App.pbp", true}, {"proj/.git", false}, {"proj/.svn", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.marker);
    if (c.toolSeen)
      folder.Write(c.marker,
                   "<project><section name=\"files\"><file name=\"Main.pb\"/>"
                   "<file name=\"../tools/Tool.pb\"/></section></project>\n");
    else
      fs::create_directories(folder.path() / c.marker);
    LspClient client{platform};
    Start(client, "proj/lib");
    Open(client, "proj/lib/Base.pbi");
    EXPECT_EQ(RenameDraw(client), (std::vector<std::string>{"Base.pbi:1", "Main.pb:2"}));
    // Tool.pb is a source of the workspace only through the project file.
    const json references = client.Request(
        "textDocument/references",
        json{{"textDocument", {{"uri", Uri("proj/lib/Base.pbi")}}},
             {"position", {{"line", 0}, {"character", 7}}},
             {"context", {{"includeDeclaration", false}}}});
    bool tool = false;
    for (const json& place : references["result"])
      tool = tool || place["uri"].get<std::string>().ends_with("/Tool.pb");
    EXPECT_EQ(tool, c.toolSeen) << references;
    // Found, so no warning.
    EXPECT_TRUE(client.WaitFor([](const json& m) { return m.value("method", "") == "window/showMessage"; },
                               std::chrono::milliseconds(300))
                    .is_null());
    client.Finish();
    fs::remove_all(folder.path() / c.marker);
  }
}

TEST_F(NarrowRootTest, WarnsOnceWhenTheIncludersStayHidden) {
  LspClient client{platform};
  Start(client, "proj/lib");
  Open(client, "proj/lib/Base.pbi");
  const json warning =
      client.WaitFor([](const json& m) { return m.value("method", "") == "window/showMessage"; });
  ASSERT_FALSE(warning.is_null());
  EXPECT_EQ(warning["params"]["type"], 2);
  EXPECT_NE(warning["params"]["message"].get<std::string>().find("Base.pbi"), std::string::npos);
  // Without a project around it the rename stays in the file.
  EXPECT_EQ(RenameDraw(client), (std::vector<std::string>{"Base.pbi:1"}));
  Open(client, "proj/lib/Other.pbi");
  client.Request("textDocument/hover", json{{"textDocument", {{"uri", Uri("proj/lib/Other.pbi")}}},
                                            {"position", {{"line", 0}, {"character", 11}}}});
  EXPECT_TRUE(client.WaitFor([](const json& m) { return m.value("method", "") == "window/showMessage"; },
                             std::chrono::milliseconds(300))
                  .is_null());
  client.Finish();

  // A root that holds the project: no warning.
  LspClient whole{platform};
  Start(whole, "proj");
  Open(whole, "proj/lib/Base.pbi");
  EXPECT_EQ(RenameDraw(whole), (std::vector<std::string>{"Base.pbi:1", "Main.pb:2"}));
  EXPECT_TRUE(whole.WaitFor([](const json& m) { return m.value("method", "") == "window/showMessage"; },
                            std::chrono::milliseconds(300))
                  .is_null());
  whole.Finish();
}

}  // namespace
}  // namespace qblx
