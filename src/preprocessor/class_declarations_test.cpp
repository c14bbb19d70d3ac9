/*
 * Tests for the class passes. The helpers build class model records by hand, runs
 * InjectReleaseMethods and then GenerateClassDeclarations over source lines, and compares every
 * resulting line with the expected PureBasic text. Each test owns a fresh TestRun and must fill
 * ctx.ClassEntries before generating, because both walks look classes up there by name; a class
 * missing from the model still has its words rewritten but gets no class code. The end-to-end
 * tests instead let ParseClasses build the model and run the object statement passes in the
 * driver's order.
 */
#include "preprocessor/class_declarations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/class_model.h"
#include "preprocessor/object_statements.h"
#include "support/test_util.h"

namespace qblx {
namespace {

using Lines = std::vector<std::string>;

// Builds a method-like record (Method, Abstract, Prototype) from texts: kind and prefix are parsed
// from their words, and SetParameters fills in the parameter list. The two empty slots are the
// extra text and the initial value, which only attributes use.
MemberEntry Routine(const char* kind, const char* name, const char* owner, const char* prefix,
                    const char* type, const char* parameters) {
  MemberEntry record{KindFromText(U(kind)), U(name), U(owner), PrefixFromText(U(prefix)),
                     U(type), {}, {}};
  SetParameters(record, parameters);
  return record;
}

// The defaults give a public method (empty prefix) whose only parameter is *This and that has no
// return type, the form of a header written as Name().
MemberEntry Method(const char* name, const char* owner, const char* prefix = "",
                   const char* parameters = "*This", const char* type = "") {
  return Routine("Method", name, owner, prefix, type, parameters);
}

// `extra` is the text before the name as written in the class ("List ", "Map ", "*", "Array *");
// the first walk blanks a declaration only when extra followed by name equals the declared word,
// ignoring case. `initial` becomes a `*NewObject\<prefix><name>=<initial>` step of the
// constructor, for example x with 7 gives *NewObject\x=7.
MemberEntry Attribute(const char* name, const char* owner, const char* prefix, const char* type,
                      const char* extra = "", const char* initial = "") {
  return MemberEntry{MemberKind::Attribute, U(name), U(owner), PrefixFromText(U(prefix)), U(type), U(extra),
                     EncodeText(U(initial))};
}

// The two members every class receives from InjectReleaseMethods.
std::vector<MemberEntry> Injected(const char* owner) {
  // The private prefix matches the field names in the expected structures, for example
  // Privat_Shape_x64_Bug_QBLX_Workaround$[0]. QBLX_FreeObject stays public, so its field has no
  // prefix.
  const std::string prefix = "Privat_" + std::string(owner) + "_";
  return {Attribute("x64_Bug_QBLX_Workaround$", owner, prefix.c_str(), "[0]"),
          Method("QBLX_FreeObject", owner)};
}

// A class whose AllMembers equal its Members (no parent), the injected
// members appended.
ClassEntry OwnClass(const char* name, std::vector<MemberEntry> members, bool singleton = false) {
  // Appended last, so the workaround field and the QBLX_FreeObject field close every field list of
  // the expected structures.
  for (MemberEntry& m : Injected(name)) members.push_back(m);
  // Name, no parent, Members, AllMembers, singleton flag. Members feeds the Prototype and Declare
  // statements, while AllMembers feeds the fields and the constructor.
  return ClassEntry{U(name), {}, members, members, singleton};
}

// Must equal, character for character, the text that AddPrelude inserts.
Str Prelude() {
  return U(
      "CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : "
      "EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = "
      "#False : Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf : ");
}

// Runs the release injection and the declaration generator over the lines.
Lines Generate(TestRun& run, const Lines& source) {
  // Only this unit's two passes run. The model comes from the test, so the lines are never parsed
  // and the hand-built records alone decide the generated code.
  run.SetLines(source);
  InjectReleaseMethods(run.ctx);
  GenerateClassDeclarations(run.ctx);
  return run.Lines();
}

// Abstract Area gets a field but no function pointer in the constructor; private Describe gets its
// prefix in the field and in the pointer step.
ClassEntry Shape() {
  return OwnClass("Shape", {Routine("Abstract", "Area", "Shape", "", ".d", "*This"),
                            Method("Describe", "Shape", "Privat_Shape_")});
}

// Circle overrides Area and inherits Describe. Members holds only Circle's own records, so its
// declarations name Circle_Area, Circle_Grow and Circle_QBLX_FreeObject and nothing of Shape.
ClassEntry Circle() {
  ClassEntry circle;
  circle.Name = U("Circle");
  circle.Parent = U("Shape");
  const MemberEntry radius = Attribute("radius", "Circle", "Privat_Circle_", ".d", "", "1.5");
  const MemberEntry area = Method("Area", "Circle", "", "*This", ".d");
  const MemberEntry grow = Method("Grow", "Circle", "", "*This, f.d");
  const std::vector<MemberEntry> injected = Injected("Circle");
  circle.Members = {radius, area, grow, injected[0], injected[1]};
  const ClassEntry shape = Shape();
  // The order is the parent's layout with overrides in place: Circle's Area and Circle's release
  // method take Shape's slots, and Shape's Describe and workaround stay at their positions.
  // Circle's own radius, Grow and workaround follow. The expected structure and constructor list
  // the fields in exactly this order.
  circle.AllMembers = {area, shape.AllMembers[1], shape.AllMembers[2], injected[1], radius,
                       grow, injected[0]};
  return circle;
}

Lines ShapeAndCircle() { return ShapeAndCircleSource(); }

// Their translation. This inside the bodies and Parent calls are left to the
// method body passes.
Lines ShapeAndCircleTranslated() {
  // Each class keeps its line count. The Class line carries the declarations and Structure. The
  // first method line gets the fields, EndStructure, the constructor and the Procedure header. The
  // EndClass line becomes the release procedure. Circle's Structure line ends in two blanks where
  // Extends and the class name Shape were blanked, because a parent that is a class is merged into
  // the flat structure.
  return {
      "Prototype.d Shape_Area(*This) : Declare.d Shape_Area(*This) : Prototype "
      "Shape_Describe(*This) "
      ": Declare Shape_Describe(*This) : Prototype Shape_QBLX_FreeObject(*This) : Declare "
      "Shape_QBLX_FreeObject(*This) : Structure Shape",
      "   ",
      R"(  Area.Shape_Area : Privat_Shape_Describe.Shape_Describe : Privat_Shape_x64_Bug_QBLX_Workaround$[0] : )"
      R"(QBLX_FreeObject.Shape_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure )"
      R"(Shape_QBLX_NewObject() : Protected *NewObject.Shape = AllocateMemory(SizeOf(Shape)) : )"
      R"(InitializeStructure(*NewObject, Shape) : *NewObject\Privat_Shape_Describe=@Shape_Describe() : )"
      R"(*NewObject\QBLX_FreeObject=@Shape_QBLX_FreeObject() : ProcedureReturn *NewObject : )"
      R"(EndProcedure : EnableDebugger : Procedure Shape_Describe(*This.Shape))",
      "    Debug 1",
      "  EndProcedure",
      "  DisableDebugger : Procedure Shape_QBLX_FreeObject(*This.Shape) : ClearStructure(This, "
      "Shape) "
      ": FreeMemory(This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : ",
      "Prototype.d Circle_Area(*This) : Declare.d Circle_Area(*This) : Prototype "
      "Circle_Grow(*This, "
      "f.d) : Declare Circle_Grow(*This, f.d) : Prototype Circle_QBLX_FreeObject(*This) : Declare "
      "Circle_QBLX_FreeObject(*This) : Structure Circle  ",
      "  ",
      R"(   Area.Circle_Area : Privat_Shape_Describe.Shape_Describe : Privat_Shape_x64_Bug_QBLX_Workaround$[0] : )"
      R"(QBLX_FreeObject.Circle_QBLX_FreeObject : Privat_Circle_radius.d : Grow.Circle_Grow : )"
      R"(Privat_Circle_x64_Bug_QBLX_Workaround$[0] : EndStructure : DisableDebugger : Procedure )"
      R"(Circle_QBLX_NewObject() : Protected *NewObject.Circle = AllocateMemory(SizeOf(Circle)) : )"
      R"(InitializeStructure(*NewObject, Circle) : *NewObject\Area=@Circle_Area() : )"
      R"(*NewObject\Privat_Shape_Describe=@Shape_Describe() : )"
      R"(*NewObject\QBLX_FreeObject=@Circle_QBLX_FreeObject() : *NewObject\Privat_Circle_radius=1.5 : )"
      R"(*NewObject\Grow=@Circle_Grow() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : )"
      R"(Procedure.d Circle_Area(*This.Circle))",
      R"(    ProcedureReturn 3.14 * This\radius * This\radius)",
      "  EndProcedure",
      "   Procedure Circle_Grow(*This.Circle, f.d)",
      R"(    This\radius = This\radius * f)",
      R"(    Parent\Describe())",
      "  EndProcedure",
      "  DisableDebugger : Procedure Circle_QBLX_FreeObject(*This.Circle) : ClearStructure(This, "
      "Circle) : FreeMemory(This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : ",
  };
}

TEST(ClassDeclarations, TranslatesBaseAndDerivedClass) {
  TestRun run;
  run.ctx.ClassEntries = {Shape(), Circle()};
  EXPECT_EQ(Generate(run, ShapeAndCircle()), ShapeAndCircleTranslated());
  // An empty box log means no pass reported an error.
  EXPECT_EQ(run.platform.BoxLog(), "");
}

// A Singleton constructor keeps its object in a Static pointer and allocates only while it is 0.
// The release procedure returns This instead of clearing and freeing it.
TEST(ClassDeclarations, SingletonKeepsOneObjectAndNeverFreesIt) {
  TestRun run;
  ClassEntry shape = Shape();
  shape.Singleton = true;
  run.ctx.ClassEntries = {shape};
  const Lines out = Generate(run, {"Singleton Class Shape", "  Public Abstract.d Area()",
                                   "  Method Describe()", "  EndMethod", "EndClass"});
  ASSERT_EQ(out.size(), 5u);
  // The leading blank is what remains of "Singleton " after the second walk replaces that word
  // with empty text.
  EXPECT_EQ(out[0].substr(0, 28), " Prototype.d Shape_Area(*Thi");
  EXPECT_NE(
      out[2].find("Procedure Shape_QBLX_NewObject() : Static *NewObject.Shape : If *NewObject "
                  "= 0 : *NewObject = AllocateMemory(SizeOf(Shape)) : InitializeStructure("
                  "*NewObject, Shape) : *NewObject\\Privat_Shape_Describe=@Shape_Describe() : "
                  "*NewObject\\QBLX_FreeObject=@Shape_QBLX_FreeObject() : EndIf : "
                  "ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure "
                  "Shape_Describe(*This.Shape)"),
      std::string::npos)
      << out[2];
  EXPECT_EQ(
      out[4],
      "  DisableDebugger : Procedure Shape_QBLX_FreeObject(*This.Shape) : ProcedureReturn This "
      ": EndProcedure : EnableDebugger : ");
}

// The constructor takes the parameters of a public Init, without *This, and calls Init with them
// as arguments. The expected calls show how each argument is formed: List and Map keywords are
// removed (leaving a double blank), array dimensions become "()", and a default value is cut off
// (leaving the trailing blank before ")"). A lowercase init still counts, while a private Init
// (prefix Privat_C_) gives no parameters and no call.
TEST(ClassDeclarations, ConstructorTakesAndPassesThePublicInitParameters) {
  struct Case {
    const char* header;
    const char* name;
    const char* prefix;
    const char* parameters;  // as the class parser stores them
    const char* procedure;   // the constructor's parameter list
    const char* call;        // the Init call before ProcedureReturn, or ""
  };
  const Case cases[] = {
      {"Public Method Init(a.i, List l.s())", "Init", "", "*This, a.i, List l.s()",
       "a.i, List l.s()", R"(*NewObject\Init(*NewObject, a.i,  l.s()))"},
      {"Public Method Init(name.s, legs.l = 4)", "Init", "", "*This, name.s, legs.l = 4",
       "name.s, legs.l = 4", R"(*NewObject\Init(*NewObject, name.s, legs.l ))"},
      {"Public Method Init(Array a.l(1), Map m.s())", "Init", "", "*This, Array a.l(1), Map m.s()",
       "Array a.l(1), Map m.s()", R"(*NewObject\Init(*NewObject,  a.l(),  m.s()))"},
      {"Public Method init()", "init", "", "*This", "", R"(*NewObject\init(*NewObject))"},
      {"Method Init(x.l)", "Init", "Privat_C_", "*This, x.l", "", ""},
  };
  for (const Case& c : cases) {
    TestRun run;
    run.ctx.ClassEntries = {OwnClass("C", {Method(c.name, "C", c.prefix, c.parameters)})};
    // The Init header is the class's first method, so the second output line holds the whole class
    // code in front of it.
    const std::string line = Generate(run, {"Class C", c.header, "EndMethod", "EndClass"})[1];
    // One pointer step per method of AllMembers, in order: the Init record first, then the
    // injected QBLX_FreeObject.
    const std::string pointers = std::string(R"(*NewObject\)") + c.prefix + c.name + "=@C_" +
                                 c.name +
                                 R"(() : *NewObject\QBLX_FreeObject=@C_QBLX_FreeObject() : )";
    const std::string expected =
        std::string("EndStructure : DisableDebugger : Procedure C_QBLX_NewObject(") + c.procedure +
        ") : Protected *NewObject.C = AllocateMemory(SizeOf(C)) : InitializeStructure(*NewObject, "
        "C) : " +
        pointers + (*c.call ? std::string(c.call) + " : " : "") +
        "ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure C_" + c.name +
        "(*This.C";
    EXPECT_NE(line.find(expected), std::string::npos) << c.header << "\n" << line;
  }
}

// The release procedure calls *This\Release(*This) only for a method named Release in any letter
// case, with no hidden prefix, in a class that is not a Singleton. A private Release, a Singleton
// class or a name like Releases gets no call.
TEST(ClassDeclarations, ReleaseProcedureCallsAPublicReleaseMethodOfNormalClasses) {
  struct Case {
    const char* name;
    const char* prefix;
    bool singleton;
    bool called;
  };
  const Case cases[] = {{"Release", "", false, true},
                        {"release", "", false, true},
                        {"Release", "", true, false},
                        {"Release", "Privat_C_", false, false},
                        {"Releases", "", false, false}};
  for (const Case& c : cases) {
    TestRun run;
    run.ctx.ClassEntries = {OwnClass("C", {Method(c.name, "C", c.prefix)}, c.singleton)};
    // The source method X has no record, and the Release record has no source line. The call comes
    // only from the model, and it lands in the release procedure on the EndClass line.
    const Lines out = Generate(run, {"Class C", "Method X()", "EndMethod", "EndClass"});
    const bool called =
        out[3].find(R"(Procedure C_QBLX_FreeObject(*This.C) : *This\Release(*This) : )") !=
        std::string::npos;
    EXPECT_EQ(called, c.called) << c.name << " " << c.prefix << " " << c.singleton << "\n"
                                << out[3];
  }
}

// With no method of its own, the class's first method is the injected QBLX_FreeObject on the
// EndClass line. So fields, constructor and release procedure all go there. Attribute lines keep
// only their indentation and any comment; "*next.P" and "List Protect_items.s()" show the extra
// text placed before prefix and name in the field.
TEST(ClassDeclarations, ClassWithoutOwnMethodsGetsEverythingOnItsEndClassLine) {
  TestRun run;
  run.ctx.ClassEntries = {
      OwnClass("P", {Attribute("x", "P", "", ".l", "", "7"), Attribute("next", "P", "", ".P", "*"),
                     Attribute("items", "P", "Protect_", ".s()", "List ")})};
  const Lines out = Generate(run, {"Class P", "  Public x.l = 7 ; start", "  Public *next.P",
                                   "  Protect List items.s()", "EndClass"});
  const Lines expected = {
      "Prototype P_QBLX_FreeObject(*This) : Declare P_QBLX_FreeObject(*This) : Structure P",
      "   ; start", "   ", "   ",
      R"(  x.l : *next.P : List Protect_items.s() : Privat_P_x64_Bug_QBLX_Workaround$[0] : )"
      R"(QBLX_FreeObject.P_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure )"
      R"(P_QBLX_NewObject() : Protected *NewObject.P = AllocateMemory(SizeOf(P)) : )"
      R"(InitializeStructure(*NewObject, P) : *NewObject\x=7 : )"
      R"(*NewObject\QBLX_FreeObject=@P_QBLX_FreeObject() : ProcedureReturn *NewObject : )"
      R"(EndProcedure : EnableDebugger : DisableDebugger : Procedure P_QBLX_FreeObject(*This.P) : )"
      R"(ClearStructure(This, P) : FreeMemory(This) : ProcedureReturn 0 : EndProcedure : )"
      R"(EnableDebugger : )"};
  EXPECT_EQ(out, expected);
}

// Prototype and Abstract members become typed fields that the constructor never assigns. Extends
// Base stays because Base is no class in the model. BeginProtect and EndProtect lines keep only
// their tab, and Map and Array attributes move into the structure with their keywords.
TEST(ClassDeclarations, MemberDeclarationsAreBlankedAndPrototypesBecomeFields) {
  TestRun run;
  run.ctx.ClassEntries = {OwnClass(
      "C",
      {Routine("Prototype", "Cb", "C", "", ".l", "a.s"),
       Routine("Abstract", "Draw", "C", "Protect_", "", "*This"),
       Attribute("a", "C", "Privat_C_", ".l"), Attribute("b", "C", "Privat_C_", ".s"),
       Attribute("Name$", "C", "Privat_C_", ""), Attribute("m", "C", "Privat_C_", ".i()", "Map "),
       Attribute("nodes", "C", "Privat_C_", ".Node(10)", "Array *"), Method("Run", "C")})};
  const Lines out =
      Generate(run, {"Class C Extends Base", "  Prototype.l Cb(a.s) : a.l", "\tBeginProtect",
                     "  Abstract Draw() ; later", "\tEndProtect", "  b.s : Name$", "  Map m.i()",
                     "  Array *nodes.Node(10)", "  Method Run()", "  EndMethod", "EndClass"});
  EXPECT_EQ(
      out[0],
      "Prototype.l C_Cb(a.s) : Declare.l C_Cb(a.s) : Prototype C_Draw(*This) : Declare "
      "C_Draw(*This) : Prototype C_Run(*This) : Declare C_Run(*This) : Prototype "
      "C_QBLX_FreeObject(*This) : Declare C_QBLX_FreeObject(*This) : Structure C Extends Base");
  EXPECT_EQ(out[1], "   ");
  EXPECT_EQ(out[2], "\t");
  EXPECT_EQ(out[3], "  ; later");
  EXPECT_EQ(out[4], "\t");
  EXPECT_EQ(out[5], "   ");
  EXPECT_EQ(out[6], "  ");
  EXPECT_EQ(out[7], "  ");
  // The prototype member is a typed field without a pointer in the constructor.
  EXPECT_EQ(out[8].substr(0, 40), "  Cb.C_Cb : Protect_Draw.C_Draw : Privat");
  EXPECT_NE(out[8].find("C_QBLX_NewObject() : Protected *NewObject.C"), std::string::npos);
  EXPECT_EQ(out[8].find("=@C_Cb"), std::string::npos);
  EXPECT_EQ(out[8].find("=@C_Draw"), std::string::npos);
  EXPECT_NE(out[8].find("Map Privat_C_m.i() : Array *Privat_C_nodes.Node(10) : "),
            std::string::npos);
}

// Only the name and the first "(" are rewritten. *This.C goes after the first "(" wherever it
// stands ("Odd) (x)"). No comma is added when the next non-blank token is ")" ("Get( )"). An
// unclosed list still gets *This, and a header with no "(" keeps only its renamed procedure name.
TEST(ClassDeclarations, MethodHeadersTakeThisAsFirstParameter) {
  struct Case {
    const char* header;
    const char* expected;
  };
  // The model holds only the first method here; the headers need no record.
  const Case cases[] = {
      {"Method.d Area()", "Procedure.d C_Area(*This.C)"},
      {"method Run(a.l, *p)", "Procedure C_Run(*This.C, a.l, *p)"},
      {"Method Get( ) ; note", "Procedure C_Get(*This.C ) ; note"},
      {"Method Odd) (x)", "Procedure C_Odd) (*This.C, x)"},
      {"Method Open(a.l", "Procedure C_Open(*This.C, a.l"},
      {"Method NoList", "Procedure C_NoList"},
  };
  for (const Case& c : cases) {
    TestRun run;
    // The model holds only the injected members, because MethodHeader renames from the tokens and
    // needs no record. First is the first method, so the class code lands on its line and leaves
    // the checked headers plain.
    run.ctx.ClassEntries = {OwnClass("C", {})};
    const Lines out = Generate(
        run, {"Class C", "Method First()", "EndMethod", c.header, "EndMethod", "EndClass"});
    EXPECT_EQ(out[3], c.expected) << c.header;
  }
}

// The second walk reads a line of generated class code as one piece where
// no token can reach across the code's edges and the code holds no word it
// rewrites. Defaults, names and method lines that break one of those
// conditions must come out exactly as when every line is scanned in full.
TEST(ClassDeclarations, GeneratedCodeReadAsOnePieceChangesNothing) {
  // Each initial value, attribute name and first-method layout is meant to break one condition of
  // CodeReadableAsOnePiece or to pass it. Some hold words the second walk rewrites (Public,
  // Protect, Class, Method, EndClass), some hold literals left open or a ";", and some first lines
  // lack the single blank around Method or have words before it.
  const char* const initials[] = {"0", "\"Class 0\"", "1.ePublic", "1.5ePublic", "$ABClass",
                                  "12Method", "*Public", "x.p-Public", "\"open", "'x",
                                  "a;b", "\"a;b\" + Protect", "Protected", "% Public"};
  const char* const names[] = {"count", "Public", "EndClass", "Protect_x"};
  const char* const firstLines[] = {"  Public Method Draw()", "Method Draw()",
                                    "  Public Method\tDraw()", "  Method.l Draw()",
                                    "x : Method Draw()", "  Class Method Draw()",
                                    "Public  Method *Draw()"};
  for (const char* initial : initials) {
    for (const char* name : names) {
      for (const char* first : firstLines) {
        Lines outcomes[2];
        // Only with skipIrrelevantLines set does the first walk record generated code for
        // one-piece reading. Equal outcomes for both settings show that the shortcut changes no
        // output. The code is generated at EndClass for the earlier first-method line, which is
        // the branch that records it.
        for (const bool shortcuts : {false, true}) {
          TestRun run;
          run.ctx.skipIrrelevantLines = shortcuts;
          run.ctx.ClassEntries = {OwnClass(
              "C", {Attribute(name, "C", "", ".s", "", initial), Method("Draw", "C")})};
          outcomes[shortcuts] =
              Generate(run, {"Class C", first, "EndMethod", "Method Two()", "EndMethod",
                             "EndClass"});
        }
        EXPECT_EQ(outcomes[1], outcomes[0]) << initial << " | " << name << " | " << first;
      }
    }
  }
}

// Malformed blocks must neither crash nor report errors. A nameless Class still becomes Structure
// but gets no class code. An EndClass with no open class changes nothing. A block without EndClass
// gets declarations from the second walk but no fields, because GenerateClassCode runs only at
// EndClass. A whole block on one line is rewritten in place.
TEST(ClassDeclarations, BrokenClassBlocksDoNotCrash) {
  const std::string header =
      "Prototype C_A(*This) : Declare C_A(*This) : Prototype C_QBLX_FreeObject(*This) : "
      "Declare C_QBLX_FreeObject(*This) : ";
  const std::string members =
      "A.C_A : Privat_C_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.C_QBLX_FreeObject : "
      "EndStructure : ";
  const std::string constructor =
      "DisableDebugger : Procedure C_QBLX_NewObject() : Protected *NewObject.C = "
      "AllocateMemory(SizeOf(C)) : InitializeStructure(*NewObject, C) : *NewObject\\A=@C_A() : "
      "*NewObject\\QBLX_FreeObject=@C_QBLX_FreeObject() : ProcedureReturn *NewObject : "
      "EndProcedure : EnableDebugger : ";
  const std::string release =
      "DisableDebugger : Procedure C_QBLX_FreeObject(*This.C) : ClearStructure(This, C) : "
      "FreeMemory(This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : ";
  // Expected lines equal to "?" have their output overwritten with "?" before the comparison, so
  // only those lines go unchecked.
  const std::string notFixed = "?";  // a line of a block too broken for a defined result
  const struct {
    Lines source, expected;
  } cases[] = {
      {{"Class", "  x.l", "  Method A()", "  EndMethod", "EndClass"},
       {"Structure", "  x.l", "  Method A()", "  EndMethod", "EndClass"}},
      {{"EndClass", "Method A()", "EndMethod"}, {"EndClass", "Method A()", "EndMethod"}},
      {{"Class C", "  Method A(", "  EndMethod"},
       {header + "Structure C", "  Procedure C_A(*This.C, ", "  EndProcedure"}},
      {{"Class C Extends", "Method", "EndClass Method"},
       {header + "Structure C Extends", "Procedure", notFixed}},
      {{"", "Class C : Method A() : EndMethod : EndClass", ""},
       {"",
        header + "Structure C : " + members + constructor +
            "Procedure C_A(*This.C) : EndProcedure :   " + release,
        ""}},
  };
  for (const auto& c : cases) {
    TestRun run;
    run.ctx.ClassEntries = {OwnClass("C", {Method("A", "C")})};
    Lines out = Generate(run, c.source);
    // The passes only change text inside lines and never add or remove one.
    ASSERT_EQ(out.size(), c.source.size()) << c.source[0];
    for (size_t i = 0; i < out.size(); ++i)
      if (c.expected[i] == notFixed) out[i] = notFixed;
    EXPECT_EQ(out, c.expected) << c.source[0];
    EXPECT_EQ(run.platform.BoxLog(), "") << c.source[0];
  }
  TestRun run;
  // With an empty model, a nameless Class still turns into Structure with no declarations, since
  // the lookup of a missing name finds no class.
  EXPECT_EQ(Generate(run, {"Class", "EndClass"}), (Lines{"Structure", "EndClass"}));
}

// Class D has no record, so its words and the method header are still rewritten with D, but
// GenerateClassCode finds no entry and no EndStructure is written.
TEST(ClassDeclarations, ClassRenamedByAnEarlierPassGetsNoClassCode) {
  TestRun run;
  run.ctx.ClassEntries = {OwnClass("C", {Method("A", "C")})};
  run.SetLines({"Class D", "Method A()", "EndMethod", "EndClass"});
  InjectReleaseMethods(run.ctx);
  GenerateClassDeclarations(run.ctx);
  const Lines out = run.Lines();
  EXPECT_EQ(out[0], "Structure D");
  EXPECT_EQ(out[1], "Procedure D_A(*This.D)");
  EXPECT_EQ(out[3].find("EndStructure"), std::string::npos);
}

// Lines of kind Plain are skipped by both passes, so the whole block comes out unchanged.
TEST(ClassDeclarations, PlainLinesAreLeftAlone) {
  TestRun run;
  run.ctx.ClassEntries = {OwnClass("C", {Method("A", "C")})};
  run.SetLines({"Class C", "Method A()", "EndMethod", "EndClass"});
  for (SourceLine& line : run.ctx.SourceLines) line.Kind = LineKind::Plain;
  InjectReleaseMethods(run.ctx);
  GenerateClassDeclarations(run.ctx);
  EXPECT_EQ(run.Lines(), (Lines{"Class C", "Method A()", "EndMethod", "EndClass"}));
}

// InjectReleaseMethods matches EndClass in any letter case and keeps the comment after it. The
// Singleton form, recognized by the word before Class, returns This. The final EndClass comes
// after the class name was cleared, so it gets nothing.
TEST(ClassDeclarations, InjectsTheReleaseMethodBeforeEachEndClass) {
  TestRun run;
  run.SetLines(
      {"Class A", "EndClass ; a", "Singleton Class B Extends A", "  endclass", "EndClass"});
  InjectReleaseMethods(run.ctx);
  EXPECT_EQ(
      run.Lines(),
      (Lines{"Class A",
             "x64_Bug_QBLX_Workaround$[0] : Public Method QBLX_FreeObject() : ClearStructure(This, "
             "A) : FreeMemory(This) : MethodReturn 0 : EndMethod : EnableDebugger : EndClass ; a",
             "Singleton Class B Extends A",
             "  x64_Bug_QBLX_Workaround$[0] : Public Method QBLX_FreeObject() : MethodReturn This "
             ": EndMethod : EnableDebugger : EndClass",
             "EndClass"}));
}

// Only Members count, so the inherited Describe is left out. The name lookup ignores case
// ("circle"), and an unknown or empty name yields empty text.
TEST(ClassDeclarations, BuildsDeclarationsOfOwnMethodsOnly) {
  TestRun run;
  run.ctx.ClassEntries = {Shape(), Circle()};
  EXPECT_EQ(ToUtf8(BuildMethodDeclarations(run.ctx, u"circle")),
            "Prototype.d Circle_Area(*This) : Declare.d Circle_Area(*This) : Prototype "
            "Circle_Grow(*This, f.d) : Declare Circle_Grow(*This, f.d) : Prototype "
            "Circle_QBLX_FreeObject(*This) : Declare Circle_QBLX_FreeObject(*This) : ");
  EXPECT_EQ(BuildMethodDeclarations(run.ctx, u"Nothing"), u"");
  EXPECT_EQ(BuildMethodDeclarations(run.ctx, u""), u"");
}

// The prelude goes even into an empty first line. With no lines at all, AddPrelude leaves the list
// empty.
TEST(ClassDeclarations, PreludeGoesInFrontOfTheFirstLine) {
  const std::string prelude = ToUtf8(Prelude());
  TestRun run;
  run.SetLines({"", "x = 1"});
  AddPrelude(run.ctx);
  EXPECT_EQ(run.Lines(), (Lines{prelude, "x = 1"}));
  TestRun empty;
  AddPrelude(empty.ctx);
  EXPECT_TRUE(empty.ctx.SourceLines.empty());
}

// The passes of this unit in the driver's order, with the class parser
// building the model from the lines.
Lines Translate(TestRun& run, const Lines& source) {
  run.SetLines(source);
  // The injection runs before ParseClasses, so the parsed model holds the workaround attribute and
  // QBLX_FreeObject just as the hand-built models do. The prelude is added last, in front of the
  // first line's final text.
  InjectReleaseMethods(run.ctx);
  ParseClasses(run.ctx);
  TranslateFreeObject(run.ctx);
  TranslateNewObject(run.ctx, 1);
  GenerateClassDeclarations(run.ctx);
  AddPrelude(run.ctx);
  return run.Lines();
}

TEST(ClassDeclarationsEndToEnd, TranslatesClassesAndTheirUse) {
  TestRun run;
  Lines source = ShapeAndCircle();
  // The appended uses exercise the object statement passes: NewObject becomes a call of the
  // constructor procedure, and FreeObject becomes a call through the object's QBLX_FreeObject
  // field.
  for (const char* use :
       {"*c.Circle = NewObject.Circle()", "*c = FreeObject", "*s = NewObject.Shape()"})
    source.push_back(use);
  Lines expected = ShapeAndCircleTranslated();
  expected[0].insert(0, ToUtf8(Prelude()));
  for (const char* use : {"*c.Circle = Circle_QBLX_NewObject()", R"(*c = *c\QBLX_FreeObject())",
                          "*s = @Shape_Area()"})
    expected.push_back(use);
  EXPECT_EQ(Translate(run, source), expected);
  // Shape still has its abstract Area, so creating a Shape writes this error to the box, while the
  // line is still rewritten as the expected text shows.
  EXPECT_EQ(run.platform.BoxLog(),
            "Quorbelix - Preprocessor - Error: You can't instantiate the class \"Shape\" without "
            "overwritting the containing abstract methods!\n");
}

// A class with a public Init taking a default value, a public Release, a
// prototype member and a private list, in its normal and its Singleton form.
TEST(ClassDeclarationsEndToEnd, InitReleaseAndPrototypeMembers) {
  // Prototype, Init and Release stand inside BeginPublic, so their fields carry no prefix. The
  // list declared after EndPublic gets the private prefix Privat_Animal_.
  const Lines source = {"Class Animal",
                        "  BeginPublic",
                        "    Prototype.l Callback(x.l)",
                        "    Method Init(name.s, legs.l = 4)",
                        "      Debug name",
                        "    EndMethod",
                        "    Method Release()",
                        "    EndMethod",
                        "  EndPublic",
                        "  List names.s()",
                        "EndClass",
                        R"(*a.Animal = NewObject.Animal("Rex"))",
                        "*a = FreeObject"};
  const std::string fields =
      R"(    Callback.Animal_Callback : Init.Animal_Init : Release.Animal_Release : )"
      R"(List Privat_Animal_names.s() : Privat_Animal_x64_Bug_QBLX_Workaround$[0] : )"
      R"(QBLX_FreeObject.Animal_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure )"
      R"(Animal_QBLX_NewObject(name.s, legs.l = 4) : )";
  const std::string allocate =
      R"(AllocateMemory(SizeOf(Animal)) : InitializeStructure(*NewObject, Animal) : )"
      R"(*NewObject\Init=@Animal_Init() : *NewObject\Release=@Animal_Release() : )"
      R"(*NewObject\QBLX_FreeObject=@Animal_QBLX_FreeObject() : )"
      R"(*NewObject\Init(*NewObject, name.s, legs.l ))";
  const std::string rest = R"( : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : )"
                           R"(Procedure Animal_Init(*This.Animal, name.s, legs.l = 4))";
  Lines expected = {
      ToUtf8(Prelude()) +
          "Prototype.l Animal_Callback(x.l) : Declare.l Animal_Callback(x.l) : Prototype "
          "Animal_Init(*This, name.s, legs.l = 4) : Declare Animal_Init(*This, name.s, legs.l = 4) "
          ": Prototype Animal_Release(*This) : Declare Animal_Release(*This) : Prototype "
          "Animal_QBLX_FreeObject(*This) : Declare Animal_QBLX_FreeObject(*This) : Structure "
          "Animal",
      "  ",
      "    ",
      fields + "Protected *NewObject.Animal = " + allocate + rest,
      "      Debug name",
      "    EndProcedure",
      "    Procedure Animal_Release(*This.Animal)",
      "    EndProcedure",
      "  ",
      "  ",
      R"(  DisableDebugger : Procedure Animal_QBLX_FreeObject(*This.Animal) : *This\Release(*This) : )"
      R"(ClearStructure(This, Animal) : FreeMemory(This) : ProcedureReturn 0 : EndProcedure : )"
      R"(EnableDebugger : )",
      R"(*a.Animal = Animal_QBLX_NewObject("Rex"))",
      R"(*a = *a\QBLX_FreeObject())"};
  TestRun run;
  EXPECT_EQ(Translate(run, source), expected);

  Lines singletonSource = source;
  singletonSource[0] = "Singleton Class Animal";
  // The Singleton form differs in three places: a blank after the prelude where Singleton was, a
  // Static pointer with an If around the allocation and the Init call, and a release procedure
  // that returns This without calling Release.
  expected[0].insert(ToUtf8(Prelude()).size(), " ");
  expected[3] = fields + "Static *NewObject.Animal : If *NewObject = 0 : *NewObject = " + allocate +
                " : EndIf" + rest;
  expected[10] =
      "  DisableDebugger : Procedure Animal_QBLX_FreeObject(*This.Animal) : ProcedureReturn This : "
      "EndProcedure : EnableDebugger : ";
  TestRun singleton;
  EXPECT_EQ(Translate(singleton, singletonSource), expected);
  // Neither form may report an error.
  EXPECT_EQ(run.platform.BoxLog() + singleton.platform.BoxLog(), "");
}

}  // namespace
}  // namespace qblx
