/*
 * Tests how names resolve for the language server's definition, declaration, references, rename,
 * hover and completion requests. Most tests write a three-file project into a temporary folder,
 * start a server through a fake platform and client, open Main.pb and compare the answers with
 * "File:line:start-end" strings built by the fixture's helpers. The last test builds a
 * NameResolver directly over a Workspace to check fields reached through Extends. Positions are
 * zero-based, and the trailing numbers on the source lines are those line indexes.
 */
#include "lsp/declared_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "lsp/workspace.h"
#include "support/fake_platform.h"
#include "support/lsp_client.h"
#include "support/test_util.h"

namespace qblx {
namespace {

using json = lsp::json;

// A project without classes: the main file includes a file of geometry
// (structures, a constant, a procedure with its Declare) and one of text
// procedures. The field x is used in all three files.
std::vector<std::string> PlainMainLines() {
  return {
      "XIncludeFile \"lib/Geometry.pbi\"",            // 0
      "XIncludeFile \"lib/Text.pbi\"",                // 1
      "Define p.Point, *q.Point = @p",                // 2
      "p\\x = 1 : *q\\y = 2",                         // 3
      "Global NewList shapes.Rect()",                 // 4
      "AddElement(shapes()) : shapes()\\corner\\x = 5",  // 5
      "Debug Join(\"a\", \"b\") + Str(#Max)",         // 6
      "count = Area(p)",                              // 7
      "s$ = Mid(\"hello\", 2, 1)",                    // 8
      "Geo::Len(1)",                                  // 9
  };
}

// The two comment lines above Structure Point become its hover text, shown as "A point on the
// screen." and "  In pixels.", so indentation after the first space survives; Area has both a
// Declare (11) and a body (12), so definition and declaration differ.
std::vector<std::string> PlainGeometryLines() {
  return {
      "; A point on the screen.",          // 0
      ";   In pixels.",                     // 1
      "Structure Point",                    // 2
      "  x.l",                              // 3
      "  y.l",                              // 4
      "EndStructure",                       // 5
      "Structure Rect",                     // 6
      "  corner.Point",                     // 7
      "  w.l : h.l",                        // 8
      "EndStructure",                       // 9
      "#Max = 10",                          // 10
      "Declare.l Area(*pt.Point)",          // 11
      "Procedure.l Area(*pt.Point)",        // 12
      "  Protected count = *pt\\x * *pt\\y",  // 13
      "  ProcedureReturn count",            // 14
      "EndProcedure",                       // 15
      "DeclareModule Geo",                  // 16
      "  Declare.d Len(v.d)",               // 17
      "EndDeclareModule",                   // 18
      "Module Geo",                         // 19
      "  Procedure.d Len(v.d)",             // 20
      "    ProcedureReturn v",              // 21
      "  EndProcedure",                     // 22
      "EndModule",                          // 23
  };
}

std::vector<std::string> PlainTextLines() {
  return {
      "; Glues two strings.",         // 0
      "Procedure.s Join(a$, b$)",     // 1
      "  Protected count",            // 2
      "  ProcedureReturn a$ + b$",    // 3
      "EndProcedure",                 // 4
      "Procedure Move(*r.Rect)",      // 5
      "  *r\\corner\\x + 1",          // 6
      "  Shared count",               // 7
      "  count + 1",                  // 8
      "EndProcedure",                 // 9
  };
}

class DeclaredNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // lib must exist before the two include files are written into it.
    std::filesystem::create_directories(folder.path() / "lib");
    folder.Write("Main.pb", Joined(PlainMainLines()));
    folder.Write("lib/Geometry.pbi", Joined(PlainGeometryLines()));
    folder.Write("lib/Text.pbi", Joined(PlainTextLines()));
  }
  // Only with markdown set are markdown hover and completion documentation advertised; otherwise
  // capabilities are empty and hovers come back as plain text. Only Main.pb is sent with didOpen;
  // the include files are never opened by the client.
  void Start(bool markdown) {
    json capabilities = json::object();
    if (markdown)
      capabilities["textDocument"] = {
          {"hover", {{"contentFormat", {"markdown", "plaintext"}}}},
          {"completion", {{"completionItem", {{"documentationFormat", {"markdown"}}}}}}};
    client.Request("initialize", json{{"processId", nullptr},
                                      {"rootUri", FileUri(ToUtf8(folder.File("")))},
                                      {"capabilities", capabilities}});
    client.Notify("initialized", json::object());
    Open("Main.pb");
  }
  std::string Uri(const std::string& name) const { return FileUri(ToUtf8(folder.File(name))); }
  // Sends the file's text as read from disk at version 1.
  void Open(const std::string& name) {
    client.Notify("textDocument/didOpen",
                  json{{"textDocument", {{"uri", Uri(name)}, {"languageId", "purebasic"},
                                         {"version", 1}, {"text", folder.Read(name)}}}});
  }
  // extra carries the method's own parameters (newName, context); textDocument and position then
  // overwrite any keys of those names. Only "result" is returned, which is null when nothing is
  // found.
  json At(const std::string& method, const std::string& name, int line, int character,
          const json& extra = json::object()) {
    json params = extra;
    params["textDocument"] = {{"uri", Uri(name)}};
    params["position"] = {{"line", line}, {"character", character}};
    return client.Request(method, params)["result"];
  }
  // "File.pbi:line:start-end" of a location.
  static std::string Place(const std::string& uri, const json& range) {
    return uri.substr(uri.rfind('/') + 1) + ":" + std::to_string(range["start"]["line"].get<int>()) +
           ":" + std::to_string(range["start"]["character"].get<int>()) + "-" +
           std::to_string(range["end"]["character"].get<int>());
  }
  std::string Location(const json& location) {
    // A null result prints "none", as for the built-in Mid.
    return location.is_null() ? "none" : Place(location["uri"], location["range"]);
  }
  // Sorted: the order of the files is the index's.
  std::string Locations(const json& locations) {
    // The sort compares strings, so "Geometry.pbi:13:24-25" comes before "Geometry.pbi:3:2-3"; the
    // expected strings follow that order.
    std::vector<std::string> places;
    for (const json& location : locations) places.push_back(Location(location));
    std::sort(places.begin(), places.end());
    std::string out;
    for (const std::string& place : places) out += place + " ";
    return out;
  }
  std::string Edits(const json& edit) {
    // Flattens the "changes" map of uri to edits into places, ignoring newText, then sorts as
    // Locations does.
    std::vector<std::string> places;
    for (const auto& [uri, edits] : edit["changes"].items())
      for (const json& each : edits) places.push_back(Place(uri, each["range"]));
    std::sort(places.begin(), places.end());
    std::string out;
    for (const std::string& place : places) out += place + " ";
    return out;
  }
  std::string Labels(const json& completion) {
    // Keeps the server's order unsorted, so the completion cases test order as well as content.
    std::string out;
    for (const json& item : completion["items"]) out += item["label"].get<std::string>() + " ";
    return out;
  }

