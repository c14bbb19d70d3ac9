/*
 * Unit tests for the source passes, each building a TestRun, filling its lines with SetLines,
 * calling one or more passes on run.ctx and comparing the resulting line kinds, line texts,
 * constants, structures or object variables with hand-traced expectations. Classes are made known
 * by pushing entries into ctx.ClassEntries before the pass, and some lines are preset to
 * LineKind::Plain to check that passes skip them. The last test runs the passes in the order
 * JoinContinuationLines, MarkPlainLines, CollectConstants, CollectObjectVariables over odd token
 * sequences.
 */
#include "foundation/source_passes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/run_context.h"
#include "support/test_util.h"

namespace qblx {
namespace {

// A class entry with only its name set, which is all these tests need to make a name count as a
// class.
ClassEntry Named(const char16_t* name) {
  ClassEntry entry;
  entry.Name = name;
  return entry;
}

std::vector<int64_t> Kinds(const RunContext& ctx) {
  std::vector<int64_t> kinds;
  for (const SourceLine& line : ctx.SourceLines) kinds.push_back(int64_t(line.Kind));
  return kinds;
}

TEST(SourcePasses, MarkPlainLinesKeepsCandidatesAndBlocks) {
  TestRun run;
  run.SetLines({
      "Debug x",                // 0 plain
      "Debug a <= b",           // 1 "=" anywhere
      "Class Shape",            // 2
      "  Debug x",              // 3 inside the class
      "EndClass",               // 4
      "Debug y",                // 5 plain again
      "With s",                 // 6
      "  Debug 1",              // 7 inside With
      "EndWith",                // 8
      "Debug MyClass",          // 9 "class" inside a word: plain, no block
      "Debug 2",                // 10 plain
      "Debug *q",               // 11 "*"
      "IncludeFile \"a.pbi\"",  // 12
      "ProcedureReturn",        // 13
      "Debug NEWOBJECT",        // 14
      "Class A : EndClass",     // 15 block opened and closed on one line
      "Debug 3",                // 16 plain
      "",                       // 17 plain
      "a = 1",                  // 18 already plain: stays plain
  });
  // Preset to Plain to check that the pass never turns a plain line back into code, although "="
  // would otherwise keep it.
  run.ctx.SourceLines[18].Kind = LineKind::Plain;
  MarkPlainLines(run.ctx);
  EXPECT_EQ(Kinds(run.ctx),
            (std::vector<int64_t>{1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1}));
}

TEST(SourcePasses, CollectConstantsKeepsFirstValuePerName) {
  TestRun run;
  // An entry already present must stay first, and because names compare ignoring case it keeps
  // "#OLD = 2" below out.
  run.ctx.SourceConstants.push_back({u"#Old", u"1"});  // from an earlier file
  run.SetLines({
      "#Max = 10",
      "#MAX = 20",
      "; Constant = #Root = C:\\Src = ignored",
      "; constant = #Lower = 1",
      "#Name$ = \"Hello\"",
      "#Both = #Max + 1",
      "#Empty =",
      "x = #Max",
      "#OLD = 2",
      "#Plain = 3",
  });
  // The plain line "#Plain = 3" is skipped, so it defines nothing.
  run.ctx.SourceLines[9].Kind = LineKind::Plain;
  CollectConstants(run.ctx);
  std::vector<std::pair<std::string, std::string>> got;
  for (const ConstantEntry& entry : run.ctx.SourceConstants)
    got.emplace_back(ToUtf8(entry.Name), ToUtf8(entry.Value));
  // Only the first value per name survives ("#MAX = 20" is dropped); the value is the first token
  // after "=", so "#Max + 1" gives "#Max" and the quotes of "Hello" are removed; "#Empty =" gives
  // ""; the lowercase "; constant =" line and "x = #Max" add nothing.
  EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{{"#Old", "1"},
                                                                   {"#Max", "10"},
                                                                   {"#Root", "C:\\Src"},
                                                                   {"#Name$", "Hello"},
                                                                   {"#Both", "#Max"},
                                                                   {"#Empty", ""}}));
}

// One table row: a label for failure messages, the input lines and the lines expected after
// joining.
struct JoinCase {
  const char* name;
  std::vector<std::string> lines;
  std::vector<std::string> expected;
};

