/*
 * Checks the class tree, the source walk, DeclaredElsewhere and procedure collection against small
 * projects. Most tests go through RunViewerPrint, which runs the print mode over in-memory files
 * and returns the exit code, the error text and the printed rows. The others write a TempFolder,
 * point a FakePlatform's current folder at it and call WalkSource on a ViewerModel directly. A
 * printed row reads ROW, level, line reference, role and text, with "~" where the text holds its
 * field separator; a class header prints -2 and a group row -1 as its line reference.
 */
#include <gtest/gtest.h>

#include "language/class_tree.h"
#include "language/row_choice.h"
#include "language/viewer_model.h"
#include "support/fake_platform.h"
#include "support/test_util.h"
#include "support/viewer_print.h"

namespace qblx {
namespace {

// A base class in an include file (reached through a backslashed path) and a
// class deriving from it in the top source, with every kind of member.
const std::vector<std::pair<std::string, std::string>> kProject = {
    {"main.pb", JoinLines({
                    R"(XIncludeFile "lib\base.pbi")",       // 0
                    "Class Shape Extends Base",              // 1
                    "  Public items.s()",                    // 2
                    "  Public arr.i[10]",                    // 3
                    "  Protect count.i = 0",                 // 4
                    "  Private secret.l",                    // 5
                    "  Public Method.d Area(factor.d)",      // 6
                    "  EndMethod",                           // 7
                    "  Public Method Draw()",                // 8
                    "  EndMethod",                           // 9
                    "  Public Prototype.i Callback(x.i)",    // 10
                    "  Public Abstract Size()",              // 11
                    "EndClass",                              // 12
                    "Singleton Class Logger",                // 13
                    "EndClass",                              // 14
                    "Procedure.s Hello(a.s, b = (1 + 2))",   // 15
                    "EndProcedure",                          // 16
                    R"(XIncludeFile "lib/base.pbi")",       // 17: met before
                })},
    {"lib/base.pbi", JoinLines({
                         "Class Base",
                         "  Public Method Draw()",
                         "  EndMethod",
                         "  Private hidden.i",
                         "  Public Method Init(w.d, h.d)",
                         "  EndMethod",
                         "EndClass",
                         "Procedure Helper()",
                         "EndProcedure",
                     })},
};

TEST(FillClassTree, RowsUnderEachCombinationOfTheCheckBoxes) {
  const std::string base = JoinLines({
      "ROW\t0\t-2\tclass\tClass:~Base",
      "ROW\t1\t-1\tgroup\tMethods",
      "ROW\t2\t0\tmethod\tDraw()~(Public)",
      "ROW\t2\t0\tmethod\tInit(w.d, h.d)~(Public)",
  });
  // An empty args list means the default check boxes: inheritance on, public members only, no
  // procedures.
  struct Case {
    std::vector<std::string> args;
    // The whole expected output; in the second case Helper precedes Hello because base.pbi is
    // walked before main.pb's own lines, and Helper's line reference is -1.
    std::string expected;
  } cases[] = {
      // Inherited members first (Draw overridden in the parent's place, with
      // the child's row), the base's private member nowhere under the child.
      {{},
       base + JoinLines({
                  "ROW\t0\t-2\tclass\tClass:~Shape~(Extends Base)",
                  "ROW\t1\t-1\tgroup\tAttributes",
                  "ROW\t2\t2\tattribute\titems()~(.s())~(Public)",
                  "ROW\t2\t3\tattribute\tarr[]~(.i[10])~(Public)",
                  "ROW\t1\t-1\tgroup\tPrototypes",
                  "ROW\t2\t10\tmethod\tCallback(x.i)~(.i)~(Public)",
                  "ROW\t1\t-1\tgroup\tMethods",
                  "ROW\t2\t8\tmethod\tDraw()~(Public)",
                  "ROW\t2\t0\tmethod\tInit(w.d, h.d)~(Public)",
                  "ROW\t2\t6\tmethod\tArea(factor.d)~(.d)~(Public)",
                  "ROW\t2\t11\tmethod\tSize()~(Public)",
                  "ROW\t0\t-2\tclass\tSingleton Class:~Logger",
              })},
      // Own members only, each with its own line; every visibility; the
      // procedures, those of the include file without a line.
      {{"--no-inheritance", "--all-members", "--procedures"},
       JoinLines({
           "ROW\t0\t-2\tclass\tClass:~Base",
           "ROW\t1\t-1\tgroup\tAttributes",
           "ROW\t2\t0\tattribute\thidden~(.i)~(Private)",
           "ROW\t1\t-1\tgroup\tMethods",
           "ROW\t2\t0\tmethod\tDraw()~(Public)",
           "ROW\t2\t0\tmethod\tInit(w.d, h.d)~(Public)",
           "ROW\t0\t-2\tclass\tClass:~Shape~(Extends Base)",
           "ROW\t1\t-1\tgroup\tAttributes",
           "ROW\t2\t2\tattribute\titems()~(.s())~(Public)",
           "ROW\t2\t3\tattribute\tarr[]~(.i[10])~(Public)",
           "ROW\t2\t4\tattribute\tcount~(.i~= 0)~(Protect)",
           "ROW\t2\t5\tattribute\tsecret~(.l)~(Private)",
           "ROW\t1\t-1\tgroup\tPrototypes",
           "ROW\t2\t10\tmethod\tCallback(x.i)~(.i)~(Public)",
           "ROW\t1\t-1\tgroup\tMethods",
           "ROW\t2\t6\tmethod\tArea(factor.d)~(.d)~(Public)",
           "ROW\t2\t8\tmethod\tDraw()~(Public)",
           "ROW\t2\t11\tmethod\tSize()~(Public)",
           "ROW\t0\t-2\tclass\tSingleton Class:~Logger",
           "ROW\t0\t-1\tgroup\tProcedures",
           "ROW\t1\t-1\tmethod\tHelper()",
           "ROW\t1\t15\tmethod\tHello(a.s, b = (1 + 2))~(.s)",
       })},
  };
  // Every combination must finish with exit code 0 and nothing on the error stream, so a
  // difference shows only in the rows.
  for (const Case& c : cases) {
    const ViewerPrint run = RunViewerPrint(kProject, c.args);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, c.expected) << testing::PrintToString(c.args);
  }
}

// Each declaration sits alone in class C on line index 1, so its row is the one starting ROW, 2,
// 1. A list shows as name(), an array as name[] with its size kept in the type, and a default
// value follows a separator inside the type.
TEST(FillClassTree, MemberRowTexts) {
  // One class per row shape; the member is its only row besides the groups.
  struct Case {
    std::string declaration;
    std::string row;
  } cases[] = {
      {"Public Method.d Area(factor.d)", "method\tArea(factor.d)~(.d)~(Public)"},
      {"Public Method.d Area()", "method\tArea()~(.d)~(Public)"},
      {"Public Method Init(a, b)", "method\tInit(a, b)~(Public)"},
      {"Protect count.i = 0", "attribute\tcount~(.i~= 0)~(Protect)"},
      {"Public name.s = \"x\"", "attribute\tname~(.s~= \"x\")~(Public)"},
      {"Public nodes.Node()", "attribute\tnodes()~(.Node())~(Public)"},
      {"Public grid.i[4]", "attribute\tgrid[]~(.i[4])~(Public)"},
      {"BeginProtect : kept.w : EndProtect", "attribute\tkept~(.w)~(Protect)"},
  };
  for (const Case& c : cases) {
    const ViewerPrint run =
        RunViewerPrint({{"m.pb", JoinLines({"Class C", "  " + c.declaration, "EndClass"})}},
                       {"--all-members"});
    ASSERT_EQ(run.code, 0);
    // The prefix "ROW\t2\t1\t" is 8 characters, three for ROW and five for the tabs, the level and
    // the line digit; the comparison takes the rest of that line.
    const size_t at = run.out.find("ROW\t2\t1\t");
    ASSERT_NE(at, std::string::npos) << c.declaration << "\n" << run.out;
    EXPECT_EQ(run.out.substr(at + 8, run.out.find('\n', at) - at - 8), c.row) << c.declaration;
  }
}

// A class with no members gets no Attributes or Methods group: the output is its one header row.
TEST(FillClassTree, ClassWithoutMembersIsItsHeaderOnly) {
  const ViewerPrint run = RunViewerPrint({{"m.pb", "Class Empty\nEndClass\n"}});
  EXPECT_EQ(run.out, "ROW\t0\t-2\tclass\tClass:~Empty\n");
}

// a.pbi is named three times, once in other letters, yet two classes result and no box is shown.
// B, two includes deep, still carries 1, the main.pb line its file came in through; *b sits at
// depth 3 (main 1, a.pbi 2, b.pbi 3), and P, outside the top source, has line -1.
TEST(WalkSource, IncludesModelledFirstAndOnceWithTheTopSourcesIncludeLine) {
  TempFolder folder;
  folder.Write("main.pb", JoinLines({"; top", "IncludeFile \"a.pbi\"", "IncludeFile \"A.pbi\"",
                                     "IncludeFile \"a.pbi\""}));
  folder.Write("a.pbi", JoinLines({"XIncludeFile \"b.pbi\"", "Class A", "  Public x.i", "EndClass"}));
  folder.Write("b.pbi", JoinLines({"Class B", "  Public y.i", "EndClass",
                                   "Global *b.B", "Procedure P()", "EndProcedure"}));
  FakePlatform platform;
  KeepCurrentFolder keep;
  platform.SetCurrentFolder(folder.File(""));
  ViewerModel model(platform);
  WalkSource(model, folder.File("main.pb"), 0, -1, u"");
  ASSERT_EQ(model.ctx.ClassEntries.size(), 2u);
  EXPECT_EQ(model.ctx.ClassEntries[0].Name, u"B");  // b.pbi through a.pbi, walked first
  EXPECT_EQ(model.ctx.ClassEntries[0].Members.at(0).LineRef, 1);  // a.pbi's include line
  EXPECT_EQ(model.ctx.ClassEntries[1].Name, u"A");
  EXPECT_EQ(model.ctx.ClassEntries[1].Members.at(0).LineRef, 1);
  ASSERT_EQ(model.Procedures.size(), 1u);
  EXPECT_EQ(model.Procedures[0].LineRef, -1);
  ASSERT_EQ(model.ctx.ObjectVariables.size(), 1u);
  EXPECT_EQ(model.ctx.ObjectVariables[0].Depth, 3);
  EXPECT_EQ(model.ctx.SourceLines.size(), 4u);  // the top source is what stays
  EXPECT_TRUE(platform.boxes.empty());
}

// A right click on a member of a class from an include file can only take
// the editor to the include line: the note names the declaration's place.
TEST(DeclaredElsewhere, NamesTheIncludeFilesLineForItsMembersOnly) {
  TempFolder folder;
  folder.Write("main.pb", JoinLines({"XIncludeFile \"lib/a.pbi\"", "Class Top Extends A",
                                     "  Public z.i", "EndClass"}));
  folder.Write("lib/a.pbi", JoinLines({"; base", "Class A", "  Public x.i", "EndClass"}));
  FakePlatform platform;
  KeepCurrentFolder keep;
  platform.SetCurrentFolder(folder.File(""));
  ViewerModel model(platform);
  WalkSource(model, folder.File("main.pb"), 0, -1, u"");
  const ClassEntry& top = model.ctx.ClassEntries.at(1);
  ASSERT_EQ(top.AllMembers.size(), 2u);
  // Rows are built by hand; the member pointer refers to the record inside top.AllMembers, and a
  // row without one gets an empty note.
  const TreeRow inherited{2, u"x", RowRole::Attribute, 0, &top.AllMembers[0]};
  const TreeRow own{2, u"z", RowRole::Attribute, 2, &top.AllMembers[1]};
  EXPECT_EQ(ToUtf8(DeclaredElsewhere(model, inherited)),
            "Quorbelix - Lumenscopia: \"x\" is declared in \"" +
                ToUtf8(platform.FullPathName(folder.File("lib/a.pbi"))) + "\", line 3.");
  EXPECT_EQ(DeclaredElsewhere(model, own), u"");
  EXPECT_EQ(DeclaredElsewhere(model, TreeRow{1, u"Attributes"}), u"");
}

// The missing include is named by its path in the folder, and the walk leaves through the
// ProgramExit exception after exactly one box.
TEST(WalkSource, UnreadableIncludeShowsItsBoxAndEndsTheProgram) {
  TempFolder folder;
  folder.Write("main.pb", "XIncludeFile \"missing.pbi\"\n");
  FakePlatform platform;
  KeepCurrentFolder keep;
  platform.SetCurrentFolder(folder.File(""));
  ViewerModel model(platform);
  EXPECT_THROW(WalkSource(model, folder.File("main.pb"), 0, -1, u""), ProgramExit);
  EXPECT_EQ(platform.BoxLog(), "Quorbelix - Lumenscopia: Couldn't read source file! (" +
                                   ToUtf8(folder.File("missing.pbi")) + ")\n");
}

// Headers are found in lowercase too and with blanks before "(": the name is trimmed and the
// parameters run to the balancing ")", past a "(" inside a string. A header ended by ":" gets
// empty parentheses, an unclosed one takes the rest of its line, and ProcedureC, ProcedureReturn
// and comment lines give no row. Line references count from 0.
TEST(CollectProcedures, HeadersNamesReturnTypesAndParameters) {
  const ViewerPrint run = RunViewerPrint(
      {{"m.pb", JoinLines({
                    "Procedure A()",
                    "procedure.i  B (x.i, Array a.l(1), s.s = \"(\")  ; comment (",
                    "ProcedureC C(y)",
                    "ProcedureReturn 0",
                    "Procedure D : EndProcedure",
                    "Procedure E(open",
                    "; Procedure Hidden()",
                })}},
      {"--procedures"});
  EXPECT_EQ(run.out, JoinLines({
                         "ROW\t0\t-1\tgroup\tProcedures",
                         "ROW\t1\t0\tmethod\tA()",
                         "ROW\t1\t1\tmethod\tB(x.i, Array a.l(1), s.s = \"(\")~(.i)",
                         "ROW\t1\t4\tmethod\tD()",
                         "ROW\t1\t5\tmethod\tE(open)",
                     }));
}

}  // namespace
}  // namespace qblx
