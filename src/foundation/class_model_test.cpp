/*
 * Tests of the class model. Each test loads source lines into a TestRun, runs ParseClasses, which
 * merges each class at its EndClass, and then compares the records or the message boxes the run's
 * platform collected. Show turns records into "^"-joined text so that whole member lists compare
 * to expected vectors. Parse puts the lines into the context before the parser reads them, and
 * Entry looks a class up by name. The ancestor tests build entries by hand and never run the
 * parser, so no merge happens there.
 */
#include "foundation/class_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_util.h"

namespace qblx {
namespace {

using Lines = std::vector<std::string>;

// A record as readable text: its fields joined by "^", with the encoded
// parameter list and initial value decoded.
std::string Show(const MemberEntry& m) {
  // Every kind except Attribute, prototypes included, shows its parameter list where Extra would
  // stand. Unlike PackMember, Show writes that list and the initial value decoded, so the
  // expectations stay readable.
  const bool methodLike = m.Kind != MemberKind::Attribute;
  return ToUtf8(Str(KindText(m.Kind)) + u"^" + m.Name + u"^" + m.Owner + u"^" + PrefixText(m) + u"^" + m.TypeText +
                u"^" + (methodLike ? ParameterListText(m) : m.Extra) + u"^" +
                DecodeText(m.Default));
}

// Renders each record in order, so a Members or AllMembers list compares to one expected vector.
std::vector<std::string> Show(const std::vector<MemberEntry>& members) {
  std::vector<std::string> out;
  for (const auto& m : members) out.push_back(Show(m));
  return out;
}

// SetLines must come first, because ParseClasses reads the lines from the context the run holds.
void Parse(TestRun& run, const Lines& lines, const ClassParseOptions& options = {}) {
  run.SetLines(lines);
  ParseClasses(run.ctx, options);
}

// FindClass ignores case, so Entry(run, "a") finds class A. For a missing class it records a test
// failure and returns a static empty entry, which lets the caller go on reading its lists instead
// of following a null pointer.
const ClassEntry& Entry(TestRun& run, const char* name) {
  const ClassEntry* entry = FindClass(run.ctx, U(name));
  EXPECT_NE(entry, nullptr) << name;
  static const ClassEntry none;
  return entry ? *entry : none;
}

// One member per declaration form. For example, "Method.l Get(*p.Point, x.l)" gives a Method that
// is private by default ("Privat_T_") with type ".l" and the list "*This, *p, x.l": the pointer's
// ".Point" is dropped from the spelling.
TEST(ClassModelParse, RecordsOfEachDeclarationForm) {
  struct Case {
    Lines body;
    std::vector<std::string> records;
  };
  const Case cases[] = {
      {{"Method.l Get(*p.Point, x.l)", "EndMethod"},
       {"Method^Get^T^Privat_T_^.l^*This, *p, x.l^"}},
      {{"Public Prototype Cb(a.s)"}, {"Prototype^Cb^T^^^a.s^"}},
      {{"Protect Method Run()", "EndMethod"}, {"Method^Run^T^Protect_^^*This^"}},
      {{"Public\tMethod\tDraw\t(a.l)", "EndMethod"}, {"Method^Draw^T^^^*This, a.l^"}},
      // A "*" after a blank is a multiplication, so the "." stays.
      {{"Method M(f.d = 2 * .5)", "EndMethod"}, {"Method^M^T^Privat_T_^^*This, f.d = 2 * .5^"}},
      // Collections keep the structure type of a pointer parameter and are
      // no attributes.
      {{"Public Abstract.s Walk(List *l.Node(), *q.Node, Array a.l(1))", "n.l"},
       {"Abstract^Walk^T^^.s^*This, List *l.Node(), *q, Array a.l(1)^",
        "Attribute^n^T^Privat_T_^.l^^"}},
      {{"Name$ = \"x\" : Count.l"},
       {"Attribute^Name$^T^Privat_T_^^^\"x\"", "Attribute^Count^T^Privat_T_^.l^^"}},
      {{"Count.l = 5 ; comment"}, {"Attribute^Count^T^Privat_T_^.l^^5"}},
      {{"Public *Next.Node = #Null"}, {"Attribute^Next^T^^.Node^*^#Null"}},
      {{"List Items.s()"}, {"Attribute^Items^T^Privat_T_^.s()^List ^"}},
      {{"Array *Nodes.Node(10)"}, {"Attribute^Nodes^T^Privat_T_^.Node(10)^Array *^"}},
      // The list's parentheses close, so the next attribute is seen again.
      {{"Public Map M.l() : Protect x.l"},
       {"Attribute^M^T^^.l()^Map ^", "Attribute^x^T^Protect_^.l^^"}},
      {{"BeginProtect", "a.l", "EndProtect", "b.l", "BeginPublic", "c.l", "Private d.l"},
       {"Attribute^a^T^Protect_^.l^^", "Attribute^b^T^Privat_T_^.l^^",
        "Attribute^c^T^^.l^^", "Attribute^d^T^Privat_T_^.l^^"}},
      // Method bodies and declaration parameters hold no attributes.
      {{"Public Method F(*a.Point)", "Protected x.l, *p", "EndMethod",
        "Prototype P(q.l, *r)", "y.l"},
       {"Method^F^T^^^*This, *a^", "Prototype^P^T^Privat_T_^^q.l, *r^",
        "Attribute^y^T^Privat_T_^.l^^"}},
      // A collection word without parentheses leaves the list counter open;
      // a List parameter of a later Prototype is still no attribute.
      {{"Array a.l", "Prototype P(List l.s())", "Method M()", "EndMethod"},
       {"Attribute^a^T^Privat_T_^.l^Array ^", "Prototype^P^T^Privat_T_^^List l.s()^",
        "Method^M^T^Privat_T_^^*This^"}},
  };
  // The body follows "Class T" with no EndClass, so only Members is checked. Each case must also
  // raise no message box.
  for (const Case& c : cases) {
    TestRun run;
    Lines lines{"Class T"};
    lines.insert(lines.end(), c.body.begin(), c.body.end());
    Parse(run, lines);
    ASSERT_EQ(run.ctx.ClassEntries.size(), 1u);
    // The case's first body line labels a failing comparison.
    EXPECT_EQ(Show(run.ctx.ClassEntries[0].Members), c.records) << c.body.front();
    EXPECT_EQ(run.platform.boxes.size(), 0u);
  }
}

TEST(ClassModelParse, ParameterRecords) {
  // A parameter as "name|type|form dimensions|default|spelling".
  const auto show = [](const MemberParameter& p) {
    // Indexed by ParameterForm in declaration order. Plain prints nothing, and the other words run
    // straight into the dimensions, as in "Array(1)".
    static const char* const kForms[] = {"", "Array", "List", "Map"};
    return ToUtf8(Str(p.name()) + u"|" + Str(p.type()) + u"|") + kForms[int(p.form())] +
           ToUtf8(Str(p.dimensions()) + u"|" + Str(p.defaultValue()) + u"|" + Str(p.spelling()));
  };
  struct Case {
    std::string declaration;
    bool takesObject;
    std::vector<std::string> parameters;
    std::string listText;  // as the generated declarations write it
  };
  // A spelling keeps the blank that follows its comma, as in " n.l=…", while the first parameter,
  // right after "(", has none.
  const Case cases[] = {
      // Commas inside strings and inner calls cut nothing.
      {R"(Method Greet(text$ = "Hello, World", n.l=Max(1, Len("a,b"))))",
       true,
       {R"(text$|||"Hello, World"|text$ = "Hello, World")",
        R"(n|.l||Max(1, Len("a,b"))| n.l=Max(1, Len("a,b")))"},
       R"(*This, text$ = "Hello, World", n.l=Max(1, Len("a,b")))"},
      // A pointer keeps its type in the record, not in the spelling, unless
      // a whole array, list or map is passed.
      {"Method Link(*p.Point, *q.Node = #Null, Array a.l(1), List *l.Node(), Map m.s())",
       true,
       {"*p|.Point|||*p", "*q|.Node||#Null| *q = #Null", "a|.l|Array(1)|| Array a.l(1)",
        "*l|.Node|List()|| List *l.Node()", "m|.s|Map()|| Map m.s()"},
       "*This, *p, *q = #Null, Array a.l(1), List *l.Node(), Map m.s()"},
      {"Method Run()", true, {}, "*This"},
      {"Method Pad( )", true, {}, "*This"},
      {"Method Bare", false, {}, ""},
      {"Prototype.l Cb(x.l, y.d = 1.5)", false, {"x|.l|||x.l", "y|.d||1.5| y.d = 1.5"},
       "x.l, y.d = 1.5"},
      {"Prototype None()", false, {}, ""},
      {R"(Abstract.s Name(lang.s = "en"))", true, {R"(lang|.s||"en"|lang.s = "en")"},
       R"(*This, lang.s = "en")"},
      // A parameter named like a collection word is no collection.
      {"Method Keep(List, x)", true, {"List||||List", "x|||| x"}, "*This, List, x"},
  };
  // "Public " keeps the prefix empty, and the EndClass runs the merge. Each declaration must then
  // give exactly one member record.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.declaration);
    TestRun run;
    Parse(run, {"Class T", "Public " + c.declaration, "EndClass"});
    ASSERT_EQ(run.ctx.ClassEntries.size(), 1u);
    ASSERT_EQ(run.ctx.ClassEntries[0].Members.size(), 1u);
    const MemberEntry& member = run.ctx.ClassEntries[0].Members[0];
    // TakesObject is true for Method and Abstract even with empty parentheses. It is false for a
    // Prototype and for "Method Bare", which has no parentheses.
    EXPECT_EQ(member.TakesObject, c.takesObject);
    std::vector<std::string> parameters;
    for (const MemberParameter& p : member.Parameters) parameters.push_back(show(p));
    EXPECT_EQ(parameters, c.parameters);
    EXPECT_EQ(ToUtf8(ParameterListText(member)), c.listText);
  }
}

// Three classes with the text "x.l" between them, which is outside any class and gives no record.
// "singleton class Quiet" checks that the header words are read in any letter case.
TEST(ClassModelParse, HeaderAndSkippedLines) {
  TestRun run;
  run.SetLines({"Singleton Class Logger", "a.l", "EndClass", "Class Child Extends Base",
                "b.l", "c.l", "EndClass", "x.l", "singleton class Quiet", "EndClass"});
  // Index 5 is Child's "c.l". Marking it Plain makes the parser skip it, so Child's record list
  // holds b alone.
  run.ctx.SourceLines[5].Kind = LineKind::Plain;
  ParseClasses(run.ctx);
  ASSERT_EQ(run.ctx.ClassEntries.size(), 3u);
  EXPECT_TRUE(run.ctx.ClassEntries[0].Singleton);
  EXPECT_TRUE(run.ctx.ClassEntries[2].Singleton) << "\"singleton\" is read in any letter case";
  EXPECT_EQ(run.ctx.ClassEntries[0].Parent, u"");
  EXPECT_FALSE(run.ctx.ClassEntries[1].Singleton);
  EXPECT_EQ(run.ctx.ClassEntries[1].Parent, u"Base");
  EXPECT_EQ(Show(run.ctx.ClassEntries[1].Members),
            (std::vector<std::string>{"Attribute^b^Child^Privat_Child_^.l^^"}));
  // The line itself is not changed by dropping a pointer's "*".
  EXPECT_EQ(run.Lines()[4], "b.l");
}

// With no parent, AllMembers is the own list. Packed with 7 fields, the method's parameter field
// is the encoded "*This" followed by an empty default. The attribute x carries the encoded "2",
// and the list L carries "List " in its Extra.
TEST(ClassModelMerge, WithoutParentAllMembersAreTheOwnNormalized) {
  TestRun run;
  Parse(run, {"Class A", "Public Method F()", "EndMethod", "x.l = 2", "List L.s()", "EndClass"});
  // Lower-case "a" still finds class A.
  const ClassEntry& a = Entry(run, "a");
  EXPECT_EQ(Show(a.AllMembers), Show(a.Members));
  std::string packed;
  for (const auto& m : a.AllMembers) packed += ToUtf8(PackMember(m, 7));
  EXPECT_EQ(packed, "Method^F^A^^^" + ToUtf8(EncodeText(u"*This")) +
                        "^|Attribute^x^A^Privat_A_^.l^^" + ToUtf8(EncodeText(u"2")) +
                        "|Attribute^L^A^Privat_A_^.s()^List ^|");
}

// Each case builds Parent, then "Child Extends Parent", both closed. Child's merge therefore runs
// when Parent's AllMembers already exists.
TEST(ClassModelMerge, InheritanceOrderOverridesAndClashes) {
  struct Case {
    const char* name;
    Lines parentBody;
    Lines childBody;
    std::vector<std::string> all;
    std::string boxes;
  };
  // Expected results, case by case. Overrides take the inherited places (Draw, then Area) and add
  // nothing. A public Size meeting a protected Size takes "Protect_", keeps both records and
  // raises one box. Private prefixes contain the owner, so the two Counts differ. An attribute
  // Name$ stays beside the method Name.
  const Case cases[] = {
      {"overriding methods take the inherited places",
       {"Public Method Draw()", "EndMethod", "Public Abstract Area()"},
       {"Public Method Area()", "EndMethod", "Public Method Draw()", "EndMethod"},
       {"Method^Draw^Child^^^*This^", "Method^Area^Child^^^*This^"},
       ""},
      {"a public member meeting a protected one takes its prefix",
       {"Protect Method Size()", "EndMethod"},
       {"Public Method Size()", "EndMethod"},
       {"Method^Size^Parent^Protect_^^*This^", "Method^Size^Child^Protect_^^*This^"},
       "Quorbelix - Preprocessor - Error: Object \"Size\" exsists twice in class \"Child\"!\n"},
      {"private members never clash",
       {"Count.l"},
       {"Count.l", "Public Extra.l"},
       {"Attribute^Count^Parent^Privat_Parent_^.l^^", "Attribute^Count^Child^Privat_Child_^.l^^",
        "Attribute^Extra^Child^^.l^^"},
       ""},
      {"an attribute does not override a method",
       {"Public Method Name()", "EndMethod"},
       {"Public Name$"},
       {"Method^Name^Parent^^^*This^", "Attribute^Name$^Child^^^^"},
       ""},
  };
  // Each case runs in a fresh TestRun, so boxes and classes never carry over from one case to the
  // next.
  for (const Case& c : cases) {
    TestRun run;
    Lines lines{"Class Parent"};
    lines.insert(lines.end(), c.parentBody.begin(), c.parentBody.end());
    lines.push_back("EndClass");
    lines.push_back("Class Child Extends Parent");
    lines.insert(lines.end(), c.childBody.begin(), c.childBody.end());
    lines.push_back("EndClass");
    Parse(run, lines);
    EXPECT_EQ(Show(Entry(run, "Child").AllMembers), c.all) << c.name;
    EXPECT_EQ(run.platform.BoxLog(), c.boxes) << c.name;
  }
}

// Value.l (Public) and Value.s (Protect) share a name. Both records end up with "Protect_" and
// both stay in AllMembers. The one box names the first record with its type.
TEST(ClassModelMerge, OwnMemberDeclaredTwice) {
  TestRun run;
  Parse(run, {"Class T", "Public Value.l", "Protect Value.s", "EndClass"});
  const ClassEntry& t = Entry(run, "T");
  EXPECT_EQ(Show(t.Members), (std::vector<std::string>{"Attribute^Value^T^Protect_^.l^^",
                                                       "Attribute^Value^T^Protect_^.s^^"}));
  EXPECT_EQ(t.AllMembers.size(), 2u);
  EXPECT_EQ(run.platform.BoxLog(),
            "Quorbelix - Preprocessor - Error: Object \"Value.l\" exsists twice in class \"T\"!\n");

  // Names compare without regard to case, so a.l, A.l and a.w form three pairs, and each pair
  // raises one box.
  TestRun three;
  Parse(three, {"Class T", "a.l", "A.l", "a.w", "EndClass"});
  EXPECT_EQ(three.platform.boxes.size(), 3u);  // one per pair
}

// Members inside compiler branches carry the directives that lead into
// their branch; the same member in two branches is no duplicate, and an
// override in a branch keeps the inherited member for the other compiles.
TEST(ClassModelMerge, MembersInCompilerBranches) {
  // Lists each member with its BranchOpen and BranchClose in brackets, so empty paths show as
  // "[]".
  const auto branches = [](const MemberList& members) {
    std::vector<std::string> out;
    for (const MemberEntry& m : members)
      out.push_back(ToUtf8(m.Name + u" [" + m.BranchOpen + u"] [" + m.BranchClose + u"]"));
    return out;
  };
  TestRun run;
  Parse(run, {"Class Base",
              "  CompilerIf #A = 1 ; a comment",
              "    Public x.i = 1",
              "  CompilerElseIf #B",
              "    Public x.i = 2",
              "    CompilerSelect #OS : CompilerCase 2",
              "      Public Method Go()", "      EndMethod",
              "    CompilerDefault",
              "      Public Method Go()", "      EndMethod",
              "    CompilerEndSelect",
              "  CompilerEndIf",
              "  Public Method Run()", "  EndMethod",
              "EndClass",
              "Class Child Extends Base",
              "  CompilerIf #C",
              "    Public Method Run()", "    EndMethod",
              "  CompilerEndIf",
              "EndClass",
              "Class Twice",
              "  CompilerIf #A : y.i : CompilerEndIf",
              "  CompilerIf #A : y.i : CompilerEndIf",
              "EndClass"});
  // BranchOpen holds the directives leading into the member's branch, outermost first, without the
  // comment. BranchClose holds the closers, innermost first. The two x records and the two Go
  // records therefore differ in BranchOpen and are not duplicates.
  EXPECT_EQ(branches(Entry(run, "Base").AllMembers),
            (std::vector<std::string>{
                "x [CompilerIf #A = 1] [CompilerEndIf]",
                "x [CompilerIf #A = 1 : CompilerElseIf #B] [CompilerEndIf]",
                "Go [CompilerIf #A = 1 : CompilerElseIf #B : CompilerSelect #OS : CompilerCase 2] "
                "[CompilerEndSelect : CompilerEndIf]",
                "Go [CompilerIf #A = 1 : CompilerElseIf #B : CompilerSelect #OS : CompilerCase 2 : "
                "CompilerDefault] [CompilerEndSelect : CompilerEndIf]",
                "Run [] []"}));
  // Child's Run lies in a branch, so it does not replace the inherited one. That gives Base's five
  // records plus Child's Run, six in all.
  const std::vector<std::string> child = branches(Entry(run, "Child").AllMembers);
  ASSERT_EQ(child.size(), 6u);
  // The inherited Run keeps index 4 and its Base owner. It is wrapped in a generated branch that
  // holds only when Child_Run is not defined as a prototype.
  EXPECT_EQ(child[4], "Run [CompilerIf Defined(Child_Run, #PB_Prototype) = #False] [CompilerEndIf]");
  EXPECT_EQ(child[5], "Run [CompilerIf #C] [CompilerEndIf]");
  EXPECT_EQ(Entry(run, "Child").AllMembers[4].Owner, u"Base");
  // Only the two declarations in branches of the same text are reported.
  EXPECT_EQ(run.platform.BoxLog(),
            "Quorbelix - Preprocessor - Error: Object \"y.i\" exsists twice in class \"Twice\"!\n");
}

// The viewer variant keeps the duplicate a.w with no box. With lineRef -1, each record's LineRef
// is the index of its own line: a.l is 1 and Method M is 3.
TEST(ClassModelViewer, LineRefsAndNoMessages) {
  const Lines source{"Class T", "a.l", "a.w", "Method M()", "EndMethod", "EndClass"};
  TestRun own;
  Parse(own, source, {true, -1});
  const ClassEntry& t = Entry(own, "T");
  ASSERT_EQ(t.AllMembers.size(), 3u);
  EXPECT_EQ(t.AllMembers[0].LineRef, 1);
  EXPECT_EQ(t.AllMembers[2].LineRef, 3);
  // The 8-field form appends LineRef after the empty default.
  EXPECT_EQ(ToUtf8(PackMember(t.AllMembers[2], 8)),
            "Method^M^T^Privat_T_^^" + ToUtf8(EncodeText(u"*This")) + "^^3|");
  EXPECT_TRUE(own.platform.boxes.empty());

  // Any lineRef other than -1 is given to every record, as for a class reached through an include.
  TestRun included;
  Parse(included, source, {true, 42});
  for (const auto& m : Entry(included, "T").Members) EXPECT_EQ(m.LineRef, 42);
}

// The aggregate sets Kind, Name, Owner, Prefix, TypeText, Extra, Default and LineRef in field
// order. 6 fields end after Extra, and 7 add the empty Default. 8 writes the same as 7 while
// LineRef is -1, and adds "12" once LineRef is set.
TEST(ClassModelPack, FieldCounts) {
  MemberEntry m{MemberKind::Attribute, u"F", u"A", HiddenPrefix::Protect, u".l", u"E", u"", -1};
  EXPECT_EQ(ToUtf8(PackMember(m, 6)), "Attribute^F^A^Protect_^.l^E|");
  EXPECT_EQ(ToUtf8(PackMember(m, 7)), "Attribute^F^A^Protect_^.l^E^|");
  EXPECT_EQ(ToUtf8(PackMember(m, 8)), "Attribute^F^A^Protect_^.l^E^|");
  m.LineRef = 12;
  EXPECT_EQ(ToUtf8(PackMember(m, 8)), "Attribute^F^A^Protect_^.l^E^^12|");
  // A method-like record's fifth field is its encoded parameter list.
  MemberEntry method{MemberKind::Method, u"G", u"A", HiddenPrefix::None, u"", u"", u"", -1};
  // In a method-like record, the encoded parameter list takes the place of Extra, and the comma
  // inside the string is kept.
  SetParameters(method, "*This, a.l, s$ = \"x, y\"");
  EXPECT_EQ(ToUtf8(PackMember(method, 6)),
            "Method^G^A^^^" + ToUtf8(EncodeText(u"*This, a.l, s$ = \"x, y\"")) + "|");
}

// Broken input must neither throw nor raise a box. The expected count shows which lines still open
// a class: a bare "Class" or "Class = 5" counts as one, and a stray EndClass opens none.
TEST(ClassModelRobustness, MalformedSourcesNeitherCrashNorMisreport) {
  struct Case {
    Lines lines;
    size_t classes;
  };
  const Case cases[] = {
      {{"EndClass", "x.l"}, 0},
      {{"Class", "x.l", "EndClass", "EndClass"}, 1},
      {{"Class = 5"}, 1},
      {{"Class A", "Method", "Method.l", "Method (x)", "Method.", "EndClass"}, 1},
      {{"Class A", "Method F(((", "x.l"}, 1},
      {{"Class A", "Method F))(", "EndMethod", "List", "List L.s(", "Array *", "*p", "Prototype",
        "Abstract)", ")))", "EndClass", "EndClass"},
       1},
      {{"Class A", "x.", ".", "*", "$", "= 5", ":", "Public", "List )", "EndClass"}, 1},
      {{"Singleton", "Class A Extends", "EndClass", "Class B Extends B", "EndClass"}, 2},
      {{"Class A", "Prototype.l", "Abstract F", "Method G(List", "EndClass"}, 1},
  };
  for (const Case& c : cases) {
    TestRun run;
    Parse(run, c.lines);
    EXPECT_EQ(run.ctx.ClassEntries.size(), c.classes) << c.lines.front();
    EXPECT_TRUE(run.platform.boxes.empty()) << c.lines.front();
  }
  TestRun run;
  // Merging a class the model does not hold must leave the model empty.
  MergeClassMembers(run.ctx, u"Missing", u"Missing");
  EXPECT_TRUE(run.ctx.ClassEntries.empty());
}

// The second EndClass after B must not merge B again. "C Extends C", naming itself as parent, ends
// up with its own member only and raises no box.
TEST(ClassModelRobustness, OnlyAnOpenClassIsMerged) {
  TestRun run;
  Parse(run, {"Class A", "Public Method F()", "EndMethod", "EndClass", "Class B Extends A",
              "Public g.l", "EndClass", "EndClass", "Class C Extends C", "Public h.l",
              "EndClass"});
  EXPECT_EQ(Show(Entry(run, "B").AllMembers),
            (std::vector<std::string>{"Method^F^A^^^*This^", "Attribute^g^B^^.l^^"}));
  EXPECT_EQ(Show(Entry(run, "C").AllMembers),
            (std::vector<std::string>{"Attribute^h^C^^.l^^"}));
  EXPECT_TRUE(run.platform.boxes.empty());
}

// The ancestor walk on hand-made entries: a line to a root, a parent the
// model does not hold, and a loop.
TEST(ClassModelAncestors, LinesAndDescent) {
  // Entries built by hand: C's parent "b" is found without regard to case, D's parent is not held,
  // and E and F name each other.
  TestRun run;
  for (const auto& [name, parent] : std::vector<std::pair<const char16_t*, const char16_t*>>{
           {u"A", u""}, {u"B", u"A"}, {u"C", u"b"}, {u"D", u"Missing"}, {u"E", u"F"},
           {u"F", u"E"}}) {
    ClassEntry entry;
    entry.Name = name;
    entry.Parent = parent;
    run.ctx.ClassEntries.push_back(entry);
  }
  const auto line = [&](const char16_t* name) {
    std::string names;
    for (const ClassEntry* entry : AncestorLine(run.ctx, *FindClass(run.ctx, name)))
      names += ToUtf8(entry->Name);
    return names;
  };
  EXPECT_EQ(line(u"C"), "CBA");
  EXPECT_EQ(line(u"D"), "D");
  // The model holds six classes, so the looping line stops after seven: E, F, E, F, E, F, E.
  EXPECT_EQ(line(u"E"), "EFEFEFE");  // a loop ends after the model's size plus one
  struct Case {
    const char16_t* name;
    const char16_t* ancestor;
    bool descends;
  } cases[] = {
      {u"C", u"a", true},      {u"c", u"B", true},  {u"A", u"C", false},
      {u"D", u"missing", true}, {u"D", u"A", false}, {u"E", u"F", true},
      {u"E", u"A", false},      {u"X", u"x", true},  {u"X", u"A", false},
      {u"", u"", false},
  };
  // D descends from "missing" because an ancestor may be the parent named by the last known class.
  // An unknown "X" is still itself ("x"), and an empty name matches nothing.
  for (const Case& c : cases)
    EXPECT_EQ(IsOrDescendsFrom(run.ctx, c.name, c.ancestor), c.descends)
        << ToUtf8(c.name) << " " << ToUtf8(c.ancestor);
}

// S has two abstract methods. T overrides Draw, so its first abstract member is Size, and U
// overrides Size too, leaving none.
TEST(ClassModelAbstract, FirstAbstractMemberIsInheritedUntilOverridden) {
  TestRun run;
  Parse(run, {"Class S", "Public Method Move()", "EndMethod", "Public Abstract Draw()",
              "Public Abstract Size()", "EndClass", "Class T Extends S", "Public Method Draw()",
              "EndMethod", "EndClass", "Class U Extends T", "Public Method Size()", "EndMethod",
              "EndClass"});
  const MemberEntry* ofS = FirstAbstractMember(Entry(run, "S"));
  const MemberEntry* ofT = FirstAbstractMember(Entry(run, "T"));
  ASSERT_TRUE(ofS && ofT);
  EXPECT_EQ(ofS->Name, u"Draw");
  EXPECT_EQ(ofT->Name, u"Size");
  EXPECT_EQ(FirstAbstractMember(Entry(run, "U")), nullptr);
}

}  // namespace
}  // namespace qblx