// Each case checks that the line count stays: the joined text goes to the first line and the
// continued lines are left empty. In "comments stay", the first line's comment moves to the end of
// the joined text, while the last line's comment remains on its own line. A marker on the last
// line, or one followed by an empty line, joins nothing, and "_" inside a word, a string or a
// comment is no marker.
TEST(SourcePasses, JoinContinuationLinesKeepsEveryLine) {
  const JoinCase cases[] = {
      {"three lines", {"a = F(1, _", "2, _", "3)", "b = 1"}, {"a = F(1, 2, 3)", "", "", "b = 1"}},
      {"comments stay",
       {"x = _ ; sum", "  1 + _", "  2 ; note"},
       {"x =   1 +   2  ; sum", "", "; note"}},
      {"open at the end", {"a = F(1, _", "2, _"}, {"a = F(1, 2, ", ""}},
      {"marker on the last line", {"x = 1", "y = _"}, {"x = 1", "y = _"}},
      {"empty line ends it", {"a(_", "", "b"}, {"a(", "", "b"}},
      {"statements in a row", {"a = _", "1", "b = _", "2"}, {"a = 1", "", "b = 2", ""}},
      {"no markers",
       {"my_var = 1", "Debug _x", "s$ = \"_\"", "x ; _"},
       {"my_var = 1", "Debug _x", "s$ = \"_\"", "x ; _"}},
  };
  for (const JoinCase& c : cases) {
    TestRun run;
    run.SetLines(c.lines);
    JoinContinuationLines(run.ctx);
    EXPECT_EQ(run.Lines(), c.expected) << c.name;
  }
}

using Variable =
    std::tuple<std::string, std::string, int64_t, int64_t, int64_t, std::string, int64_t, int64_t>;

// TokenIndex points at the name token after "*": in "Define.Shape *a, *b" the tokens Define .
// Shape * a , * b put *a at 4 and *b at 7.
TEST(SourcePasses, CollectObjectVariablesRecordsClassTypedPointers) {
  TestRun run;
  run.ctx.ClassEntries.push_back(Named(u"Shape"));
  run.ctx.ClassEntries.push_back(Named(u"Node"));
  run.SetLines({
      "Class Shape",                  // 0
      "*next.Node",                   // 1 attribute: none
      "Method Draw()",                // 2
      "Protected *s.Shape",           // 3
      "EndMethod",                    // 4
      "EndClass",                     // 5
      "Define.Shape *a, *b",          // 6
      "*p.Point",                     // 7 not a class: none
      "global *g.Shape",              // 8 Global in any letter case
      "Global *h.shape",              // 9
      "Procedure Run()",              // 10
      "Dim *list.Node(3)",            // 11
      "EndProcedure",                 // 12
      "Define *t.Shape : *u",         // 13 ":" ends the declaration
      "Define.Shape *v : Define *w",  // 14 a keyword without type
      "*This.Shape",                  // 15
      "Define.Shape *k",              // 16 plain line: skipped
  });
  run.ctx.SourceLines[16].Kind = LineKind::Plain;
  // The depth passed in is copied into every recorded variable, hence 2 in each expected tuple.
  CollectObjectVariables(run.ctx, 2);
  std::vector<Variable> got;
  for (const ObjectVariable& v : run.ctx.ObjectVariables)
    got.emplace_back(ToUtf8(v.VarName), ToUtf8(v.ClassName), v.LineIndex, v.TokenIndex, v.InRoutine,
                     ToUtf8(v.EnclosingClass), v.IsGlobal, v.Depth);
  EXPECT_EQ(got, (std::vector<Variable>{
                     {"*s", "Shape", 3, 2, 1, "Shape", 0, 2},
                     {"*a", "Shape", 6, 4, 0, "", 0, 2},
                     {"*b", "Shape", 6, 7, 0, "", 0, 2},
                     {"*g", "Shape", 8, 2, 0, "", 1, 2},
                     {"*h", "shape", 9, 2, 0, "", 1, 2},
                     {"*list", "Node", 11, 2, 1, "", 0, 2},
                     {"*t", "Shape", 13, 2, 0, "", 0, 2},
                     {"*v", "Shape", 14, 4, 0, "", 0, 2},
                 }));
}