  TempFolder folder;
  FakePlatform platform;
  // Declared after platform, so the client is built with a constructed platform and destroyed
  // before it.
  LspClient client{platform};
};

TEST_F(DeclaredNamesTest, DefinitionAndDeclarationOfEveryKind) {
  Start(false);
  const struct {
    const char* what;
    const char* file;
    int line, character;
    const char* definition;
  } cases[] = {
      {"a procedure of an include file", "Main.pb", 6, 7, "Text.pbi:1:12-16"},
      {"a procedure with a Declare: its body", "Main.pb", 7, 9, "Geometry.pbi:12:12-16"},
      {"a variable: its Define, not its structure", "Main.pb", 3, 0, "Main.pb:2:7-8"},
      {"a pointer", "Main.pb", 3, 12, "Main.pb:2:17-18"},
      {"a field behind a variable", "Main.pb", 3, 2, "Geometry.pbi:3:2-3"},
      {"a field of a field of a list element", "Main.pb", 5, 39, "Geometry.pbi:3:2-3"},
      {"a field of a list element", "Main.pb", 5, 35, "Geometry.pbi:7:2-8"},
      {"a constant", "Main.pb", 6, 29, "Geometry.pbi:10:1-4"},
      {"a structure behind a type's dot", "Main.pb", 2, 10, "Geometry.pbi:2:10-15"},
      {"a Protected in its procedure", "lib/Geometry.pbi", 14, 19, "Geometry.pbi:13:12-17"},
      {"a parameter pointer behind a backslash chain", "lib/Text.pbi", 6, 4, "Text.pbi:5:16-17"},
      {"a module's procedure", "Main.pb", 9, 6, "Geometry.pbi:20:14-17"},
      {"a Shared variable: the main code's", "lib/Text.pbi", 8, 3, "Main.pb:7:0-5"},
      {"a built-in has no declaration here", "Main.pb", 8, 6, "none"},
  };
  // The streamed description names the failing case.
  for (const auto& c : cases)
    EXPECT_EQ(Location(At("textDocument/definition", c.file, c.line, c.character)), c.definition)
        << c.what;
  // textDocument/declaration: a procedure's Declare, else the definition.
  EXPECT_EQ(Location(At("textDocument/declaration", "Main.pb", 7, 9)), "Geometry.pbi:11:10-14");
  // Join has no Declare, so its declaration is its Procedure line.
  EXPECT_EQ(Location(At("textDocument/declaration", "Main.pb", 6, 7)), "Text.pbi:1:12-16");
}

