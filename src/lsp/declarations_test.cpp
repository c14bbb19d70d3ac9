/*
 * Tests the declaration index through UpdateText on a fake platform. Each case's lines are joined
 * with CRLF, indexed under one path and rendered by Describe as one text line per declaration, and
 * the whole text is compared at once. A second test feeds malformed lines only to see that
 * indexing survives them. A third follows the word-to-files map and the indexing count as files
 * are added, sent again with the same bytes, changed, forgotten and added back.
 */
#include "lsp/declarations.h"

#include <gtest/gtest.h>

#include <string>

#include "support/fake_platform.h"

namespace qblx {
namespace {

using lsp::Container;
using lsp::DeclarationIndex;
using lsp::DeclaredName;
using lsp::DeclKind;
using lsp::FileDeclarations;
using lsp::Storage;

// Maps each kind to the lower-case word Describe writes; "?" is reached only by a value outside
// the enumeration, since every enumerator has its own case.
const char* KindName(DeclKind kind) {
  switch (kind) {
    case DeclKind::Procedure: return "procedure";
    case DeclKind::Declare: return "declare";
    case DeclKind::Structure: return "structure";
    case DeclKind::Field: return "field";
    case DeclKind::Constant: return "constant";
    case DeclKind::Enumeration: return "enumeration";
    case DeclKind::Macro: return "macro";
    case DeclKind::Prototype: return "prototype";
    case DeclKind::Interface: return "interface";
    case DeclKind::Method: return "method";
    case DeclKind::Module: return "module";
    case DeclKind::Variable: return "variable";
    case DeclKind::Label: return "label";
  }
  return "?";
}

// Each storage word carries its leading space, so Storage::None adds nothing and a line reads
// "variable parameter", not "variable  parameter".
const char* StorageName(Storage storage) {
  switch (storage) {
    case Storage::None: return "";
    case Storage::Global: return " global";
    case Storage::Protected: return " protected";
    case Storage::Shared: return " shared";
    case Storage::Static: return " static";
    case Storage::Threaded: return " threaded";
    case Storage::Define: return " define";
    case Storage::Parameter: return " parameter";
    case Storage::Implicit: return " implicit";
  }
  return "?";
}

// Like StorageName: the leading space is part of each word, and Container::None adds nothing.
const char* ContainerName(Container container) {
  switch (container) {
    case Container::None: return "";
    case Container::List: return " list";
    case Container::Map: return " map";
    case Container::Array: return " array";
  }
  return "?";
}

// One line per declaration: "line:start-end kind[ storage][ container] name
// [module/procedure/owner] .type (parameters) | text".
std::string Describe(const FileDeclarations& file) {
  std::string out;
  for (const DeclaredName& d : file.names) {
    // The space before the name comes from the pointer test: " *" for a pointer, a single space
    // otherwise, so "*p" and "a$" both follow one space.
    out += std::to_string(d.line) + ":" + std::to_string(d.start) + "-" + std::to_string(d.end) +
           " " + KindName(d.kind) + StorageName(d.storage) + ContainerName(d.container) +
           (d.pointer ? " *" : " ") + ToUtf8(d.name);
    // The brackets appear when any of module, procedure or owner is set, with empty slots left
    // empty: "[/Join/]" is a procedure alone, "[//Point3]" an owner alone.
    if (!d.module.empty() || !d.procedure.empty() || !d.owner.empty())
      out += " [" + ToUtf8(d.module) + "/" + ToUtf8(d.procedure) + "/" + ToUtf8(d.owner) + "]";
    if (!d.type.empty()) out += " ." + ToUtf8(d.type);
    if (!d.parameters.empty()) out += " " + ToUtf8(d.parameters);
    // endLine stays -1 for anything that is not a block, so " ...N" marks only procedures,
    // structures, modules and the like.
    if (d.endLine >= 0) out += " ..." + std::to_string(d.endLine);
    out += " | " + ToUtf8(d.text) + "\n";
  }
  return out;
}

// Every line, the last included, ends in CRLF, so the index always sees Windows line ends and a
// trailing line break.
std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

class DeclarationIndexTest : public ::testing::Test {
 protected:
  // Every call indexes under the same path, so each case's bytes replace the previous case's
  // entry; "unread" is written only when UpdateText gives null.
  std::string Index(const std::vector<std::string>& lines) {
    const FileDeclarations* file = index.UpdateText(u"/p/a.pb", Join(lines));
    return file ? Describe(*file) : "unread";
  }
  FakePlatform platform;
  DeclarationIndex index{platform};
};

TEST_F(DeclarationIndexTest, EveryKindOfDeclaration) {
  const struct {
    const char* what;
    std::vector<std::string> lines;
    const char* declarations;
  } cases[] = {
      {"a procedure with its parameters, and its Declare",
       {"Declare.s Join(a$, b$ = \"\")", "Procedure.s Join(a$, b$ = \"\") ; glue",
        "  ProcedureReturn a$ + b$", "EndProcedure"},
       "0:10-14 declare Join .s (a$, b$ = \"\") | Declare.s Join(a$, b$ = \"\")\n"
       "1:12-16 procedure Join .s (a$, b$ = \"\") ...3 | Procedure.s Join(a$, b$ = \"\")\n"
       "1:17-19 variable parameter a$ [/Join/] | a$\n"
       "1:21-23 variable parameter b$ [/Join/] | b$\n"},
      {"pointer, list and map parameters with their types",
       {"ProcedureC Walk(*p.Point, List items.s(), Map m.Point(), Array a.l(1))", "EndProcedure"},
       "0:11-15 procedure Walk (*p.Point, List items.s(), Map m.Point(), Array a.l(1)) ...1 | "
       "ProcedureC Walk(*p.Point, List items.s(), Map m.Point(), Array a.l(1))\n"
       "0:17-18 variable parameter *p [/Walk/] .Point | *p.Point\n"
       "0:31-36 variable parameter list items [/Walk/] .s | List items.s()\n"
       "0:46-47 variable parameter map m [/Walk/] .Point | Map m.Point()\n"
       "0:63-64 variable parameter array a [/Walk/] .l | Array a.l(1)\n"},
      {"a structure with Extends, a union, static arrays and containers",
       {"Structure Point3 Extends Point", "  z.d", "  StructureUnion", "    a.l[4]",
        "    b.b", "  EndStructureUnion", "  List kids.Point3()", "  *next.Point3",
        "EndStructure"},
       "0:10-16 structure Point3 .Point ...8 | Structure Point3 Extends Point\n"
       "1:2-3 field z [//Point3] .d | z.d\n"
       "3:4-5 field array a [//Point3] .l | a.l[4]\n"
       "4:4-5 field b [//Point3] .b | b.b\n"
       "6:7-11 field list kids [//Point3] .Point3 | List kids.Point3()\n"
       "7:3-7 field *next [//Point3] .Point3 | *next.Point3\n"},
      {"constants and enumerations, named and not",
       {"#Max = 10", "Enumeration Colour 1", "  #Red", "  #Green = 5", "EndEnumeration",
        "Enumeration", "  #A : #B", "EndEnumeration"},
       "0:1-4 constant Max | #Max = 10\n"
       "1:12-18 enumeration Colour ...4 | Enumeration Colour 1\n"
       "2:3-6 constant Red [//Colour] | #Red\n"
       "3:3-8 constant Green [//Colour] | #Green = 5\n"
       "6:3-4 constant A | #A\n"
       "6:8-9 constant B | #B\n"},
      {"macros keep their bodies to themselves; prototypes and interfaces",
       {"Macro Twice(x)", "  y = x * 2", "EndMacro", "Prototype.l Callback(v.l)",
        "Interface Shape Extends Base", "  Area.d(scale.d)", "  Name.s()", "EndInterface"},
       "0:6-11 macro Twice (x) ...2 | Macro Twice(x)\n"
       "3:12-20 prototype Callback .l (v.l) | Prototype.l Callback(v.l)\n"
       "4:10-15 interface Shape .Base ...7 | Interface Shape Extends Base\n"
       "5:2-6 method Area [//Shape] .d (scale.d) | Area.d(scale.d)\n"
       "6:2-6 method Name [//Shape] .s () | Name.s()\n"},
      {"modules and their items",
       {"DeclareModule Geo", "  Declare.d Len(x.d)", "  #Unit = 1", "EndDeclareModule",
        "Module Geo", "  Procedure.d Len(x.d)", "  EndProcedure", "EndModule", "UseModule Geo"},
       "0:14-17 module Geo ...3 | DeclareModule Geo\n"
       "1:12-15 declare Len [Geo//] .d (x.d) | Declare.d Len(x.d)\n"
       "2:3-7 constant Unit [Geo//] | #Unit = 1\n"
       "4:7-10 module Geo ...7 | Module Geo\n"
       "5:14-17 procedure Len [Geo//] .d (x.d) ...6 | Procedure.d Len(x.d)\n"
       "5:18-19 variable parameter x [Geo/Len/] .d | x.d\n"},
      {"variables of every storage, and first assignments only once",
       {"Global NewList items.s(), count = 0", "Define.l a, b.s", "Threaded t", "x = 1",
        "x = 2", "Dim grid.l(3, 3)", "Procedure P()", "  Protected x, *p.Point", "  Static s",
        "  Shared count", "  count = 3", "  y.Point", "  For i = 0 To 3 : Next", "EndProcedure"},
       "0:15-20 variable global list items .s | Global NewList items.s()\n"
       "0:26-31 variable global count | Global count = 0\n"
       "1:9-10 variable define a .l | Define.l a\n"
       "1:12-13 variable define b .s | Define.l b.s\n"
       "2:9-10 variable threaded t | Threaded t\n"
       "3:0-1 variable implicit x | x = 1\n"
       "5:4-8 variable implicit array grid .l | Dim grid.l(3, 3)\n"
       "6:10-11 procedure P () ...13 | Procedure P()\n"
       "7:12-13 variable protected x [/P/] | Protected x\n"
       "7:16-17 variable protected *p [/P/] .Point | Protected *p.Point\n"
       "8:9-10 variable static s [/P/] | Static s\n"
       "9:9-14 variable shared count [/P/] | Shared count\n"
       "11:2-3 variable implicit y [/P/] .Point | y.Point\n"
       "12:6-7 variable implicit i [/P/] | For i = 0 To 3\n"},
      {"labels, but not module paths or statement separators",
       {"Start:", "  Goto Start", "a = Geo::x : b = 2", "If a : EndIf"},
       "0:0-5 label Start | Start\n"
       "2:0-1 variable implicit a | a = Geo::x\n"
       "2:13-14 variable implicit b | b = 2\n"},
      {"a statement continued on the next line",
       {"Procedure Long(a,  _", "               b)", "EndProcedure"},
       "0:10-14 procedure Long (a, b) ...2 | Procedure Long(a, b)\n"
       "0:15-16 variable parameter a [/Long/] | a\n"
       "1:15-16 variable parameter b [/Long/] | b\n"},
      {"a class's attributes are the class model's; its methods' variables are indexed",
       {"Class Shape", "  name$ = \"shape\"", "  Public Method.d Area(scale.d)", "    Protected r.d",
        "  EndMethod", "EndClass", "after = 1"},
       "2:23-28 variable parameter scale [/Shape.Area/] .d | scale.d\n"
       "3:14-15 variable protected r [/Shape.Area/] .d | Protected r.d\n"
       "6:0-5 variable implicit after | after = 1\n"},
      {"words in strings and comments declare nothing",
       {"s$ = \"Procedure X()\" ; Global g", "; #Hidden = 1"},
       "0:0-2 variable implicit s$ | s$ = \"Procedure X()\"\n"},
  };
  // The case's description is streamed into the failure message, so a mismatch names the case it
  // came from.
  for (const auto& c : cases) EXPECT_EQ(Index(c.lines), c.declarations) << c.what;
}

// Only checks that malformed input does not crash or hang; what the index makes of these lines is
// not looked at.
TEST_F(DeclarationIndexTest, GarbageGivesNoCrash) {
  const std::vector<std::string> garbage[] = {
      {"Procedure", "Procedure.", "Procedure.s (", "Structure", "  .", "EndStructure"},
      {"Global", "Global ,,,", "Define.", "#", "# = 1", "Enumeration", "EndEnumeration", ":::"},
      {"EndProcedure", "EndModule", "EndMacro", "Macro", "Interface", "  (", "EndInterface"},
      {"Procedure P(((", "  a = [", "_", "_", "Dim", "NewList", "For", "Prototype.x"},
      {"\x01\x02\xff\xfe", "\"unclosed", "a\\b\\c = 1", "*", "*p.", "x.Geo::"},
  };
  // The results are dropped; each set replaces the previous one under the same path.
  for (const auto& lines : garbage) Index(lines);
}

// Three files are indexed, one per UpdateText call, and each later step checks both the indexing
// count and which files are said to hold "draw".
TEST_F(DeclarationIndexTest, FilesAreIndexedAgainOnlyWhenTheirBytesChange) {
  index.UpdateText(u"/p/a.pb", Join({"Procedure Draw()", "EndProcedure", "Draw()"}));
  index.UpdateText(u"/p/b.pbi", Join({"Global drawn", "Draw() : Draw()"}));
  index.UpdateText(u"/p/c.pbi", Join({"x = 1"}));
  auto paths = [&](StrView word) {
    std::string out;
    for (const FileDeclarations* file : index.FilesWithWord(word)) out += ToUtf8(file->path) + " ";
    return out;
  };
  // Word lookup ignores letter case: "DRAW" finds both files holding "Draw", and b.pbi is listed
  // though it declares nothing of that name.
  EXPECT_EQ(paths(u"DRAW"), "/p/a.pb /p/b.pbi ");
  EXPECT_EQ(paths(u"nowhere"), "");
  EXPECT_EQ(index.LinesWithWord(*index.Find(u"/p/a.pb"), u"draw"), (std::vector<int64_t>{0, 2}));
  // One indexing per file so far.
  EXPECT_EQ(index.indexings(), 3u);

  // The same bytes: nothing is read again.
  index.UpdateText(u"/p/b.pbi", Join({"Global drawn", "Draw() : Draw()"}));
  // Identical bytes leave the entry as it was, so the count stays at 3.
  EXPECT_EQ(index.indexings(), 3u);
  // Changed bytes: the file's words are replaced.
  index.UpdateText(u"/p/b.pbi", Join({"Global drawn"}));
  // Different bytes index the file again, so the count goes up by one.
  EXPECT_EQ(index.indexings(), 4u);
  // b.pbi no longer holds the word, so its old link from "draw" is gone.
  EXPECT_EQ(paths(u"draw"), "/p/a.pb ");
  index.UpdateText(u"/p/c.pbi", Join({"Draw()"}));
  // c.pbi's new bytes link it to "draw".
  EXPECT_EQ(paths(u"draw"), "/p/a.pb /p/c.pbi ");
  index.Forget(u"/p/a.pb");
  // Forgetting a.pb removes its links from the word map.
  EXPECT_EQ(paths(u"draw"), "/p/c.pbi ");
  // A forgotten path is no longer found.
  EXPECT_EQ(index.Find(u"/p/a.pb"), nullptr);
  // A forgotten file comes back under its path.
  index.UpdateText(u"/p/a.pb", Join({"Draw()"}));
  // a.pb is listed before c.pbi again, so the re-added file keeps its earlier place in the order.
  EXPECT_EQ(paths(u"draw"), "/p/a.pb /p/c.pbi ");
  int named = 0;
  index.UpdateText(u"/p/d.pb", Join({"Declare draw()"}));
  // Only d.pb's Declare is a declaration named draw, matched without letter case; the bare calls
  // "Draw()" in a.pb and c.pbi declare nothing.
  index.ForEachNamed(u"Draw", [&](const FileDeclarations&, const DeclaredName&) { ++named; });
  EXPECT_EQ(named, 1);
}

}  // namespace
}  // namespace qblx