// The structures with their fields' types, and the names typed with them:
// variables, pointers, lists, maps, arrays and parameters, but no field or
// member behind a backslash. Shared takes the main code's type; Threaded
// is seen everywhere, as Global is.
TEST(SourcePasses, CollectObjectVariablesRecordsStructuresAndTheirVariables) {
  TestRun run;
  run.ctx.ClassEntries.push_back(Named(u"Box"));
  run.SetLines({
      "Structure Slot",                               // 0
      "  *obj.Box : name.s",                          // 1
      "EndStructure",                                 // 2
      "Structure Room Extends Slot : inner.Slot",     // 3
      "  List all.Slot() : Array *rows.Box(2)",       // 4
      "EndStructure",                                 // 5
      "Define s.Slot, *ps.Slot, n.i",                 // 6
      "NewList slots.Slot() : NewMap m.Room()",       // 7
      "x = s\\obj.Slot + SizeOf(Slot)",             // 8 behind "\\": none
      "Define *main.Box : Threaded *t.Box",           // 9
      "Procedure P(List items.Slot(), *b.Box)",       // 10
      "  Shared *main, slots(), *none",               // 11
      "EndProcedure",                                 // 12
  });
  // Depth 1 here; the expectations check only names, types, lines and flags.
  CollectObjectVariables(run.ctx, 1);
  std::vector<std::string> structures;
  for (const StructureEntry& entry : run.ctx.Structures) {
    std::string text = ToUtf8(entry.Name) + "<" + ToUtf8(entry.Parent) + ">";
    for (const StructureField& field : entry.Fields)
      text += " " + ToUtf8(field.Name) + ":" + ToUtf8(field.TypeName);
    structures.push_back(text);
  }
  // Fields come from both sides of ":" and from the Extends line itself; Room lists only its own
  // fields, not those of Slot, and "name.s" records type "s".
  EXPECT_EQ(structures, (std::vector<std::string>{"Slot<> obj:Box name:s",
                                                  "Room<Slot> inner:Slot all:Slot rows:Box"}));
  std::vector<std::string> got;
  for (const ObjectVariable& v : run.ctx.ObjectVariables)
    got.push_back(ToUtf8(v.VarName) + ":" + ToUtf8(v.ClassName) + "@" +
                  std::to_string(v.LineIndex) + (v.InRoutine ? " routine" : "") +
                  (v.IsGlobal ? " global" : ""));
  EXPECT_EQ(got, (std::vector<std::string>{
                     "s:Slot@6", "*ps:Slot@6", "slots:Slot@7", "m:Room@7", "*main:Box@9",
                     "*t:Box@9 global", "items:Slot@10 routine", "*b:Box@10 routine",
                     "*main:Box@11 routine", "slots:Slot@11 routine"}));
  // obj is a field of Slot only, so this lookup succeeds through Room extending Slot, with both
  // names matched ignoring case.
  const StructureField* field = FindStructureField(run.ctx, u"room", u"OBJ");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(ToUtf8(field->TypeName), "Box");
}

TEST(SourcePasses, OddTokenSequencesNeitherCrashNorLoseLines) {
  // Only the continuation marker "_" changes text: the first marker of a line
  // takes the next line's code, which leaves an empty line behind.
  std::vector<std::string> lines = {
      "Class", "Class :", "EndClass", "Define.", "Define", "Define .",        "Global *",
      "*",     "_",       "#",        "#X =",    "#X",     "; Constant = ",   "; Constant = #A",
      "With",  "x = _",   ". *a.",    "*a.",     "*a .",   "\"open string _", "Procedure",
      "*This", "Method",  "EndWith",  "=",       "_ _",    "Static.",         ":",
  };
  // Indices of the lines that change, one map per pass. Forward, the lone "_" at 8 takes "#", and
  // "_ _" at 25 takes "Static." in place of its first marker, giving "Static. _". The second map
  // indexes the reversed list, where "_ _" at 2 takes "=".
  const std::map<size_t, std::string> joined[2] = {
      {{8, "#"}, {9, ""}, {15, "x = . *a."}, {16, ""}, {25, "Static. _"}, {26, ""}},
      {{2, "= _"}, {3, ""}, {12, "x = With"}, {13, ""}, {19, "*"}, {20, ""}},
  };
  for (int pass = 0; pass < 2; ++pass) {
    TestRun run;
    run.ctx.ClassEntries.push_back(Named(u"A"));
    run.SetLines(lines);
    JoinContinuationLines(run.ctx);
    MarkPlainLines(run.ctx);
    CollectConstants(run.ctx);
    CollectObjectVariables(run.ctx, 0);
    // Every line not listed in the map must come out exactly as it went in.
    std::vector<std::string> expected = lines;
    for (const auto& [at, text] : joined[pass]) expected[at] = text;
    EXPECT_EQ(run.Lines(), expected) << (pass ? "reversed" : "forward");
    // No message box may have been shown by any pass.
    EXPECT_EQ(run.platform.BoxLog(), "");
    // Reversing after the first pass makes the second pass run over the same lines in reverse
    // order, matching joined[1].
    std::reverse(lines.begin(), lines.end());
  }
}

}  // namespace
}  // namespace qblx