TEST_F(DeclaredNamesTest, ReferencesAndRenameStayInScope) {
  Start(false);
  // The field x of Point in all three files, through variables, pointers,
  // a list element's field and a parameter's field.
  const char* x = "Geometry.pbi:13:24-25 Geometry.pbi:3:2-3 Main.pb:3:2-3 Main.pb:5:39-40 Text.pbi:6:12-13 ";
  EXPECT_EQ(Edits(At("textDocument/rename", "Main.pb", 3, 2, json{{"newName", "left"}})), x);
  // Starting from the parameter's field in Text.pbi must give the same set as starting from
  // Main.pb.
  EXPECT_EQ(Edits(At("textDocument/rename", "lib/Text.pbi", 6, 12, json{{"newName", "left"}})), x);
  // The main code's count reaches the procedure that shares it, not the
  // ones with a Protected of the name.
  EXPECT_EQ(Edits(At("textDocument/rename", "Main.pb", 7, 1, json{{"newName", "total"}})),
            "Main.pb:7:0-5 Text.pbi:7:9-14 Text.pbi:8:2-7 ");
  // Join's Protected count is renamed alone, 12 to 17 on its line, untouched by the main code's
  // count.
  EXPECT_EQ(Edits(At("textDocument/rename", "lib/Text.pbi", 2, 13, json{{"newName", "n"}})),
            "Text.pbi:2:12-17 ");
  // Character 13 lies in "Area" (12-16) of the body; with declarations included the Declare, the
  // body and the call in Main.pb come back.
  EXPECT_EQ(Locations(At("textDocument/references", "lib/Geometry.pbi", 12, 13,
                         json{{"context", {{"includeDeclaration", true}}}})),
            "Geometry.pbi:11:10-14 Geometry.pbi:12:12-16 Main.pb:7:8-12 ");
  // In "Debug Join("a", "b") + Str(#Max)" the "#" is at 27, so the place is "Max" at 28-31; the
  // definition "#Max" gives 10:1-4.
  EXPECT_EQ(Locations(At("textDocument/references", "Main.pb", 6, 29,
                         json{{"context", {{"includeDeclaration", true}}}})),
            "Geometry.pbi:10:1-4 Main.pb:6:28-31 ");
  // Without includeDeclaration the "#Max = 10" place is dropped.
  EXPECT_EQ(Locations(At("textDocument/references", "Main.pb", 6, 29,
                         json{{"context", {{"includeDeclaration", false}}}})),
            "Main.pb:6:28-31 ");
  const json highlights = At("textDocument/documentHighlight", "lib/Geometry.pbi", 13, 14);
  EXPECT_EQ(highlights.size(), 2u);
  // The placeholder is the name without its "#".
  EXPECT_EQ(At("textDocument/prepareRename", "Main.pb", 6, 29)["placeholder"], "Max");
}

