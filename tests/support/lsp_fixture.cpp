/*
 * Prepares each protocol test by writing both projects' files into a fresh temporary folder and
 * initializing the client before any test body runs. The helpers turn a file name relative to that
 * folder into a file URI and build textDocument params from it. Open and Change are notifications
 * and return nothing, while At and Whole are requests that return the whole response message.
 */
#include "support/lsp_fixture.h"

#include <filesystem>

namespace qblx {

std::vector<std::string> SceneLines() {
  return {
      "Class Scene",                                // 0
      "  Public *Main.Circle",                      // 1
      "  Public Method Paint(*s.Shape, times.l)",   // 2
      "    *s\\Draw()",                             // 3
      "    With *s",                                // 4
      "      \\Draw()",                             // 5
      "      \\Width = 2",                          // 6
      "    EndWith",                                // 7
      "    This\\Main\\Draw()",                     // 8
      "  EndMethod",                                // 9
      "EndClass",                                   // 10
  };
}

std::vector<std::string> EditLines() {
  return {
      "XIncludeFile \"lib/Shapes.pbi\"",                       // 0
      "XIncludeFile \"lib/Scene.pbi\"",                        // 1
      "Define *c.Circle = NewObject.Circle(1.0, 2.0)",         // 2
      "*c\\Draw()",                                            // 3
      "*c\\Radius = 3",                                        // 4
      "Define *scene.Scene = NewObject.Scene()",               // 5
      "*scene\\Paint(*c, Len(\"a, b\"))",                      // 6
      "; *c\\Draw() in a comment",                             // 7
      "x$ = \"*c\\Draw()\"",                                   // 8
  };
}

void LspProjectTest::SetUp() {
  // lib is created first so that the files under it have a folder to go in.
  std::filesystem::create_directories(folder.path() / "lib");
  folder.Write("Main.pb", Joined(MainLines()));
  folder.Write("lib/Shapes.pbi", Joined(ShapesLines()));
  folder.Write("lib/Extra.pbi", Joined(ExtraLines()));
  folder.Write("lib/Scene.pbi", Joined(SceneLines()));
  folder.Write("Edit.pb", Joined(EditLines()));
  // Initialize comes last, so the server starts only once every file is on disk.
  initialized = client.Initialize();
}

std::string LspProjectTest::Uri(const std::string& name) const {
  return FileUri(ToUtf8(folder.File(name)));
}

void LspProjectTest::Open(const std::string& name, const std::string& text) {
  client.Notify("textDocument/didOpen",
                json{{"textDocument",
                      {{"uri", Uri(name)}, {"languageId", "purebasic"}, {"version", 1},
                       {"text", text}}}});
}

void LspProjectTest::Change(const std::string& name, const std::string& text) {
  // Every change sends version 2 with one content change that has no range, so the given text
  // replaces the whole document.
  client.Notify("textDocument/didChange",
                json{{"textDocument", {{"uri", Uri(name)}, {"version", 2}}},
                     {"contentChanges", json::array({json{{"text", text}}})}});
}

LspProjectTest::json LspProjectTest::At(const std::string& method, const std::string& name,
                                        int line, int character, const json& extra) {
  // Because these keys are set after extra is copied, they overwrite any textDocument or position
  // keys that extra carries.
  json params = extra;
  params["textDocument"] = {{"uri", Uri(name)}};
  params["position"] = {{"line", line}, {"character", character}};
  return client.Request(method, params);
}

LspProjectTest::json LspProjectTest::Whole(const std::string& method, const std::string& name,
                                           const json& extra) {
  json params = extra;
  params["textDocument"] = {{"uri", Uri(name)}};
  return client.Request(method, params);
}

}  // namespace qblx
