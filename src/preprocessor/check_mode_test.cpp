/*
 * These tests drive RunCheck the way the command line does. Each writes its sources into a
 * temporary folder, runs the check on a fake platform and compares the whole output text, exit
 * code included where it matters. Table-driven tests keep one Case per program and name any
 * failure by the case's name. CheckProgram places a case after the shared 22 class lines, and
 * Located expands short "LINE:COLUMN: text" expectations into full output lines for that file. The
 * two corpus tests skip when their folders are absent, and they require a minimum number of files
 * so that an empty folder cannot pass.
 */
#include "preprocessor/check_mode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/lsp_client.h"
#include "support/test_util.h"

namespace qblx {
namespace {

// The exit code and the text of one RunCheck call. The text starts empty because RunCheck only
// appends to it.
struct CheckRun {
  int code;
  std::string out;
};

// RunCheck expects args[0] to be "--check" and args[1] to be the file, so the pair is built here
// in that order.
CheckRun Check(Platform& platform, const Str& file) {
  CheckRun run{0, {}};
  run.code = RunCheck(platform, {u"--check", file}, run.out);
  return run;
}

// Every message must point at the file and place where its word stands, in order. The run must
// leave no box shown and no new file in the folder.
TEST(CheckMode, EachMessageOnItsFileAndLineAndNothingWritten) {
  TempFolder folder;
  std::filesystem::create_directories(folder.path() / "lib");
  std::vector<std::string> main = MainLines();
  main[8] = "*p.Point = NewObject.Poynt()";
  main.push_back("*q = NewObject.Shape()");
  std::vector<std::string> shapes = ShapesLines();
  shapes[13] = "  Public Width.d";  // declared twice in Circle with the inherited one
  shapes[18] = "    Parent\\Redraw(1, 2)";
  folder.Write("Main.pb", Joined(main));
  folder.Write("lib/Shapes.pbi", Joined(shapes));
  folder.Write("lib/Extra.pbi", Joined(ExtraLines()));
  FakePlatform platform;

  const CheckRun run = Check(platform, folder.File("Main.pb"));
  const std::string top = ToUtf8(folder.File("Main.pb"));
  // The include file is expected under the name FullPathName gives it, not as folder.File spells
  // "lib/Shapes.pbi". The top file is expected as passed.
  const std::string lib = ToUtf8(platform.FullPathName(folder.File("lib/Shapes.pbi")));
  // Ordered by file and line; a suggestion for a message of the translation
  // follows it as a note.
  EXPECT_EQ(run.out,
            top + ":8:8: error: Unknown member \"Radius\" in class \"Circle\"\n" +
            top + ":9:12: error: Class not found: Poynt\n" +
            top + ":9:12: note: did you mean \"Point\"?\n" +
            top + ":10:6: error: You can't instantiate the class \"Shape\" without overwritting the "
                  "containing abstract methods!\n" +
            // At the second declaration, not at the EndClass.
            lib + ":14:10: error: Object \"Width.d\" exsists twice in class \"Circle\"!\n" +
            lib + ":19:5: error: Parent method \"Redraw(1, 2)\" does Not exist in class \"Circle\"!\n" +
            lib + ":19:5: note: did you mean \"Draw\"?\n");
  // Exit code 1 means at least one message was printed.
  EXPECT_EQ(run.code, 1);
  // The messages went only into the text. Nothing reached the platform's message boxes.
  EXPECT_TRUE(platform.boxes.empty());
  // Only the three files written above may exist after the run. Any write made by the translation
  // stayed in the overlay.
  size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
    files += entry.is_regular_file();
  EXPECT_EQ(files, 3u);
}

// Covers four runs: a missing include file, the same source once it is complete, a source file
// that does not exist, and a command line without a file.
TEST(CheckMode, CleanSourceMissingIncludeAndMissingFile) {
  TempFolder folder;
  std::filesystem::create_directories(folder.path() / "lib");
  std::vector<std::string> main = MainLines();
  main[0] += " ; Extra.pbi holds the points";  // names the file in a comment
  folder.Write("Main.pb", Joined(main));
  folder.Write("lib/Shapes.pbi", Joined(ShapesLines()));
  FakePlatform platform;
  // Extra.pbi is missing: its message stands on the statement naming it.
  const CheckRun missing = Check(platform, folder.File("Main.pb"));
  EXPECT_EQ(missing.out, ToUtf8(folder.File("Main.pb")) + ":4:1: error: Couldn't read source file! (" +
                             ToUtf8(platform.FullPathName(folder.File("lib/Extra.pbi"))) + ")\n");
  EXPECT_EQ(missing.code, 1);

  // The same FakePlatform serves the second run. RunCheck builds a new overlay each time, so the
  // run reads the now-present file and reports nothing.
  folder.Write("lib/Extra.pbi", Joined(ExtraLines()));
  const CheckRun clean = Check(platform, folder.File("Main.pb"));
  EXPECT_EQ(clean.out, "");
  EXPECT_EQ(clean.code, 0);

  // A source that does not exist still yields a message and exit code 1. Code 2 is kept for a
  // command line that names no file, as the next call shows.
  EXPECT_EQ(Check(platform, folder.File("None.pb")).code, 1);
  std::string usage;
  EXPECT_EQ(RunCheck(platform, {u"--check"}, usage), 2);
}

// The class checks end to end: small programs checked as `quorbelix --check`
// checks them, with the expected messages (file, line, column, text), one
// program per check and one per case that must stay silent.
// Lines 1 to 22 of every program.
const std::vector<std::string> kClasses = {
    "Class Shape",                            // 1
    "  Private secret.i",                     // 2
    "  Protect count.i",                      // 3
    "  Public name.s",                        // 4
    "  Public Method Describe()",             // 5
    "  EndMethod",                            // 6
    "  Public Method Move(x.i, y.i = 0)",     // 7
    "  EndMethod",                            // 8
    "  Private Method Tidy()",                // 9
    "  EndMethod",                            // 10
    "EndClass",                               // 11
    "Class Circle Extends Shape",             // 12
    "  Private radius.d",                     // 13
    "  Public *next.Circle",                  // 14
    "  Public Method Grow(f.d)",              // 15
    "    This\\radius = f",                   // 16
    "    This\\count + 1",                    // 17
    "  EndMethod",                            // 18
    "  Public Method Init(r.d, s.s = \"a,b\")",  // 19
    "  EndMethod",                            // 20
    "EndClass",                               // 21
    "*c.Circle = NewObject.Circle(1)",        // 22
};

struct Case {
  const char* name;
  std::vector<std::string> lines;  // from line 23 on
  std::string expected;            // "LINE:COLUMN: text" lines, "" for silence
};

// Writes the 22 class lines followed by the case's lines as Main.pb in a new folder and checks it
// with a fresh FakePlatform. It returns the output and sets top to the file's UTF-8 path for
// Located.
std::string CheckProgram(const std::vector<std::string>& lines, std::string& top) {
  TempFolder folder;
  std::vector<std::string> all = kClasses;
  all.insert(all.end(), lines.begin(), lines.end());
  std::string text;
  // Every line, the last included, ends in CRLF, so each case is read with Windows line ends.
  for (const std::string& line : all) text += line + "\r\n";
  folder.Write("Main.pb", text);
  FakePlatform platform;
  std::string out;
  top = ToUtf8(folder.File("Main.pb"));
  // The exit code is ignored here. Each case is judged on its text alone, an empty text meaning
  // silence.
  RunCheck(platform, {u"--check", folder.File("Main.pb")}, out);
  return out;
}

// "LINE:COLUMN: text" lines (or "LINE:COLUMN: note: text") as --check
// prints them for `top`.
std::string Located(const std::string& top, const std::string& expected) {
  // Walks the expectation one line at a time. The last line needs no trailing newline because a
  // missing '\n' ends it at the string's end. An empty expectation gives an empty result, which
  // matches a silent run.
  std::string out;
  size_t start = 0;
  while (start < expected.size()) {
    size_t end = expected.find('\n', start);
    if (end == std::string::npos) end = expected.size();
    const std::string line = expected.substr(start, end - start);
    // The second colon separates "LINE:COLUMN" from the text. For "23:4: Unknown member" it falls
    // at index 4, so rest is " Unknown member" with its leading blank.
    const size_t second = line.find(':', line.find(':') + 1);
    const std::string rest = line.substr(second + 1);
    // "23:4: Unknown member" becomes top + ":23:4: error: Unknown member\n". A rest of " note: did
    // you mean" keeps its own word and becomes top + ":23:4: note: did you mean\n".
    out += top + ":" + line.substr(0, second) +
           (rest.starts_with(" note:") ? ":" + rest : ": error:" + rest) + "\n";
    start = end + 1;
  }
  return out;
}

TEST(ClassChecks, EachCheckOnItsPlaceAndEachSilentCaseSilent) {
  // Columns count characters from the member's first letter, so "*c\Grwo(2)" reports at 23:4 after
  // the three characters "*c\". In the UTF-8 case the three two-byte letters count once each, so
  // Volume lands at column 18 rather than 21. Suggestions of the class checks sit in brackets
  // inside the message. Those for the translation's own messages, such as "Class not found",
  // follow as a separate note line. Each silent case expects "".
  const std::vector<Case> cases = {
      {"unknown member behind *obj, with the nearest name",
       {"*c\\Grwo(2)"}, "23:4: Unknown member \"Grwo\" in class \"Circle\" (did you mean \"Grow\"?)"},
      {"unknown member with nothing close", {"x = *c\\Volume"},
       "23:8: Unknown member \"Volume\" in class \"Circle\""},
      {"unknown member behind This, through inheritance",
       {"Class Ring Extends Circle", "  Public Method Spin()", "    This\\Describe()",
        "    This\\Dscribe()", "  EndMethod", "EndClass"},
       "26:10: Unknown member \"Dscribe\" in class \"Ring\" (did you mean \"Describe\"?)"},
      {"unknown member behind \\ in With", {"With *c", "  \\Grow(1)", "  \\Shrink(1)", "EndWith"},
       "25:4: Unknown member \"Shrink\" in class \"Circle\""},
      {"member uses in brackets inside With, past operators and commas",
       {"With *c", "  x = Abs(\\Grow(1) + \\Grwo(2))", "  Debug Str(1), Str(\\nmae)", "EndWith"},
       "24:23: Unknown member \"Grwo\" in class \"Circle\" (did you mean \"Grow\"?)\n"
       "25:22: Unknown member \"nmae\" in class \"Circle\" (did you mean \"name\"?)"},
      {"unknown member through a typed attribute chain", {"*c\\next\\next\\Grow(1) : *c\\next\\nme = \"\""},
       "23:32: Unknown member \"nme\" in class \"Circle\" (did you mean \"name\"?)"},
      {"private member used from a subclass method",
       {"Class Ring Extends Circle", "  Public Method Spin()", "    This\\secret = 1",
        "  EndMethod", "EndClass"},
       "25:10: Private member \"secret\" of class \"Shape\" used outside the class"},
      {"private method called from outside", {"*c\\Tidy()"},
       "23:4: Private member \"Tidy\" of class \"Shape\" used outside the class"},
      {"protected member set from outside", {"*c\\count = 5"},
       "23:4: Protected member \"count\" of class \"Shape\" used outside the class and its "
       "subclasses"},
      {"too few arguments", {"*c\\Grow()"},
       "23:4: Method \"Grow\" of class \"Circle\" takes 1 argument, not 0"},
      {"too many arguments, strings and nested calls counted once",
       {"*c\\Move(1, \"a,b\", Max(1, 2))", "*c\\Move(1)", "*c\\Move(1, 2)"},
       "23:4: Method \"Move\" of class \"Shape\" takes 1 to 2 arguments, not 3"},
      {"NewObject against Init", {"*d.Circle = NewObject.Circle()", "*e.Circle = NewObject.Circle(1, \"x\")"},
       "23:23: Init of class \"Circle\" takes 1 to 2 arguments, not 0"},
      {"NewObject of a class without Init", {"*s.Shape = NewObject.Shape(1)", "*t.Shape = NewObject.Shape()"},
       "23:22: Class \"Shape\" has no Init method and takes no arguments, not 1"},
      {"Parent call with too many arguments",
       {"Class Ring Extends Circle", "  Public Method Grow(f.d)", "    Parent\\Grow(f, 2)",
        "  EndMethod", "EndClass"},
       "25:12: Method \"Grow\" of class \"Circle\" takes 1 argument, not 2"},
      {"a method declared again below as private, and a private one as public",
       {"Class Ring Extends Circle", "  Private Method Grow(f.d)", "  EndMethod",
        "  Public Method Tidy()", "  EndMethod", "EndClass"},
       "24:18: Object \"Grow\" exsists twice in class \"Ring\"!\n"
       "26:17: Object \"Tidy\" exsists twice in class \"Ring\"!"},
      {"a parent that is no class, at its Extends",
       {"Class Ring Extends Circl", "EndClass"},
       "23:20: Class not found: Circl\n23:20: note: did you mean \"Circle\"?"},
      {"a pointer typed with a misspelt class",
       {"Define *d.Circel", "Structure Circles : x.i : EndStructure", "Define *e.Circles"},
       "23:11: Class not found: Circel\n23:11: note: did you mean \"Circle\"?"},
      {"a prototype called with the wrong number of arguments",
       {"Class Timer", "  Public Prototype.i Tick(n.i)", "EndClass", "*t.Timer = NewObject.Timer()",
        "*t\\Tick(1, 2) : *t\\Tick(3)"},
       "27:4: Prototype \"Tick\" of class \"Timer\" takes 1 argument, not 2"},
      {"the toolset's words outside a method",
       {"Procedure P()", "  MethodReturn 1", "  This\\count = 1", "EndProcedure",
        "n.i = 1 : n = FreeObject"},
       "24:3: \"MethodReturn\" outside a method (a procedure returns with ProcedureReturn)\n"
       "25:3: \"This\" outside a method: only a method has an object at hand\n"
       "27:11: FreeObject on \"n\", which is no object pointer (write *n)"},
      {"an Init and a method per compiler branch, each with its own parameters",
       {"Class Buf", "  CompilerIf #PB_Compiler_OS = #PB_OS_Windows", "    Public Method Init(n.i)",
        "    EndMethod", "    Public Method Fill(a, b)", "    EndMethod", "  CompilerElse",
        "    Public Method Init()", "    EndMethod", "    Public Method Fill(a)", "    EndMethod",
        "  CompilerEndIf", "EndClass", "*b.Buf = NewObject.Buf(1) : *b\\Fill(1, 2)"}, ""},
      {"This in a macro, FreeObject on object pointers",
       {"Macro Bump : This\\count + 1 : EndMacro", "*d.Circle = NewObject.Circle(2) : *d = FreeObject",
        "*c = FreeObject"}, ""},
      // Silent: the type is not known to be a class, or the text is no code.
      {"untyped pointer", {"*p\\Grwo = 1", "*q = *c : *q\\Grwo()"}, ""},
      {"plain structure", {"Structure Point : x.i : EndStructure", "*p.Point = 0 : *p\\z = 1",
                           "Define pt.Point : pt\\z = 2", "With pt", "  \\z = 3", "EndWith"}, ""},
      {"interface", {"Interface Shape2 : Draw() : EndInterface", "*i.Shape2 = 0 : *i\\Paint()"}, ""},
      {"macro", {"Macro Twice(o) : o\\Grwo() : *c\\Grwo() : EndMacro", "Macro M2", "  *c\\Nope()",
                 "EndMacro"}, ""},
      {"strings and comments", {"Debug \"*c\\Grwo()\" ; *c\\Grwo()", "s$ = \"\\count\""}, ""},
      {"With on a structure inside a method",
       {"Class Box", "  Public Method Fill(*p.Point)", "    With *p", "      \\z = 1",
        "    EndWith", "  EndMethod", "EndClass"}, ""},
      {"hidden members inside their own class and subclasses",
       {"Class Ring Extends Circle", "  Public Method Spin()", "    This\\count = 2",
        "    With This", "      \\count + 1", "    EndWith", "  EndMethod", "EndClass"}, ""},
      {"abstract class: the translation's own message only",
       {"Class Abs", "  Public Abstract Paint()", "EndClass", "*a.Abs = NewObject.Abs(1, 2)"},
       "26:10: You can't instantiate the class \"Abs\" without overwritting the containing "
       "abstract methods!"},
      {"member named with a $, or with its hidden prefix",
       {"*c\\name$ = \"x\" : *c\\name = \"y\"", "*c\\Protect_count = 1"}, ""},
      {"a structure pointer of the same name as an object variable",
       {"Structure Point : x.i : EndStructure", "Procedure P()", "  Protected *c.Point = 0",
        "  *c\\x = 1", "EndProcedure", "Procedure Q(*c.Point)", "  *c\\x = 2", "EndProcedure"},
       ""},
      {"variable of another procedure",
       {"Procedure A()", "  Protected *k.Circle", "EndProcedure", "Procedure B()",
        "  *k\\Grwo()", "EndProcedure"}, ""},
      {"With members inside a function's brackets",
       {"With *c", "  Debug Str(\\Volume) + Str(\\Grow())", "EndWith"},
       "24:14: Unknown member \"Volume\" in class \"Circle\"\n"
       "24:29: Method \"Grow\" of class \"Circle\" takes 1 argument, not 0"},
      {"a getter named like a string attribute",
       {"Class Person", "  Protect name$", "  Public Method.s Name()",
        "    MethodReturn This\\name$", "  EndMethod", "EndClass",
        "*p.Person = NewObject.Person()", "Debug *p\\Name() + *p\\name()"}, ""},
      {"hidden member through another object inside the class",
       {"Class Ring Extends Circle", "  Public Method Spin(*other.Ring)", "    *other\\count = 1",
        "    This\\count = 2", "    With This : \\count = 3 : EndWith", "  EndMethod", "EndClass"},
       "25:12: Protected member \"count\" of class \"Shape\" used through another object than "
       "This; only This\\count reaches it"},
      {"suggestions only among the members reachable there",
       {"*c\\cont = 1", "Class Ring Extends Circle", "  Public Method Spin()", "    This\\cont = 1",
        "  EndMethod", "EndClass"},
       "23:4: Unknown member \"cont\" in class \"Circle\"\n"
       "26:10: Unknown member \"cont\" in class \"Ring\" (did you mean \"count\"?)"},
      {"members through structure fields, list elements and Shared",
       {"Structure Hold : *ring.Circle : n.i : EndStructure", "NewList hs.Hold()",
        "hs()\\ring\\Grwo(1) : hs()\\n = 1", "Procedure P()", "  Shared hs()",
        "  hs()\\ring\\Move(1, 2, 3)", "EndProcedure"},
       "25:11: Unknown member \"Grwo\" in class \"Circle\" (did you mean \"Grow\"?)\n"
       "28:13: Method \"Move\" of class \"Shape\" takes 1 to 2 arguments, not 3"},
      {"a call continued after a trailing comma", {"*c\\Move(1,", "         2, 3)"},
       "23:4: Method \"Move\" of class \"Shape\" takes 1 to 2 arguments, not 3"},
      {"a member on a continuation line", {"x = 1 + _", "    *c\\Volume"},
       "24:8: Unknown member \"Volume\" in class \"Circle\""},
      {"columns in characters in a UTF-8 source", {"Debug \"\xC3\xA4\xC3\xB6\xC3\xBC\" : *c\\Volume"},
       "23:18: Unknown member \"Volume\" in class \"Circle\""},
      {"only optional parameters",
       {"Class T", "  Public Method Go(a.i = 1)", "  EndMethod", "EndClass", "*t.T = NewObject.T()",
        "*t\\Go(1, 2)"},
       "28:4: Method \"Go\" of class \"T\" takes at most 1 argument, not 2"},
      {"class not found, the nearest class beside the message", {"*x.Circle = NewObject.Cirlce()"},
       "23:13: Class not found: Cirlce\n23:13: note: did you mean \"Circle\"?"},
      {"misspelt Parent method",
       {"Class Ring Extends Circle", "  Public Method Grow(f.d)", "    Parent\\Grwo(f)",
        "  EndMethod", "EndClass"},
       "25:5: Parent method \"Grwo(f)\" does Not exist in class \"Ring\"!\n"
       "25:5: note: did you mean \"Grow\"?"},
      {"a member declared twice, at the second declaration",
       {"Class D", "  Public v.i", "  Public v.i", "EndClass"},
       "25:10: Object \"v.i\" exsists twice in class \"D\"!"},
      {"an inherited member declared again with another visibility",
       {"Class Ring Extends Circle", "  Public count.i", "EndClass"},
       "24:10: Object \"count.i\" exsists twice in class \"Ring\"!"},
      // Classes of modules: each found by its module, or through UseModule;
      // two modules' classes of one name kept apart.
      {"classes of two modules with one name",
       {"DeclareModule A", "  Class Item", "    Public Declare Name()", "    Private Declare Tidy()",
        "  EndClass", "EndDeclareModule", "Module A", "  Class Item", "    Method Name()",
        "      This\\Tidy()", "    EndMethod", "    Method Tidy()", "    EndMethod", "  EndClass",
        "EndModule", "DeclareModule B", "  Class Item", "    Public Declare Size(n.i)",
        "  EndClass", "EndDeclareModule", "Module B", "  Class Item", "    Method Size(n.i)",
        "    EndMethod", "  EndClass", "EndModule", "*a.A::Item = NewObject.A::Item()",
        "Define *b.B::Item = NewObject.B::Item()", "*a\\Name() : *a\\Size(1)", "*a\\Tidy()",
        "*b\\Size()", "UseModule B", "*d.Item = NewObject.Item()", "*d\\Name()"},
       "51:16: Unknown member \"Size\" in class \"A::Item\"\n"
       "52:4: Private member \"Tidy\" of class \"Item\" used outside the class\n"
       "53:4: Method \"Size\" of class \"Item\" takes 1 argument, not 0\n"
       "56:4: Unknown member \"Name\" in class \"B::Item\""},
      {"a method body inside DeclareModule, at its Class line",
       {"DeclareModule G", "  Class P", "    Public Method Go()", "    EndMethod", "  EndClass",
        "EndDeclareModule", "Module G : EndModule"},
       "24:1: A class inside DeclareModule declares its methods without body (Declare Name()); "
       "write the bodies in Class P ... EndClass inside Module G ... EndModule"},
  };
  // Each case gets its own folder and platform through CheckProgram, so no case sees another's
  // files. The case name is attached to a failure.
  for (const Case& c : cases) {
    std::string top;
    const std::string out = CheckProgram(c.lines, top);
    EXPECT_EQ(out, Located(top, c.expected)) << c.name;
  }
}

// Blocks: each program alone, with the expected messages ("LINE:COLUMN:
// text"); the translation's own messages stay what they were.
TEST(BlockChecks, EachBrokenBlockAtItsOpeningWordAndSoundCodeSilent) {
  const std::vector<Case> cases = {
      {"a method without EndMethod",
       {"Class A", "  Public Method X()", "    Debug 1", "  Public Method Y()", "  EndMethod",
        "EndClass"},
       "2:10: Block \"Method\" is not closed (missing \"EndMethod\")"},
      {"a class without EndClass",
       {"Class A", "  Public x.i", "Class B", "EndClass", "*b.B = NewObject.B()"},
       "1:1: Block \"Class\" is not closed (missing \"EndClass\")"},
      {"a section without its end, closed by EndClass",
       {"Class A", "  BeginPublic", "    x.i", "EndClass"},
       "2:3: Block \"BeginPublic\" is not closed (missing \"EndPublic\")"},
      {"closing words without an open block",
       {"Procedure P()", "  EndIf", "EndProcedure", "x = 1 : Wend"},
       "2:3: \"EndIf\" closes no block (no open \"If\")\n"
       "4:9: \"Wend\" closes no block (no open \"While\")"},
      {"a loop left open inside a procedure",
       {"Procedure.s P(n)", "  For i = 1 To n", "    If i : Debug i : EndIf", "EndProcedure"},
       "2:3: Block \"For\" is not closed (missing \"Next\")"},
      {"blocks open at the end of the file",
       {"Repeat", "  Delay(1)", "CompilerIf #True", "DataSection"},
       "1:1: Block \"Repeat\" is not closed (missing \"Until\" or \"ForEver\")\n"
       "3:1: Block \"CompilerIf\" is not closed (missing \"CompilerEndIf\")\n"
       "4:1: Block \"DataSection\" is not closed (missing \"EndDataSection\")"},
      {"a stray Next and EndMethod", {"Next", "EndMethod : EndClass"},
       "1:1: \"Next\" closes no block (no open \"For\" or \"ForEach\")\n"
       "2:1: \"EndMethod\" closes no block (no open \"Method\")\n"
       "2:13: \"EndClass\" closes no block (no open \"Class\")"},
      // Silent.
      {"one procedure header per system",
       {"CompilerIf #PB_Compiler_OS = #PB_OS_Windows", "  ProcedureDLL.i Open(a.i)",
        "CompilerElse", "  ProcedureCDLL.i Open(a.i)", "CompilerEndIf", "  ProcedureReturn a",
        "EndProcedure"}, ""},
      {"one import per system",
       {"CompilerSelect #PB_Compiler_OS", "  CompilerCase #PB_OS_Windows",
        "    Import \"kernel32.lib\"", "  CompilerCase #PB_OS_Linux", "    ImportC \"-lc\"",
        "  CompilerDefault", "    Import \"\"", "CompilerEndSelect", "  getpid_()", "EndImport"},
       ""},
      {"macros holding half a block, and their uses",
       {"Macro ForAll(list) : ForEach list : EndMacro", "Macro Loop", "  Repeat", "EndMacro",
        "NewList a()", "ForAll(a())", "Next", "Loop : Until #True"}, ""},
      {"one-line blocks, labels, strings, comments and the toolset's words as names",
       {"If #True : Debug 1 : EndIf", "Start: While #False : Wend",
        "Debug \"If EndIf Next\" ; For EndClass", "Method = 1 : Debug Method",
        "Select 1 : Case 1 : Default : EndSelect", "Repeat : Until #True"}, ""},
      {"Runtime before a procedure and an enumeration",
       {"Runtime Procedure F()", "EndProcedure", "Runtime Enumeration : #A : EndEnumeration",
        "Runtime ProcedureC.i G() : EndProcedure", "Procedure$ Name(a$) : EndProcedure"}, ""},
      {"interface members, structure fields and variables named like block words",
       {"Interface IEnum", "  Next(a.l, b.l, c.l)", "  Select(a.l)", "  Repeat(a.l, b.l)",
        "  Import()", "  With.l(x.i)", "EndInterface",
        "Structure Request", "  method.s", "  module.i", "  Next.i", "  *For.Request",
        "  CompilerIf #PB_Compiler_OS = #PB_OS_Windows : Next.q : CompilerEndIf",
        "EndStructure",
        "Import \"user32.lib\" : Select(a.l) : EndImport",
        "Procedure P()", "  Protected module.Request", "  module.Request", "EndProcedure",
        "method.s = \"GET\" : Debug method", "Method = 1"}, ""},
      {"a class left open: nothing the translation says after it",
       {"Class Base", "  Public Method Go()", "  EndMethod", "", "Class Sub Extends Base",
        "  Public Method Go()", "    Parent\\Go()", "  EndMethod", "EndClass"},
       "1:1: Block \"Class\" is not closed (missing \"EndClass\")"},
      {"branches that agree, then a block left open",
       {"CompilerIf #PB_Compiler_OS = #PB_OS_Windows", "  x = 1", "CompilerElse", "  x = 2",
        "CompilerEndIf", "If x", "  Debug x"},
       "6:1: Block \"If\" is not closed (missing \"EndIf\")"},
      {"a macro that closes a loop opened outside it",
       {"Macro EndLoop : Next : EndMacro", "For i = 1 To 3", "  Debug i", "EndLoop"}, ""},
      {"a list left open before another block: the list is reported",
       {"Structure A", "  x.i", "Structure B", "  y.i", "EndStructure",
        "Interface I", "  Next()", "Procedure P()", "EndProcedure"},
       "1:1: Block \"Structure\" is not closed (missing \"EndStructure\")\n"
       "6:1: Block \"Interface\" is not closed (missing \"EndInterface\")"},
      {"structures, interfaces, enumerations, modules and With",
       {"Structure P : x.i : StructureUnion : a.b : c.w : EndStructureUnion : EndStructure",
        "Interface I : Go() : EndInterface", "EnumerationBinary : #A : EndEnumeration",
        "DeclareModule M : Declare F() : EndDeclareModule",
        "Module M : Procedure F() : EndProcedure : EndModule",
        "Define v.P : With v : \\x = 1 : EndWith", "M::F()"}, ""},
  };
  // Repeats CheckProgram's steps, including the CRLF line ends, but leaves out the shared class
  // lines.
  for (const Case& c : cases) {
    TempFolder folder;
    std::string text;
    for (const std::string& line : c.lines) text += line + "\r\n";
    folder.Write("Main.pb", text);
    FakePlatform platform;
    std::string out;
    // Only the printed text is compared, as with the class cases.
    RunCheck(platform, {u"--check", folder.File("Main.pb")}, out);
    EXPECT_EQ(out, Located(ToUtf8(folder.File("Main.pb")), c.expected)) << c.name;
  }
}

// Calls of built-in functions against the parameters the table gives them.
TEST(BuiltinCalls, EachWrongCountAtItsCallAndOwnNamesSilent) {
  const std::vector<Case> cases = {
      {"too few and too many, nested calls and strings counted once",
       {"a$ = Mid(\"abc\")", "b$ = Mid(\"a,b\", Len(\"x\"), 1, 2)",
        "c$ = Mid(\"abc\", 1) + Mid(\"abc\", 1, Asc(\"(\"))"},
       "23:6: Function \"Mid\" takes 2 or 3 arguments, not 1\n"
       "24:6: Function \"Mid\" takes 2 or 3 arguments, not 4"},
      {"no arguments, and any number after the required ones",
       {"t = ElapsedMilliseconds(1)", "r = CallFunctionFast()", "r = CallFunctionFast(0, 1, 2, 3, 4)"},
       "23:5: Function \"ElapsedMilliseconds\" takes no arguments, not 1\n"
       "24:5: Function \"CallFunctionFast\" takes at least 1 argument, not 0"},
      {"a call continued with _ and after a trailing comma, at the line of its name",
       {"x$ = LSet(\"a\", _", "  2, \" \", 4)", "y$ = Left(\"abc\",", "          1, 2)"},
       "23:6: Function \"LSet\" takes 2 or 3 arguments, not 4\n"
       "25:6: Function \"Left\" takes 2 arguments, not 3"},
      {"letter case as the user writes it, the name as the library does",
       {"n = len(\"a\", 2)"}, "23:5: Function \"Len\" takes 1 argument, not 2"},
      // Silent: the name is the user's own, or no call of the built-in.
      {"a procedure, a macro, a prototype and an import of a built-in's name",
       {"Procedure Right(x) : ProcedureReturn x : EndProcedure", "r = Right(1)",
        "Macro Trim(x) : x : EndMacro", "t = Trim(1)", "Prototype.i Abs(a, b, c)",
        "Import \"lib.a\"", "  Chr(a, b, c) As \"_chr\"", "EndImport", "k$ = Chr(1, 2, 3)"},
       ""},
      {"a module's item, used through its module or after UseModule",
       {"DeclareModule Geo", "  Declare UCase(a, b)", "EndDeclareModule",
        "Module Geo", "  Procedure UCase(a, b) : EndProcedure", "EndModule",
        "Geo::UCase(1, 2)", "UseModule Geo", "UCase(1, 2)"},
       ""},
      {"a method and an abstract method of a built-in's name",
       {"Class Row", "  Public Method.s Line()", "  EndMethod", "  Public Abstract Box(a)",
        "EndClass"}, ""},
      {"arrays, lists and maps of a built-in's name",
       {"Dim Asc(10) : Asc(2) = 1", "NewList Str() : ForEach Str() : Next", "NewMap Val.i()",
        "Global Dim Chr.s(1, 2)", "Chr(0, 1) = \"x\""},
       ""},
      {"members, addresses, macro bodies, interfaces, comments and strings",
       {"*p\\Mid(1)", "p = @Mid()", "Macro M(a) : Mid(a) : EndMacro", "Interface Lister",
        "  Abs(a, b)", "EndInterface", "s$ = \"Mid(1)\" ; Mid(1)"},
       ""},
  };
  // Same loop as for the class cases: a fresh folder per program, with the case name on any
  // failure.
  for (const Case& c : cases) {
    std::string top;
    const std::string out = CheckProgram(c.lines, top);
    EXPECT_EQ(out, Located(top, c.expected)) << c.name;
  }
}

// A built-in's name made the source's own in one file is no built-in in
// another: a macro of the top source used in its include file, and a
// procedure of an include file used in the top source.
TEST(BuiltinCalls, OwnNamesReachAcrossTheFilesOfASource) {
  // lib.pbi makes Hex its own procedure, and Main.pb uses Hex after including it. Main.pb makes
  // Str a macro before the include, and lib.pbi uses Str. Both wrong-looking calls must therefore
  // stay silent, leaving only Bin. These files use plain LF line ends.
  TempFolder folder;
  folder.Write("lib.pbi", "Procedure.s Hex(a, b) : EndProcedure\nx = Bin(2, 3, 4)\ny = Str(1, 2)\n");
  folder.Write("Main.pb",
               "Macro Str(a, b) : a + b : EndMacro\nXIncludeFile \"lib.pbi\"\nh$ = Hex(1, 2)\n");
  FakePlatform platform;
  std::string out;
  EXPECT_EQ(RunCheck(platform, {u"--check", folder.File("Main.pb")}, out), 1);
  EXPECT_EQ(out, ToUtf8(folder.File("lib.pbi")) +
                     ":2:5: error: Function \"Bin\" takes 1 or 2 arguments, not 3\n");
}

TEST(ClassChecks, AnErrorInAnIncludeFileStandsInThatFile) {
  TempFolder folder;
  std::string classes;
  for (const std::string& line : kClasses) classes += line + "\n";
  folder.Write("lib.pbi", classes + "Global *g.Circle = NewObject.Circle(1)\n*g\\Grwo(1)\n");
  folder.Write("Main.pb", "XIncludeFile \"lib.pbi\"\n*g\\Grow()\n");
  FakePlatform platform;
  std::string out;
  EXPECT_EQ(RunCheck(platform, {u"--check", folder.File("Main.pb")}, out), 1);
  EXPECT_EQ(out, ToUtf8(folder.File("Main.pb")) +
                     ":2:4: error: Method \"Grow\" of class \"Circle\" takes 1 argument, not 0\n" +
                     ToUtf8(folder.File("lib.pbi")) +
                     ":24:4: error: Unknown member \"Grwo\" in class \"Circle\" (did you mean "
                     "\"Grow\"?)\n");
}

// Real code without classes gives the checks nothing to say, alone and
// with classes and objects of its own around it.
TEST(ClassChecks, SilentOnPlainPureBasic) {
  // QBLX_CLASS_FREE_CORPUS is a path given to the build. Without the folder the test is skipped
  // rather than failed.
  const std::filesystem::path corpus = QBLX_CLASS_FREE_CORPUS;
  if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  // A small class whose Add has a default argument, so both Add() here and Add(2) in Main.pb are
  // valid calls and must stay silent.
  const std::string classes =
      "Class Counter\r\n  Protect total.i\r\n  Public Method Add(n.i = 1)\r\n"
      "    This\\total + n\r\n  EndMethod\r\nEndClass\r\n"
      "Global *counter.Counter = NewObject.Counter()\r\n*counter\\Add()\r\n";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    if (entry.path().extension() != ".pb") continue;
    ++files;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each corpus file is checked twice. First it is checked alone. Then it is checked with a line
    // in front that includes Counter.pbi and calls Add(2), which moves the corpus text down one
    // line.
    for (const bool withClasses : {false, true}) {
      TempFolder folder;
      folder.Write("Counter.pbi", classes);
      folder.Write("Main.pb", (withClasses ? "XIncludeFile \"Counter.pbi\" : *counter\\Add(2)\r\n"
                                            : "") + text);
      FakePlatform platform;
      std::string out;
      // Exit code 0 and empty output: the checks must find nothing in plain code, with or without
      // the class around it.
      EXPECT_EQ(RunCheck(platform, {u"--check", folder.File("Main.pb")}, out), 0);
      EXPECT_EQ(out, "") << entry.path().filename() << (withClasses ? " with classes" : "");
    }
  }
  // Requires at least three .pb files, so that a corpus folder emptied of sources fails instead of
  // passing with nothing checked.
  EXPECT_GE(files, 3);
}

// The example programs of PureBasic's reference are valid code: the block
// checks and the built-in calls' argument counts have nothing to say on any
// of them.
TEST(BlockChecks, SilentOnTheReferenceExamples) {
  // QBLX_REFERENCE_DIR is a path given to the build. The test is skipped when its Examples folder
  // is missing.
  const std::filesystem::path examples = std::filesystem::path(QBLX_REFERENCE_DIR) / "Examples";
  if (!std::filesystem::is_directory(examples)) GTEST_SKIP() << "no reference at " << examples;
  int files = 0;
  // Walks every subfolder, and only .pb files are checked.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(examples)) {
    if (entry.path().extension() != ".pb") continue;
    ++files;
    FakePlatform platform;
    std::string out;
    // The path is turned into text through FromUtf8 of its string form before it is passed as the
    // argument.
    RunCheck(platform, {u"--check", FromUtf8(entry.path().string())}, out);
    std::istringstream lines(out);
    // Only block messages and argument-count messages for built-in functions count as failures.
    // Any other message the examples produce is tolerated.
    for (std::string line; std::getline(lines, line);) {
      const bool block = line.find("is not closed") != std::string::npos ||
                         line.find("closes no block") != std::string::npos ||
                         line.find("error: Function \"") != std::string::npos;
      EXPECT_FALSE(block) << line;
    }
  }
  // At least 100 example files must have been checked.
  EXPECT_GE(files, 100);
}

}  // namespace
}  // namespace qblx