TEST_F(DeclaredNamesTest, HoverReadsLikeTheDeclarationWithItsComment) {
  Start(true);
  const json join = At("textDocument/hover", "Main.pb", 6, 7);
  EXPECT_EQ(join["contents"]["kind"], "markdown");
  // Markdown hovers are a fenced purebasic block of the declaration, a blank line, then the
  // comment lines above it with "; " removed.
  EXPECT_EQ(join["contents"]["value"], "```purebasic\nProcedure.s Join(a$, b$)\n```\n\nGlues two strings.");
  // A structure's hover shows its whole block through EndStructure.
  EXPECT_EQ(At("textDocument/hover", "Main.pb", 2, 11)["contents"]["value"],
            "```purebasic\nStructure Point\n  x.l\n  y.l\nEndStructure\n```\n\nA point on the "
            "screen.\n  In pixels.");
  // A declaration with no comment above it gets the fence alone.
  EXPECT_EQ(At("textDocument/hover", "Main.pb", 4, 16)["contents"]["value"],
            "```purebasic\nGlobal NewList shapes.Rect()\n```");
  // Built-ins keep their own hover.
  EXPECT_NE(At("textDocument/hover", "Main.pb", 8, 6)["contents"]["value"].get<std::string>().find(
                "Mid("),
            std::string::npos);
}

TEST_F(DeclaredNamesTest, HoverInPlainText) {
  Start(false);
  // Without the markdown capability the hover is the bare declaration line, with no fence.
  const json hover = At("textDocument/hover", "Main.pb", 6, 29);
  EXPECT_EQ(hover["contents"]["kind"], "plaintext");
  EXPECT_EQ(hover["contents"]["value"], "#Max = 10");
}

