// The outline of a file: modules around their classes, structures and
// procedures, these around their members and fields, each kind of the
// language with a symbol kind of its own.
#include "lsp/outline.h"

#include <gtest/gtest.h>

#include "support/lsp_client.h"
#include "support/test_util.h"

namespace qblx {
namespace {

using json = lsp::json;

// "name:kind[children]" of each symbol, in order.
std::string Tree(const json& symbols) {
  // Kinds are printed as LSP symbol kind numbers, so the expected string below reads as
  // name:number.
  std::string out;
  for (const json& symbol : symbols) {
    if (!out.empty()) out += " ";
    out += symbol["name"].get<std::string>() + ":" + std::to_string(symbol["kind"].get<int>());
    // An empty children list prints nothing, so a symbol flagged as having children but holding
    // none shows bare.
    if (symbol.contains("children") && !symbol["children"].empty()) out += "[" + Tree(symbol["children"]) + "]";
  }
  return out;
}

TEST(Outline, NestsModulesClassesStructuresAndTheirMembers) {
  TempFolder folder;
  // Covers each kind shown by the outline and a few it leaves out: a Declare, a Protected local
  // and the procedure's parameter.
  folder.Write("Geo.pb",
               "#Top = 1\n"                          // 0
               "Global Counter.i\n"                  // 1
               "Macro Twice(x)\n"                    // 2
               "  (x * 2)\n"                         // 3
               "EndMacro\n"                          // 4
               "DeclareModule Geo\n"                 // 5
               "  Structure Point\n"                 // 6
               "    x.d : y.d\n"                     // 7
               "  EndStructure\n"                    // 8
               "  Declare.d Length(*p.Point)\n"      // 9
               "  Enumeration Colour\n"              // 10
               "    #Red\n"                          // 11
               "    #Green\n"                        // 12
               "  EndEnumeration\n"                  // 13
               "EndDeclareModule\n"                  // 14
               "Module Geo\n"                        // 15
               "  Procedure.d Length(*p.Point)\n"    // 16
               "    Protected d.d\n"                 // 17
               "    ProcedureReturn d\n"             // 18
               "  EndProcedure\n"                    // 19
               "  Class Shape\n"                     // 20
               "    Public Method Draw()\n"          // 21
               "    EndMethod\n"                     // 22
               "  EndClass\n"                        // 23
               "EndModule\n"                         // 24
               "Interface IRun\n"                    // 25
               "  Run()\n"                           // 26
               "EndInterface\n"                      // 27
               "Threaded *Cursor.Geo::Point\n"       // 28
               "Procedure Main()\n"                  // 29
               "  Global Late\n"                     // 30
               "EndProcedure\n");                    // 31
  FakePlatform platform;
  LspClient client{platform};
  client.Initialize();
  const std::string uri = FileUri(ToUtf8(folder.File("Geo.pb")));
  // The outline is asked for after the text is opened in the editor, so it comes from the opened
  // text.
  client.Notify("textDocument/didOpen", json{{"textDocument", {{"uri", uri}, {"languageId", "purebasic"},
                                                               {"version", 1}, {"text", folder.Read("Geo.pb")}}}});
  const json symbols =
      client.Request("textDocument/documentSymbol", json{{"textDocument", {{"uri", uri}}}})["result"];
  // Constants 14, variables 13, macros 25, modules 2, structures 23, fields
  // 8, enumerations 10 with members 22, procedures 12, classes 5, methods
  // 6, interfaces 11.
  EXPECT_EQ(Tree(symbols),
            "#Top:14 Counter:13 Twice:25 "
            "Geo:2[Point:23[x:8 y:8] Colour:10[#Red:22 #Green:22]] "
            "Geo:2[Length:12 Shape:5[Draw:6]] "
            "IRun:11[Run:6] *Cursor:13 Main:12[Late:13]");
  // Guards the indexing of symbols[3] below.
  ASSERT_GE(symbols.size(), 4u);
  // A block's range runs to its closing line; the selection is its name.
  const json& module = symbols[3];
  EXPECT_EQ(module["range"]["start"]["line"], 5);
  EXPECT_EQ(module["range"]["end"]["line"], 14);
  // "DeclareModule " is 14 characters long, so the name starts at column 14.
  EXPECT_EQ(module["selectionRange"]["start"]["character"], 14);
  // The selection starts on the '#' and covers "#Top", columns 0 to 4.
  EXPECT_EQ(symbols[0]["selectionRange"]["start"]["character"], 0);  // with its "#"
  EXPECT_EQ(symbols[0]["selectionRange"]["end"]["character"], 4);
  client.Finish();
}

}  // namespace
}  // namespace qblx
