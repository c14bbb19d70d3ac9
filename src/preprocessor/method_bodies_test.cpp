/*
 * Tests the four passes that rewrite method bodies and calls through objects, and the index that
 * finds which declaration types a pointer variable. Small builders turn C strings into member,
 * class and variable records. Each test sets a class model and variable records on a TestRun,
 * loads source lines, runs one or more passes and compares the rewritten lines and the error box
 * log. The passes depend on their order: This must already read *This when hidden members are
 * renamed, and a private method takes its object argument only once its call carries the prefixed
 * name. TranslateBodies runs the whole chain as the driver does, from the class parser on.
 */
#include "preprocessor/method_bodies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "foundation/class_model.h"
#include "foundation/source_passes.h"
#include "support/test_util.h"

namespace qblx {
namespace {

using Lines = std::vector<std::string>;

// Builds one member record from text: kind and prefix go through KindFromText and PrefixFromText,
// and the two trailing fields are fixed to an empty string and -1. In CallModel a type such as
// ".Node" with extra "*" makes a pointer attribute that call chains follow, while ".l" without "*"
// does not.
MemberEntry Member(const char* kind, const char* name, const char* owner, const char* prefix,
                   const char* type = "", const char* extra = "") {
  return MemberEntry{KindFromText(U(kind)), U(name), U(owner), PrefixFromText(U(prefix)),
                     U(type), U(extra), Str(), -1};
}

// AllMembers is the full list a class sees, so the tests repeat a base's members in the child with
// the base as owner.
ClassEntry Class(const char* name, const char* parent, std::vector<MemberEntry> all) {
  ClassEntry entry;
  entry.Name = U(name);
  entry.Parent = U(parent);
  entry.AllMembers = std::move(all);
  return entry;
}

// Line and token give the declaration's place; for a record of the file's own depth a use must
// come strictly after it. The sixth field stays an empty string, and names keep their "*" so
// pointers and plain names are told apart.
ObjectVariable Var(const char* name, const char* className, int64_t line, int64_t token,
                   bool inRoutine, bool isGlobal, int64_t depth) {
  return ObjectVariable{U(name), U(className), line, token, inRoutine, Str(), isGlobal, depth};
}

// Shape: methods, a prototype, a private method and a pointer attribute.
// Node: one method. Holder: attributes typed Node (pointer and array).
std::vector<ClassEntry> CallModel() {
  // The attribute next is typed Shape itself, so *S\next\Draw() resolves through the same class it
  // starts from.
  return {
      Class("Shape", "",
            {Member("Method", "Draw", "Shape", ""), Member("Method", "Move", "Shape", ""),
             Member("Prototype", "Cb", "Shape", ""),
             Member("Method", "Hide", "Shape", "Privat_Shape_"),
             Member("Attribute", "next", "Shape", "", ".Shape", "*")}),
      Class("Node", "", {Member("Method", "Visit", "Node", "")}),
      Class("Holder", "",
            {Member("Attribute", "b", "Holder", "", ".Node", "*"),
             Member("Attribute", "items", "Holder", "", ".Node(4)", "Array *"),
             Member("Attribute", "n", "Holder", "", ".l", "")}),
  };
}

// Only the body between Method and EndMethod changes: a procedure's This parameter and This
// directly in the class body stay. Every letter case becomes "*This", an existing "*This" is not
// doubled, and the text after ";" is a comment that stays.
TEST(WriteThisAsPointer, OnlyInsideMethodBodies) {
  TestRun run;
  run.SetLines({"Procedure P(This)", "  x = This", "EndProcedure", "Class C", "  Method M()",
                "    this\\a = THIS\\b + This ; This", "    *This\\c = 1", "  EndMethod",
                "  y = This", "EndClass"});
  WriteThisAsPointer(run.ctx);
  EXPECT_EQ(run.Lines(),
            (Lines{"Procedure P(This)", "  x = This", "EndProcedure", "Class C", "  Method M()",
                   "    *This\\a = *This\\b + *This ; This", "    *This\\c = 1", "  EndMethod",
                   "  y = This", "EndClass"}));
}

TEST(RenameHiddenMembers, PrefixesMembersUsedThroughThis) {
  TestRun run;
  run.ctx.ClassEntries = {
      Class("Base", "",
            {Member("Attribute", "secret", "Base", "Privat_Base_", ".l"),
             Member("Attribute", "value", "Base", "Protect_", ".l"),
             Member("Attribute", "pub", "Base", "", ".l")}),
      Class("C", "Base",
            {Member("Attribute", "secret", "Base", "Privat_Base_", ".l"),
             Member("Attribute", "value", "Base", "Protect_", ".l"),
             Member("Attribute", "pub", "Base", "", ".l"),
             Member("Attribute", "count", "C", "Privat_C_", ".l"),
             Member("Method", "Run", "C", "Privat_C_"), Member("Method", "Go", "C", "")}),
  };
  // In a method of C, members reached through *This or inside With *This get their prefix in their
  // recorded case: the own private count and Run, and the protected value (VALUE becomes
  // Protect_value). The public pub, Base's private secret, uses through *obj, a bare \count
  // outside With and uses outside methods all stay.
  run.SetLines({
      "Class C Extends Base",
      "  Method Go()",
      "    *This\\count = *This \\ VALUE + *This\\pub + *This\\secret",
      "    *obj\\count = 1",
      "    With *This",
      "      \\count = \\Run()",
      "    EndWith",
      "    \\count = 2",
      "  EndMethod",
      "  *This\\count",
      "EndClass",
      "*This\\count = 3",
  });
  RenameHiddenMembers(run.ctx);
  const Lines renamed{
      "Class C Extends Base",
      "  Method Go()",
      "    *This\\Privat_C_count = *This \\ Protect_value + *This\\pub + *This\\secret",
      "    *obj\\count = 1",
      "    With *This",
      "      \\Privat_C_count = \\Privat_C_Run()",
      "    EndWith",
      "    \\count = 2",
      "  EndMethod",
      "  *This\\count",
      "EndClass",
      "*This\\count = 3",
  };
  EXPECT_EQ(run.Lines(), renamed);

  // The private method now matches its prefixed record, so the With object is
  // passed to it.
  InsertObjectArguments(run.ctx, 1);
  EXPECT_EQ(run.Lines()[5], "      \\Privat_C_count = \\Privat_C_Run(*This)");
}

// Of a protected and an own private member of one name, the private one
// counts wherever it stands; of two of one kind, the first; each class's
// members count only in its own methods.
TEST(RenameHiddenMembers, PrivateBeforeProtectedFirstOfEachAndPerClass) {
  TestRun run;
  run.ctx.ClassEntries = {
      Class("A", "",
            {Member("Attribute", "x", "A", "Protect_", ".l"),
             Member("Attribute", "X", "A", "Privat_A_", ".l"),
             Member("Attribute", "y", "A", "Protect_", ".l"),
             Member("Attribute", "Y", "A", "Protect_", ".w")}),
      Class("B", "", {Member("Attribute", "x", "B", "Protect_", ".l")}),
  };
  // In A both x and y are members; in B only x is, so B's y stays. The private X is written as
  // recorded, so the record's spelling replaces the written one.
  run.SetLines({"Class A", "  Method M()", "    *This\\x = *This\\y", "  EndMethod", "EndClass",
                "Class B", "  Method M()", "    *This\\x = *This\\y", "  EndMethod", "EndClass"});
  RenameHiddenMembers(run.ctx);
  EXPECT_EQ(run.Lines()[2], "    *This\\Privat_A_X = *This\\Protect_y");
  EXPECT_EQ(run.Lines()[7], "    *This\\Protect_x = *This\\y");
}

// One table row: what names the case for SCOPED_TRACE, variables are the records
// InsertObjectArguments searches, and level is the include depth the lines are read at.
struct CallCase {
  const char* what;
  Lines lines;
  std::vector<ObjectVariable> variables;
  Lines expected;
  int64_t level = 1;
};

TEST(InsertObjectArguments, PassesTheObjectToMethodCalls) {
  const CallCase cases[] = {
      {"calls through a typed pointer",
       {"Define *s.Shape", "*s\\Draw()", "Debug *s\\Move(1, 2)", "*s \\ Draw ( )",
        "*s\\Move(*s\\Draw(), 2) : *s\\Draw() ; *s\\Draw()"},
       {Var("*s", "Shape", 0, 2, 0, 0, 1)},
       {"Define *s.Shape", "*s\\Draw(*s)", "Debug *s\\Move(*s, 1, 2)", "*s \\ Draw (*s )",
        "*s\\Move(*s, *s\\Draw(*s), 2) : *s\\Draw(*s) ; *s\\Draw()"}},
      {"untouched: prototype, unknown or foreign private member, no pointer, untyped",
       {"Define *s.Shape", "*s\\Cb(1)", "*s\\Missing()", "*s\\Hide()", "s\\Draw()",
        "*t\\Draw()", "F(1)\\Draw()"},
       {Var("*s", "Shape", 0, 2, 0, 0, 1)},
       {"Define *s.Shape", "*s\\Cb(1)", "*s\\Missing()", "*s\\Hide()", "s\\Draw()",
        "*t\\Draw()", "F(1)\\Draw()"}},
      {"attribute chains take the attribute's class",
       {"Define *h.Holder", "*h\\b\\Visit()", "*h\\items(i + 1)\\Visit(2)", "*h\\Visit()",
        "*h\\n\\Visit()", "*S\\next\\Draw()"},
       {Var("*h", "Holder", 0, 2, 0, 0, 1), Var("*s", "Shape", 0, 5, 0, 0, 1)},
       {"Define *h.Holder", "*h\\b\\Visit(*h\\b)", "*h\\items(i + 1)\\Visit(*h\\items(i+1), 2)",
        "*h\\Visit()", "*h\\n\\Visit()", "*S\\next\\Draw(*S\\next)"}},
      {"a Protected variable counts only after its declaration in its own procedure",
       {"Procedure P()", "  *p\\Draw()", "  Protected *p.Shape", "  *p\\Draw()", "EndProcedure",
        "*p\\Draw()", "Procedure Q()", "  *p\\Draw()", "EndProcedure"},
       {Var("*p", "Shape", 2, 4, 1, 0, 1)},
       {"Procedure P()", "  *p\\Draw()", "  Protected *p.Shape", "  *p\\Draw(*p)",
        "EndProcedure", "*p\\Draw()", "Procedure Q()", "  *p\\Draw()", "EndProcedure"}},
      {"two procedures with a variable of the same name",
       {"Procedure A()", "  Protected *v.Shape", "  *v\\Draw() : *v\\Visit()", "EndProcedure",
        "Procedure B()", "  Protected *v.Node", "  *v\\Draw() : *v\\Visit()", "EndProcedure"},
       {Var("*v", "Shape", 1, 4, 1, 0, 1), Var("*v", "Node", 5, 4, 1, 0, 1)},
       {"Procedure A()", "  Protected *v.Shape", "  *v\\Draw(*v) : *v\\Visit()", "EndProcedure",
        "Procedure B()", "  Protected *v.Node", "  *v\\Draw() : *v\\Visit(*v)", "EndProcedure"}},
      {"variables of included files: Global everywhere, others outside procedures only",
       {"*g\\Draw() : *m\\Draw() : *q\\Draw()", "Procedure P()",
        "  *g\\Draw() : *m\\Draw() : *q\\Draw()", "EndProcedure"},
       {Var("*g", "Shape", 40, 2, 0, 1, 2), Var("*m", "Shape", 41, 2, 0, 0, 3),
        Var("*q", "Shape", 42, 4, 1, 0, 2)},
       {"*g\\Draw(*g) : *m\\Draw(*m) : *q\\Draw()", "Procedure P()",
        "  *g\\Draw(*g) : *m\\Draw() : *q\\Draw()", "EndProcedure"}},
      {"variables of including files are not seen",
       {"*g\\Draw()"}, {Var("*g", "Shape", 0, 0, 0, 1, 1)}, {"*g\\Draw()"}, 2},
      {"main-level variables are not seen in procedures, Global ones are",
       {"Define *d.Shape", "Global *g.Shape", "Procedure P()", "  *d\\Draw() : *g\\Draw()",
        "EndProcedure"},
       {Var("*d", "Shape", 0, 2, 0, 0, 1), Var("*g", "Shape", 1, 2, 0, 1, 1)},
       {"Define *d.Shape", "Global *g.Shape", "Procedure P()", "  *d\\Draw() : *g\\Draw(*g)",
        "EndProcedure"}},
      {"With blocks",
       {"Define *h.Holder, *s.Shape", "With *h \\ b ; node", "  \\Visit() : x=\\Visit(1)",
        "  Debug \\Visit()", "  *s\\Draw()", "EndWith", "\\Visit()"},
       {Var("*h", "Holder", 0, 2, 0, 0, 1), Var("*s", "Shape", 0, 7, 0, 0, 1)},
       {"Define *h.Holder, *s.Shape", "With *h \\ b ; node",
        "  \\Visit(*h\\b) : x=\\Visit(*h\\b, 1)", "  Debug \\Visit(*h\\b)", "  *s\\Draw(*s)",
        "EndWith", "\\Visit()"}},
  };
  // A fresh TestRun per case keeps the lines, records and log of one case out of the next.
  for (const CallCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestRun run;
    run.ctx.ClassEntries = CallModel();
    run.ctx.ObjectVariables = c.variables;
    run.SetLines(c.lines);
    InsertObjectArguments(run.ctx, c.level);
    EXPECT_EQ(run.Lines(), c.expected);
  }
}

// Variables typed with a structure reach objects through its fields, also
// through the brackets of a list, map or array element and a field that
// holds another structure; a structure alone takes no object argument.
TEST(InsertObjectArguments, FollowsTheFieldsOfStructures) {
  // The object passed is the whole chain up to the called method, brackets and their contents
  // included, such as m("k")\obj or arr(f(1))\obj. A name typed directly with a class and without
  // "*" (c) takes no argument. In a With block on an element, the With expression is put in front
  // of the field.
  const CallCase cases[] = {
      {"elements and fields",
       {"Debug slots()\\obj\\Draw() + m(\"k\")\\obj\\Move(1, 2)",
        "s\\obj\\Draw() : *ps\\obj\\Draw() : p\\in\\obj\\Draw()", "arr(f(1))\\obj\\Draw()"},
       {Var("slots", "Slot", 0, 0, 0, 0, 1), Var("m", "Slot", 0, 0, 0, 0, 1),
        Var("s", "Slot", 0, 0, 0, 0, 1), Var("*ps", "Slot", 0, 0, 0, 0, 1),
        Var("p", "Pair", 0, 0, 0, 0, 1), Var("arr", "Slot", 0, 0, 0, 0, 1)},
       {"Debug slots()\\obj\\Draw(slots()\\obj) + m(\"k\")\\obj\\Move(m(\"k\")\\obj, 1, 2)",
        "s\\obj\\Draw(s\\obj) : *ps\\obj\\Draw(*ps\\obj) : p\\in\\obj\\Draw(p\\in\\obj)",
        "arr(f(1))\\obj\\Draw(arr(f(1))\\obj)"}},
      {"untouched: unknown field, a field that is no object, untyped or class-typed names",
       {"s\\other\\Draw()", "s\\n\\Draw()", "t\\obj\\Draw()", "c\\Draw()"},
       {Var("s", "Slot", 0, 0, 0, 0, 1), Var("c", "Shape", 0, 0, 0, 0, 1)},
       {"s\\other\\Draw()", "s\\n\\Draw()", "t\\obj\\Draw()", "c\\Draw()"}},
      {"With an element",
       {"With slots()", "  \\obj\\Draw()", "EndWith"},
       {Var("slots", "Slot", 0, 0, 0, 0, 1)},
       {"With slots()", "  \\obj\\Draw(slots()\\obj)", "EndWith"}},
  };
  for (const CallCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestRun run;
    run.ctx.ClassEntries = CallModel();
    // Slot holds obj of class Shape and n of type i; Pair holds in of structure Slot, so p\in\obj
    // reaches a Shape through two fields.
    run.ctx.Structures = {{u"Slot", u"", {{u"obj", u"Shape"}, {u"n", u"i"}}},
                          {u"Pair", u"", {{u"in", u"Slot"}}}};
    run.ctx.ObjectVariables = c.variables;
    run.SetLines(c.lines);
    InsertObjectArguments(run.ctx, c.level);
    EXPECT_EQ(run.Lines(), c.expected);
  }
}

// Parent calls become calls of Owner_Method with *This first: Describe stays Base_Describe
// although private, and Grand, which lists no members, reaches Child_Init through its parent
// Child. An abstract parent method, or a class without a parent, turns the call into "." and logs
// an error. An unclosed bracket is closed before the ";" comment, calls outside methods and after
// ";" stay, and the blanks inside the arguments are kept, so "( F(a, b)" leaves two spaces.
TEST(TranslateParentCalls, CallsTheInheritedProcedure) {
  TestRun run;
  run.ctx.ClassEntries = {
      Class("Base", "",
            {Member("Method", "Init", "Base", ""),
             Member("Method", "Describe", "Base", "Privat_Base_"),
             Member("Abstract", "Area", "Base", "")}),
      Class("Child", "Base",
            {Member("Method", "Init", "Child", ""),
             Member("Method", "Describe", "Base", "Privat_Base_"),
             Member("Abstract", "Area", "Base", "")}),
      Class("Grand", "Child", {}),
      Class("Orphan", "", {}),
  };
  run.SetLines({
      "Class Child Extends Base",
      "  Method Init(x)",
      "    Parent\\Init(x) : Parent\\Describe()",
      "    y = Parent \\ Init ( F(a, b) , 2 ) + Parent\\Describe( ) ; Parent\\Init(x)",
      "    Parent\\Area()",
      "    Parent\\Init(x ; open",
      "  EndMethod",
      "  Parent\\Init(1)",
      "EndClass",
      "Class Grand Extends Child",
      "  Method Go() : Parent\\Init(7) : EndMethod",
      "EndClass",
      "Class Orphan",
      "  Method Go()",
      "    Parent\\Init(x)",
      "  EndMethod",
      "EndClass",
  });
  TranslateParentCalls(run.ctx);
  EXPECT_EQ(run.Lines(), (Lines{
                             "Class Child Extends Base",
                             "  Method Init(x)",
                             "    Base_Init(*This, x) : Base_Describe(*This)",
                             "    y = Base_Init(*This,  F(a, b) , 2 ) + Base_Describe(*This) "
                             "; Parent\\Init(x)",
                             "    .",
                             "    Base_Init(*This, x ); open",
                             "  EndMethod",
                             "  Parent\\Init(1)",
                             "EndClass",
                             "Class Grand Extends Child",
                             "  Method Go() : Child_Init(*This, 7) : EndMethod",
                             "EndClass",
                             "Class Orphan",
                             "  Method Go()",
                             "    .",
                             "  EndMethod",
                             "EndClass",
                         }));
  // Each error names the method with its arguments as written and the class that holds the call.
  EXPECT_EQ(run.platform.BoxLog(),
            "Quorbelix - Preprocessor - Error: Parent method \"Area()\" does Not exist in class "
            "\"Child\"!\n"
            "Quorbelix - Preprocessor - Error: Parent method \"Init(x)\" does Not exist in class "
            "\"Orphan\"!\n");
}

// Broken and unbalanced lines run through all four passes under three openings: no class, a class
// that extends itself, and a method outside any class.
TEST(MethodBodyPasses, SurviveBrokenLines) {
  // 5000 levels of brackets on each side of the call test deep nesting in both the object and the
  // arguments.
  const std::string opens(5000, '('), closes(5000, ')');
  const std::string deep = opens + "*s\\Draw(" + opens + closes + "\\Draw()" + closes + "\\";
  const Lines broken{
      "\\", "\\(", "x\\", "(\\(", "*s\\", "*s\\Draw(", ")))\\Draw()", "*s\\Draw())))",
      "Parent\\", "Parent\\Init(", "Parent\\Init(x ; note)", "Parent\\(", "Parent", "With",
      "With :", "With *s", "\\Draw()", "EndWith", "\\\\Draw()", "*\\Draw()", deep, "",
      "This\\", "Class", "EndClass", "Method", "EndMethod"};
  // What the passes make of the lines that are read as code; all others stay.
  const std::map<std::string, std::string> translated{
      {"*s\\Draw(", "*s\\Draw(*s, "},
      {"*s\\Draw())))", "*s\\Draw(*s))))"},
      {"\\Draw()", "\\Draw(*s)"},  // inside With *s
      {"This\\", "*This\\"},
  };
  const std::map<std::string, std::string> parentCalls{
      {"Parent\\Init(", "."},
      {"Parent\\Init(x ; note)", ".; note)"},
  };
  // Parent calls are translated only when the text opens with a Class line. Shape then has no
  // Init, so both translated Parent calls log an error with their written arguments.
  for (const char* prefix : {"", "Class Shape Extends Shape", "Method M()"}) {
    TestRun run;
    run.ctx.ClassEntries = CallModel();
    // Shape's parent is set to Shape itself, so Parent calls look up Shape.
    run.ctx.ClassEntries[0].Parent = U("Shape");
    // The only record is a Global *s at the very start, which every later line sees.
    run.ctx.ObjectVariables = {Var("*s", "Shape", 0, 0, 0, 1, 1)};
    Lines lines{prefix, "Method M()"};
    lines.insert(lines.end(), broken.begin(), broken.end());
    run.SetLines(lines);
    WriteThisAsPointer(run.ctx);
    RenameHiddenMembers(run.ctx);
    InsertObjectArguments(run.ctx, 1);
    TranslateParentCalls(run.ctx);
    Lines out = run.Lines();
    // No pass may add or drop a line, so the outputs are compared index by index.
    ASSERT_EQ(out.size(), lines.size()) << prefix;
    // rfind with position 0 tests whether the prefix starts with "Class".
    const bool inClass = std::string(prefix).rfind("Class", 0) == 0;
    Lines expected = lines;
    for (std::string& line : expected) {
      if (translated.count(line)) line = translated.at(line);
      else if (inClass && parentCalls.count(line)) line = parentCalls.at(line);
    }
    // The deep call gets its object argument; the call on a parenthesised
    // expression inside it has no meaningful translation and is not fixed.
    const size_t deepAt = size_t(std::find(lines.begin(), lines.end(), deep) - lines.begin());
    // rfind from position 0 checks only that the output begins with the deep call carrying *s. The
    // rest of that line is not checked, and it is replaced by the expected text before the full
    // comparison.
    EXPECT_EQ(out[deepAt].rfind(opens + "*s\\Draw(*s, " + opens + closes + "\\Draw(", 0), 0u)
        << prefix << ": the deep call lost its object argument";
    out[deepAt] = expected[deepAt];
    EXPECT_EQ(out, expected) << prefix;
    EXPECT_EQ(run.platform.BoxLog(),
              inClass ? "Quorbelix - Preprocessor - Error: Parent method \"Init()\" does Not "
                        "exist in class \"Shape\"!\n"
                        "Quorbelix - Preprocessor - Error: Parent method \"Init(x )\" does Not "
                        "exist in class \"Shape\"!\n"
                      : "")
        << prefix;
  }
}

// The index gives the answer of a plain search from the last record back.
TEST(ObjectVariableIndex, FindsWhatTheSearchFromTheEndFinds) {
  // A fixed seed keeps the 200 random rounds the same on every run.
  std::mt19937 random(7);
  auto pick = [&](int n) { return int64_t(random() % unsigned(n)); };
  const char* names[] = {"*a", "*A", "*b"};
  for (int round = 0; round < 200; ++round) {
    // Record depths run from level - 1 to level + 1, so shallower records, which never fit, are
    // mixed in. About one record in four is Global, and "*a" against "*A" checks that names match
    // without letter case.
    const int64_t level = 1 + pick(3);
    std::vector<ObjectVariable> records;
    const int count = int(pick(40));
    for (int k = 0; k < count; ++k)
      records.push_back(Var(names[pick(3)], "C", pick(12), pick(4), pick(2), pick(4) == 0 ? 1 : 0,
                            level - 1 + pick(3)));
    const ObjectVariableIndex index(records, level);
    for (int q = 0; q < 50; ++q) {
      const char* root = names[pick(3)];
      const SourcePosition at{pick(13), pick(5)};
      const bool inProcedure = pick(2) == 1;
      const SourcePosition start{pick(13), pick(5)};
      auto before = [](int64_t l1, int64_t t1, int64_t l2, int64_t t2) {
        return l1 < l2 || (l1 == l2 && t1 < t2);
      };
      ptrdiff_t expected = -1;
      // Reference search from the last record back, stopping at the first fit. A same-depth record
      // must stand strictly before at and be Global, or both outside a routine, or both inside one
      // with the record strictly after the procedure start. A deeper record must be Global or both
      // outside; a shallower record never fits.
      for (ptrdiff_t k = ptrdiff_t(records.size()) - 1; k >= 0 && expected < 0; --k) {
        const ObjectVariable& r = records[size_t(k)];
        if (!SameText(r.VarName, U(root))) continue;
        const bool outside = !r.InRoutine && !inProcedure;
        bool fits = false;
        if (r.Depth == level)
          fits = before(r.LineIndex, r.TokenIndex, at.line, at.token) &&
                 (r.IsGlobal || outside ||
                  (r.InRoutine && inProcedure &&
                   before(start.line, start.token, r.LineIndex, r.TokenIndex)));
        else if (r.Depth > level)
          fits = r.IsGlobal || outside;
        if (fits) expected = k;
      }
      ASSERT_EQ(index.Find(U(root), at, inProcedure, start), expected) << "round " << round;
    }
  }
}

// The passes as the driver runs them on one file, from the class parser on.
void TranslateBodies(TestRun& run, int64_t level) {
  MarkPlainLines(run.ctx);
  ParseClasses(run.ctx);
  // Here the variable records come from the source itself, whereas the table tests set
  // ctx.ObjectVariables by hand.
  CollectObjectVariables(run.ctx, level);
  WriteThisAsPointer(run.ctx);
  // Renaming needs the *This written by the step before, and the argument step needs the renamed
  // private names.
  RenameHiddenMembers(run.ctx);
  InsertObjectArguments(run.ctx, level);
  TranslateParentCalls(run.ctx);
}

TEST(MethodBodyPasses, TranslateShapeAndCircle) {
  TestRun run;
  Lines source = ShapeAndCircleSource();
  source.insert(source.end(), {
      "*c.Circle = NewObject.Circle()",
      "Debug *c\\Area()",
      "*c\\Grow(2)",
  });
  run.SetLines(source);
  // expected starts as the loaded lines, so only the listed indices may change; 16 declares *c,
  // and 17 and 18 are the two appended uses.
  Lines expected = run.Lines();
  expected[9] = "    MethodReturn 3.14 * *This\\Privat_Circle_radius * *This\\Privat_Circle_radius";
  expected[12] = "    *This\\Privat_Circle_radius = *This\\Privat_Circle_radius * f";
  expected[13] = "    Shape_Describe(*This)";
  expected[17] = "Debug *c\\Area(*c)";
  expected[18] = "*c\\Grow(*c, 2)";
  TranslateBodies(run, 1);
  EXPECT_EQ(run.Lines(), expected);
  // No pass reports an error for this source.
  EXPECT_EQ(run.platform.BoxLog(), "");
}

TEST(MethodBodyPasses, UseClassesAndVariablesOfAnIncludedFile) {
  TestRun run;
  run.SetLines({
      "Class Node",
      "  Public Method Visit()",
      "  EndMethod",
      "EndClass",
      "Class Holder",
      "  Public *b.Node",
      "  count.l",
      "  Method Run()",
      "  EndMethod",
      "  Public Method Go()",
      "    With This",
      "      \\count = \\Run() : \\b\\Visit()",
      "    EndWith",
      "  EndMethod",
      "EndClass",
      "Global *shared.Holder",
      "Define *local.Holder",
  });
  // The first file is read at depth 2. Its Global *shared and Define *local must still be in the
  // run's records when the second file is translated at depth 1, since that text declares neither.
  TranslateBodies(run, 2);
  // With This is rewritten like any This in a method body.
  EXPECT_EQ(run.Lines()[10], "    With *This");
  // count lacks Public and becomes Privat_Holder_count, as does the method Run, which then takes
  // *This. The public pointer b keeps its name and is passed as *This\b.
  EXPECT_EQ(run.Lines()[11],
            "      \\Privat_Holder_count = \\Privat_Holder_Run(*This) : \\b\\Visit(*This\\b)");

  run.SetLines({
      "Procedure Main()",
      "  *shared\\b\\Visit() : *local\\Go()",
      "EndProcedure",
      "*local\\Go() : *shared\\Go()",
      "Parent\\Go()",
  });
  TranslateBodies(run, 1);
  // Inside Main only the Global *shared of the deeper file is seen, not *local; outside procedures
  // both are. Parent\Go() outside any class stays and logs no error.
  EXPECT_EQ(run.Lines(), (Lines{
                             "Procedure Main()",
                             "  *shared\\b\\Visit(*shared\\b) : *local\\Go()",
                             "EndProcedure",
                             "*local\\Go(*local) : *shared\\Go(*shared)",
                             "Parent\\Go()",
                         }));
  EXPECT_EQ(run.platform.BoxLog(), "");
}

}  // namespace
}  // namespace qblx