TEST_F(DeclaredNamesTest, CompletionOfNames) {
  Start(true);
  // Each case appends one line to the main file and completes at that line's end.
  const struct {
    const char* what;
    std::string line;
    const char* labels;
  } cases[] = {
      {"fields behind a variable", "p\\", "x y "},
      {"fields behind a pointer, begun", "*q\\Y", "y "},
      {"fields of a field of a list element", "shapes()\\corner\\", "x y "},
      {"the fields of a list element", "shapes()\\", "corner w h "},
      {"constants of the project", "n = #Ma", "Max "},
      {"a module's items", "Geo::", "Len "},
      // ":" is a trigger character for "Geo::"; behind a lone one nothing.
      {"nothing behind a statement's separator", "n = 1 :", ""},
      {"built-in functions, then the project's procedures", "Jo",
       "JoystickAxisX JoystickAxisY JoystickAxisZ JoystickButton JoystickName Join "},
      {"variables at an expression's start", "zeta = 1 : n = ze", "zeta "},
      // The keywords the word begins, then a built-in whose words it starts.
      {"keywords at a statement's start", "Proc",
       "Procedure ProcedureC ProcedureCDLL ProcedureDLL ProcedureReturn ProgramExitCode "},
      {"nothing behind a value of no known structure", "s$\\", ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines = PlainMainLines();
    lines.push_back(c.line);
    // The whole text is replaced at version 2 on every pass, so each case sees only its own
    // appended line.
    client.Notify("textDocument/didChange",
                  json{{"textDocument", {{"uri", Uri("Main.pb")}, {"version", 2}}},
                       {"contentChanges", json::array({json{{"text", Joined(lines)}}})}});
    // The position is the last line at a character equal to the line's length, just past the last
    // typed character.
    EXPECT_EQ(Labels(At("textDocument/completion", "Main.pb", int(lines.size() - 1),
                        int(c.line.size()))),
              c.labels)
        << c.what;
  }
  // A separate edit at version 3 checks the details of the project's Join item.
  std::vector<std::string> lines = PlainMainLines();
  lines.push_back("Jo");
  client.Notify("textDocument/didChange",
                json{{"textDocument", {{"uri", Uri("Main.pb")}, {"version", 3}}},
                     {"contentChanges", json::array({json{{"text", Joined(lines)}}})}});
  json item;
  const json items = At("textDocument/completion", "Main.pb", 10, 2)["items"];
  for (const json& each : items)
    if (each["label"] == "Join") item = each;
  EXPECT_EQ(item["detail"], "Procedure.s Join(a$, b$)");
  EXPECT_EQ(item["documentation"]["kind"], "markdown");
  EXPECT_EQ(item["documentation"]["value"], "Glues two strings.");
  // Signature help of a built-in stays as it was.
  EXPECT_EQ(At("textDocument/signatureHelp", "Main.pb", 8, 9)["signatures"][0]["label"],
            "Mid(String$, StartPosition [, Length])");
}

// Only checks that every request gets a "result" member, possibly null, at every position of
// malformed lines, including one past each line's end.
TEST_F(DeclaredNamesTest, GarbageAtEveryPosition) {
  Start(false);
  const std::vector<std::string> garbage = {
      "Structure", "  \\\\x", "p\\\\\\", "#", "::", "Geo::", "*\\", "a()\\b(\\c", "Procedure (",
      "Goto", "x.", ")\\y", "EndStructure EndProcedure"};
  // The garbage goes to disk as well as through didChange, so both copies of Main.pb hold it.
  folder.Write("Main.pb", Joined(garbage));
  client.Notify("textDocument/didChange",
                json{{"textDocument", {{"uri", Uri("Main.pb")}, {"version", 2}}},
                     {"contentChanges", json::array({json{{"text", Joined(garbage)}}})}});
  for (int line = 0; line < int(garbage.size()); ++line)
    for (int character = 0; character <= int(garbage[size_t(line)].size()); ++character)
      for (const char* method : {"textDocument/definition", "textDocument/hover",
                                 "textDocument/references", "textDocument/completion",
                                 "textDocument/declaration"}) {
        const json params{{"textDocument", {{"uri", Uri("Main.pb")}}},
                          {"position", {{"line", line}, {"character", character}}},
                          {"context", {{"includeDeclaration", true}}}};
        EXPECT_TRUE(client.Request(method, params).contains("result")) << method;
      }
}

// The fields of a base structure reached through a value of a structure
// that extends it; a field of the same name in an unrelated structure is
// another field.
TEST(DeclaredNames, FieldsThroughExtends) {
  FakePlatform platform;
  lsp::Workspace ws(platform);
  ws.Open(u"/w/a.pb", Joined({"Structure Base", "  id.l", "EndStructure",
                              "Structure Derived Extends Base", "  more.l", "EndStructure",
                              "Structure Other", "  id.l", "EndStructure",
                              "Define d.Derived, b.Base, o.Other",
                              "d\\id = 1 : b\\id = 2 : o\\id = 3 : d\\more = 4"}));
  // Built after Open, so the resolver's index already holds a.pb.
  lsp::NameResolver resolver(ws);
  const lsp::FileDeclarations* file = resolver.File(u"/w/a.pb");
  ASSERT_NE(file, nullptr);
  // Prints each place as "line:start", with "+" after the declaration.
  auto places = [&](int64_t line, size_t character) {
    std::string out;
    const std::optional<lsp::DeclaredTarget> target = resolver.At(*file, line, character);
    if (!target) return std::string("none");
    for (const lsp::DeclaredPlace& place : resolver.Places(*target))
      out += std::to_string(place.line) + ":" + std::to_string(place.start) +
             (place.declaration ? "+ " : " ");
    return out;
  };
  // Base's id is declared at 1:2 and used through d (Derived extends Base) at 10:2 and through b
  // at 10:13; o\id at 10:24 belongs to Other.
  const std::string id = "1:2+ 10:2 10:13 ";
  EXPECT_EQ(places(1, 2), id);
  // Starting from a use gives the same set as starting from the declaration.
  EXPECT_EQ(places(10, 2), id);
  // Other's id is another field even though the name matches.
  EXPECT_EQ(places(10, 24), "7:2+ 10:24 ");
  // more is Derived's own field, declared at 4:2.
  EXPECT_EQ(places(10, 35), "4:2+ 10:35 ");
}

}  // namespace
}  // namespace qblx
