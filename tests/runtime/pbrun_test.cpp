/*
 * Tests RunFile end to end by writing PureBasic source into a temporary folder and comparing the
 * exit code, the Debug output and the error text. Three parameterised tables drive most cases:
 * kRuns expects exact output and no error, kRefusals expects a single check-time error and no
 * output, and kStops expects a runtime stop after the line "1" has printed. Standalone tests cover
 * the memory limit, the onLine callback, include resolution, IncludeBinary, error file names, a
 * golden translation, and malformed or deeply nested input. Every test builds its own Sources,
 * whose folder is removed when it leaves scope.
 */
#include "runtime/pbrun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace qblx::pbrun {
namespace {

namespace fs = std::filesystem;

// A folder of source files for one case, removed afterwards.
class Sources {
 public:
  // The folder name joins the running test's name with the process id, so each parameterised case
  // and each concurrently running test process writes to its own folder. remove_all first empties
  // anything already at that path, so Write starts from a clean folder.
  Sources() {
    // current_test_info is only non-null while a test body runs, so a Sources must be created
    // inside a test, never as a global.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("qblx_pbrun_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  // Removes the whole tree, including subfolders such as lib/ that Write created for nested names.
  ~Sources() { fs::remove_all(dir_); }
  // Creates every folder named in `name` (for example "lib/util.pbi" makes lib/) and returns the
  // full path. Writing a name again truncates and replaces the file, which the loops below rely on
  // when they reuse main.pb for each program.
  std::string Write(const std::string& name, const std::string& text) {
    const fs::path path = dir_ / name;
    fs::create_directories(path.parent_path());
    // Binary mode keeps each "\n" as written. The temporary stream is destroyed at the end of this
    // statement, which flushes and closes the file before the path is returned and handed to
    // RunFile.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  std::string Dir() const { return dir_.string(); }

 private:
  // A folder under the system temp directory; every path that Write returns lies inside it.
  fs::path dir_;
};

// One clean-run case. The program text is written as main.pb, and its Debug output must equal
// `out` exactly.
struct RunCase {
  // Used as the gtest parameter name, so it may hold only letters, digits and underscores and must
  // be unique within kRuns.
  const char* name;
  const char* source;
  // Compared byte for byte with RunResult.out, so the "\n" ending every line is part of the
  // expected text.
  const char* out;
};

// Programs of each construct, with the Debug lines their author meant.
const RunCase kRuns[] = {
    {"structures_and_memory",
     "Structure Mix\n  b.b : w.w : l.l : i.i : q.q : f.f : d.d : s.s\nEndStructure\n"
     "Structure Pair\n  a.l\n  b.l[3]\n  *next.Pair\n  z$[0]\nEndStructure\n"
     "Debug SizeOf(Mix)\nDebug SizeOf(Pair)\n"
     "*p.Pair = AllocateMemory(SizeOf(Pair))\n*p\\b[2] = 5 : *p\\next = *p\n"
     "Debug *p\\next\\next\\b[2]\n"
     "*l.Long = *p + 4 * 3\nDebug *l\\l\n"
     "m.Mix\nm\\s = \"text\" : m\\b = 127 : m\\b + 1 : m\\f = 2.5\nDebug m\\s + \" \" + Str(m\\b)\n"
     "Debug StrF(m\\f * 2, 1)\n",
     "43\n24\n5\n5\ntext -128\n5.0\n"},
    {"procedures_defaults_declare_recursion",
     "Declare.i Fact(n)\nDebug Fact(5)\n"
     "Procedure.i Fact(n)\n  If n <= 1 : ProcedureReturn 1 : EndIf\n  ProcedureReturn n * Fact(n - 1)\nEndProcedure\n"
     "Procedure.s Greet(name.s, greeting.s = \"Hello\", times = 1)\n"
     "  Protected out.s, i\n  For i = 1 To times : out + greeting + \" \" + name + \"! \" : Next\n"
     "  ProcedureReturn RTrim(out)\nEndProcedure\n"
     "Debug Greet(\"Ann\")\nDebug Greet(\"Bob\", \"Hi\", 2)\n"
     "Procedure.d Half(x.d)\n  ProcedureReturn x / 2\nEndProcedure\nDebug StrD(Half(5), 2)\n"
     "Procedure NoValue()\nEndProcedure\nDebug NoValue()\n",
     "120\nHello Ann!\nHi Bob! Hi Bob!\n2.50\n0\n"},
    {"scopes",
     "Global g = 1\nx = 5\n"
     "Procedure Show()\n  Shared x\n  Static calls\n  calls + 1\n  g + 10\n  ProcedureReturn calls * 100 + x\nEndProcedure\n"
     "Procedure Hidden()\n  ProcedureReturn y\nEndProcedure\ny = 7\n"
     "Debug Show()\nDebug Show()\nDebug g\nDebug Hidden()\n"
     "Define.l a = 3, b = 4\nDebug a * b\n",
     "105\n205\n21\n0\n12\n"},
    {"control_flow",
     "For i = 10 To 1 Step -3 : r$ + Str(i) + \",\" : Next\nDebug r$\n"
     "n = 0\nWhile n < 100\n  n + 1\n  If n % 2 = 0 : Continue : EndIf\n  If n > 7 : Break : EndIf\n"
     "  s$ + Str(n)\nWend\nDebug s$\n"
     "Repeat : k + 2 : Until k >= 9\nDebug k\n"
     "For a = 1 To 3\n  For b = 1 To 3\n    If a * b = 4 : Break 2 : EndIf\n  Next\nNext\nDebug Str(a) + Str(b)\n"
     "For v = 0 To 12 Step 4\n  Select v\n    Case 0 : Debug \"zero\"\n    Case 1 To 5, 9 : Debug \"low\"\n"
     "    Default : Debug \"other\"\n  EndSelect\nNext\n"
     "If 1 > 2 : Debug \"no\" : ElseIf 2 > 1 And Not 0 : Debug \"elseif\" : Else : Debug \"else\" : EndIf\n"
     "Select \"b\" : Case \"a\" : Debug 1 : Case \"b\" : Debug 2 : EndSelect\n"
     "x.d = 2.7 : Select x : Case 3 : Debug \"three\" : Case 2 : Debug \"two\" : EndSelect\n"
     "Select -0.5 : Case 0 : Debug \"zero\" : Case -1 To -1 : Debug \"minus one\" : EndSelect\n",
     "10,7,4,1,\n1357\n10\n22\nzero\nlow\nother\nother\nelseif\n2\ntwo\nminus one\n"},
    {"lists_arrays_maps",
     "Structure Item\n  name.s\n  qty.i\nEndStructure\n"
     "NewList items.Item()\n"
     "For i = 1 To 4 : AddElement(items()) : items()\\name = \"n\" + Str(i) : items()\\qty = i * i : Next\n"
     "ForEach items()\n  If items()\\qty = 4 : DeleteElement(items()) : EndIf\nNext\n"
     "ForEach items() : t$ + items()\\name + \"=\" + Str(items()\\qty) + \" \" : Next\nDebug t$\n"
     "Debug ListSize(items())\nFirstElement(items())\nDebug items()\\name\n"
     "Dim grid.i(2, 3)\ngrid(2, 3) = 8\nDebug grid(2, 3) + ArraySize(grid()) + ArraySize(grid(), 2)\n"
     "ReDim grid(2, 5)\nDebug grid(2, 3) + ArraySize(grid(), 2)\n"
     "NewMap ages.i()\nages(\"ann\") = 31\nages(\"bob\") = 42\nDebug MapSize(ages())\nDebug ages(\"bob\")\n"
     "If FindMapElement(ages(), \"ann\") : Debug MapKey(ages()) + \"!\" : EndIf\n"
     "Procedure Total(List l.Item())\n  ForEach l() : sum + l()\\qty : Next\n  ProcedureReturn sum\nEndProcedure\n"
     "Debug Total(items())\n",
     "n1=1 n3=9 n4=16 \n3\nn1\n13\n13\n2\n42\nann!\n26\n"},
    {"strings_and_math",
     "Debug Len(\"hello\") + FindString(\"hello\", \"l\") + FindString(\"hello\", \"l\", 4)\n"
     "Debug Left(\"hello\", 2) + Right(\"hello\", 2) + Mid(\"hello\", 2, 3) + Mid(\"hello\", 4)\n"
     "Debug UCase(\"aB\") + LCase(\"aB\") + \"[\" + Trim(\"  x  \") + \"|\" + LTrim(\" y \") + \"|\" + RTrim(\" z \") + \"]\"\n"
     "Debug ReplaceString(\"a-b-c\", \"-\", \"+\") + Space(2) + Chr(65) + Str(Asc(\"a\"))\n"
     "Debug StringField(\"a,b,c\", 2, \",\") + Str(CountString(\"abcabc\", \"bc\"))\n"
     "Debug Val(\"42abc\") + Val(\"$10\")\nDebug StrF(ValF(\"2.25\"), 3) + \" \" + StrD(ValD(\"1.5\") * 3)\n"
     "Debug Hex(255) + \" \" + Bin(5) + \" \" + Str(-7 / 2) + \" \" + Str(7 % 3) + \" \" + Str(1 << 4 | 1)\n"
     "Debug StrD(Sqr(16), 1) + \" \" + StrD(Pow(2, 10), 0) + \" \" + Str(Int(-2.7)) + \" \" + StrD(Abs(-1.25), 2)\n"
     "Debug StrD(Round(2.5, #PB_Round_Down), 0) + StrD(Round(2.2, #PB_Round_Up), 0) + StrD(Mod(7.5, 2), 1)\n"
     "x.i = 2.6\nDebug x\nDebug ~5 & $F ! 3\nDebug \"a\" < \"b\"\n"
     "Debug RemoveString(\"a-b-c\", \"-\") + InsertString(\"ac\", \"b\", 2)\n",
     "12\nheloelllo\nABab[x|y | z]\na+b+c  A97\nb2\n58\n2.250 4.5\nFF 101 -3 1 17\n4.0 1024 -2 1.25\n231.5\n3\n8\n1\nabcabc\n"},
    {"macros_and_compiler_conditions",
     "Macro Twice(x)\n  (x) * 2\nEndMacro\nMacro Hello : Debug \"hello\" : EndMacro\n"
     "Debug Twice(3 + 1)\nHello\n"
     "Procedure Make_Thing(v) : ProcedureReturn v + 1 : EndProcedure\n"
     "Macro Build(kind, v) : Debug kind#_Thing(v) : EndMacro\nBuild(Make, 4)\n"
     "CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : EndMacro : CompilerEndIf\n"
     "#Size = 3\nCompilerIf #Size > 2 And Defined(Missing, #PB_Procedure) = #False\n  Debug \"big\"\n"
     "CompilerElseIf #Size > 1\n  Debug \"mid\"\nCompilerElse\n  Debug \"small\" : Nothing(\n"
     "CompilerEndIf\nStructure S : v.i : EndStructure\n"
     "CompilerIf Defined(S, #PB_Structure) : Debug \"S\" : CompilerEndIf\n"
     "CompilerSelect #Size\n  CompilerCase 1, 2 : Debug \"few\"\n  CompilerCase 3\n"
     "    CompilerSelect 0 : CompilerCase 0 : Debug \"nested\" : CompilerEndSelect\n"
     "  CompilerDefault : Debug \"many\" : Broken(\nCompilerEndSelect\n",
     "8\nhello\n5\nbig\nS\nnested\n"},
    {"with_and_continuation",
     "Structure Box\n  w.i\n  h.i\nEndStructure\n*b.Box = AllocateMemory(SizeOf(Box))\n"
     "With *b\n  \\w = 3\n  \\h = \\w + 1\n  Debug \\w * \\h\nEndWith\n"
     "Procedure Sum3(a, b,\n             c)\n  ProcedureReturn a + b + c\nEndProcedure\n"
     "Debug Sum3(1,\n          2, 3) +\n      4\n"
     "If 1 = 1 And\n   2 = 2\n  Debug \"both\"\nEndIf\n"
     "Structure Bag\n  List things.s()\nEndStructure\n*g.Bag = AllocateMemory(SizeOf(Bag))\n"
     "InitializeStructure(*g, Bag)\nWith *g\n  AddElement(\\things()) : \\things() = \"key\"\n"
     "  ForEach \\things() : Debug \\things() + Str(ListSize(\\things())) : Next\nEndWith\n",
     "12\n10\nboth\nkey1\n"},
    {"debug_in_disabled_debugger_sections",
     "DisableDebugger\nProcedure Quiet()\n  Debug \"unseen\"\n  ProcedureReturn 1\nEndProcedure\nEnableDebugger\n"
     "Debug Quiet()\n",
     "1\n"},
    {"sorting_and_structure_copies",
     "Structure Rec\n"
     "  name.s\n"
     "  age.i\n"
     "  List tags.s()\n"
     "EndStructure\n"
     "NewList people.Rec()\n"
     "AddElement(people()) : people()\\name = \"bob\" : people()\\age = 30\n"
     "AddElement(people()) : people()\\name = \"Al\" : people()\\age = 25\n"
     "AddElement(people()) : people()\\name = \"cy\" : people()\\age = 41\n"
     "SortStructuredList(people(), #PB_Sort_Ascending, OffsetOf(Rec\\age), #PB_Integer)\n"
     "ForEach people() : r$ + people()\\name + \" \" : Next\n"
     "Debug r$\n"
     "SortStructuredList(people(), #PB_Sort_Descending | #PB_Sort_NoCase, OffsetOf(Rec\\name), #PB_String)\n"
     "r$ = \"\" : ForEach people() : r$ + people()\\name + \" \" : Next\n"
     "Debug r$\n"
     "NewList n.i()\n"
     "For i = 1 To 5 : AddElement(n()) : n() = (i * 7) % 5 : Next\n"
     "SortList(n(), #PB_Sort_Ascending)\n"
     "r$ = \"\" : ForEach n() : r$ + Str(n()) : Next\n"
     "Debug r$\n"
     "Dim a.s(3) : a(0) = \"d\" : a(1) = \"b\" : a(2) = \"c\" : a(3) = \"a\"\n"
     "SortArray(a(), #PB_Sort_Ascending)\n"
     "Debug a(0) + a(1) + a(2) + a(3)\n"
     "x.Rec : x\\name = \"orig\" : AddElement(x\\tags()) : x\\tags() = \"t1\"\n"
     "y.Rec\n"
     "CopyStructure(@x, @y, Rec)\n"
     "x\\name = \"changed\" : x\\tags() = \"t2\"\n"
     "Debug y\\name + \" \" + y\\tags() + \" \" + Str(ListSize(y\\tags()))\n"
     "Debug OffsetOf(Rec\\age)\n",
     "Al bob cy \ncy bob Al \n01234\nabcd\norig t1 1\n8\n"},
    {"class_program_as_translated",
     "CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : EndMacro : "
     "CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False : Macro "
     "InitializeStructure(a, b) : EndMacro : CompilerEndIf : Prototype Stack_Push(*This, v.s) : Declare "
     "Stack_Push(*This, v.s) : Prototype.s Stack_Pop(*This) : Declare.s Stack_Pop(*This) : Prototype "
     "Stack_QBLX_FreeObject(*This) : Declare Stack_QBLX_FreeObject(*This) : Structure Stack\n"
     "  List Privat_Stack_items.s() : Push.Stack_Push : Pop.Stack_Pop : Privat_Stack_x64_Bug_QBLX_Workaround$[0] : "
     "QBLX_FreeObject.Stack_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Stack_QBLX_NewObject() : "
     "Protected *NewObject.Stack = AllocateMemory(SizeOf(Stack)) : InitializeStructure(*NewObject, Stack) : "
     "*NewObject\\Push=@Stack_Push() : *NewObject\\Pop=@Stack_Pop() : "
     "*NewObject\\QBLX_FreeObject=@Stack_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : "
     "EnableDebugger : Procedure Stack_Push(*This.Stack, v.s)\n"
     "    LastElement(*This\\Privat_Stack_items()) : AddElement(*This\\Privat_Stack_items()) : "
     "*This\\Privat_Stack_items() = v\n  EndProcedure\n"
     "  Procedure.s Stack_Pop(*This.Stack)\n    Protected v.s\n"
     "    If LastElement(*This\\Privat_Stack_items())\n      v = *This\\Privat_Stack_items()\n"
     "      DeleteElement(*This\\Privat_Stack_items())\n    EndIf\n    ProcedureReturn v\n  EndProcedure\n"
     "  DisableDebugger : Procedure Stack_QBLX_FreeObject(*This.Stack) : ClearStructure(*This, Stack) : "
     "FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : \n"
     "*s.Stack = Stack_QBLX_NewObject()\n*s\\Push(*s, \"a\")\n*s\\Push(*s, \"b\")\n"
     "Debug *s\\Pop(*s) + *s\\Pop(*s) + \"[\" + *s\\Pop(*s) + \"]\"\n*s = *s\\QBLX_FreeObject(*s)\nDebug *s\n",
     "ba[]\n0\n"},
    {"modules",
     "DeclareModule Geo\n  Structure Point : x.i : y.i : EndStructure\n  Prototype.i Op(a, b)\n"
     "  #Origin = 7\n  Global Count\n  Declare.i Add(a, b)\n  Macro Twice(v) : ((v) * 2) : EndMacro\n"
     "EndDeclareModule\n"
     "Module Geo\n  EnableExplicit\n  Macro Hidden : 99 : EndMacro\n"
     "  Procedure Init() : Debug \"Geo init\" : EndProcedure\n"
     "  Procedure.i Add(a, b)\n    Count + 1\n    ProcedureReturn a + b + Hidden - 99\n  EndProcedure\n"
     "  Init()\n  Debug #PB_Compiler_Module\nEndModule\n"
     "Procedure Init() : Debug \"main init\" : EndProcedure\nInit()\n"
     "p.Geo::Point\np\\x = Geo::Twice(4)\nDebug p\\x\n"
     "f.Geo::Op = @Geo::Add()\nDebug f(2, 3)\nDebug Geo::Add(1, 1) + Geo::#Origin\nDebug Geo::Count\n"
     "DeclareModule Cars : Global NbCars : EndDeclareModule\nModule Cars : EndModule\n"
     "DeclareModule Ferrari : EndDeclareModule\nModule Ferrari\n  UseModule Cars\n  NbCars + 1\nEndModule\n"
     "UseModule Geo\nDebug Twice(Count)\nq.Point\\y = #Origin\nDebug q\\y\nUnuseModule Geo\n"
     "Count = 10\nDebug Count + Cars::NbCars\n",
     "Geo init\nGeo\nmain init\n8\n5\n9\n2\n4\n7\n11\n"},
    {"macro_defaults_concatenation_and_undefine",
     "Macro XCase(Type, Text) : Type#Case(Text) : EndMacro\nDebug XCase(U, \"Hello\") + XCase(L, \"Hello\")\n"
     "Macro Greet(name, greeting = \"Hi \") : greeting + name : EndMacro\n"
     "Debug Greet(\"Ann\") + Greet(\"Bob\", \", Yo \")\n"
     "Macro Test : Debug \"1\" : EndMacro\nTest\nUndefineMacro Test\nMacro Test : Debug \"2\" : EndMacro\nTest\n"
     "Macro Count : Debug MacroExpandedCount : EndMacro\nCount\nCount\n"
     "Macro Var(n) : value#n : EndMacro\nVar(1) = 5\nDebug value1\n",
     "HELLOhello\nHi Ann, Yo Bob\n1\n2\n1\n2\n5\n"},
    {"swap_copies_threaded_runtime_procedure_string",
     "Procedure$ Hello(n$) : ProcedureReturn \"Hello \" + n$ : EndProcedure\nDebug Hello(\"x\")\n"
     "a = 1 : b = 2 : Swap a, b : s1$ = \"one\" : s2$ = \"two\" : Swap s1$, s2$\n"
     "Dim arr(3) : arr(0) = 7 : Swap arr(0), arr(3)\nDebug Str(a) + Str(b) + s1$ + s2$ + Str(arr(3))\n"
     "Threaded t = 5\nProcedure ShowT() : Debug t : EndProcedure\nShowT()\n"
     "Runtime Procedure OnEvent() : EndProcedure\nRuntime t\n"
     "Structure Point : x.i : y.i : name.s : EndStructure\n"
     "p1.Point\\x = 3 : p1\\name = \"p1\"\np2.Point = p1\np1\\name = \"changed\"\nDefine p3.Point = p2\n"
     "Debug Str(p2\\x) + p2\\name + p3\\name\n"
     "Structure Node : name.s : List children.Node() : EndStructure\n"
     "root.Node\\name = \"root\"\nAddElement(root\\children()) : AddElement(root\\children()\\children())\n"
     "root\\children()\\children()\\name = \"grandkid\"\ncopy.Node = root\nroot\\children()\\children()\\name = \"\"\n"
     "Debug copy\\children()\\children()\\name\n",
     "Hello x\n21twoone7\n5\n3p1p1\ngrandkid\n"},
    {"enumerations_and_compiler_functions",
     "Enumeration Gadget : #GadgetInfo : #GadgetText : EndEnumeration\n"
     "Enumeration Window : #FirstWindow : EndEnumeration\n"
     "Enumeration Gadget : #GadgetCancel : EndEnumeration\n"
     "Debug #GadgetCancel\nDebug #PB_Compiler_EnumerationValue\n"
     "Enumeration 20 Step 3 : #A1 : #A2 = 2.6 : #A3 : EndEnumeration\nDebug #A3\n"
     "EnumerationBinary Flags : #F1 : #F2 : EndEnumeration\nEnumerationBinary Flags : #F3 : EndEnumeration\nDebug #F3\n"
     "Structure Point : x.i : name.s : EndStructure\np.Point\nf.f\n"
     "Debug Defined(Point, #PB_Structure) + Defined(Nope, #PB_Structure) + Defined(Gadget, #PB_Enumeration)\n"
     "Debug Bool(TypeOf(f) = #PB_Float) + Bool(TypeOf(Point\\name) = #PB_String) + Bool(TypeOf(p) = #PB_Structure)\n"
     "Debug SizeOf(p) + SizeOf(f)\nDebug StrD(#PI, 5) + \" \" + StrD(#E, 3)\n"
     "CompilerIf #False : CompilerError \"never\" : CompilerEndIf\n"
     "Procedure Where() : Debug #PB_Compiler_Procedure + \" \" + #PB_Compiler_Line : EndProcedure\nWhere()\n",
     "2\n3\n6\n4\n2\n3\n20\n3.14159 2.718\nWhere 19\n"},
    {"structure_union",
     "Structure Variant\n  kind.w\n  StructureUnion\n    b.b\n    l.l\n    d.d\n  EndStructureUnion\n  tail.a\n"
     "EndStructure\nv.Variant\\l = 321\nv\\tail = 9\nDebug v\\b\nDebug SizeOf(Variant)\nDebug OffsetOf(Variant\\tail)\n"
     "Debug v\\l + v\\tail\n",
     "65\n11\n10\n330\n"},
    {"data_sections_labels_and_jumps",
     "Restore Names\nFor i = 1 To 3\n  Read.s name$\n  r$ + name$ + \" \"\nNext\nDebug r$\n"
     "Read.l n\nRead x.d\nDebug StrD(x * n, 1)\n"
     "Restore Numbers\nRead.i a\nRead.b b\nDebug Str(a) + Str(b) + Str(PeekI(?Numbers + 8)) + PeekS(?Names + 8)\n"
     "i = 0\nAgain:\ni + 1\nIf i < 3 : Goto Again : EndIf\nDebug i\n"
     "For k = 1 To 10\n  If k = 2 : Goto Out : EndIf\nNext\nOut:\nDebug k\n"
     "Gosub Sub\nGosub Sub\nDebug \"after\"\nEnd\n"
     "Sub:\n  j + 1\n  If j = 2\n    Debug \"second\"\n    Return\n  EndIf\n  Debug \"first\"\n  Return\n"
     "DataSection\n  Names:\n  Data.s \"ann\", \"bob\", \"cy\"\n  Data.l 4\n  Data.d 2.5\n"
     "  Numbers: : Data.i 7, 8\nEndDataSection\n",
     "ann bob cy \n10.0\n788bob\n3\n2\nfirst\nsecond\nafter\n"},
    {"interfaces_with_a_method_table_in_data",
     "Interface IShape\n  Area.d()\n  Name.s(prefix.s = \"a \")\nEndInterface\n"
     "Interface ICircle Extends IShape\n  Grow(by.d)\nEndInterface\n"
     "Structure CircleObj : *vt : r.d : EndStructure\n"
     "Procedure.d Circle_Area(*this.CircleObj) : ProcedureReturn *this\\r * *this\\r * 3 : EndProcedure\n"
     "Procedure.s Circle_Name(*this.CircleObj, prefix.s = \"a \") : ProcedureReturn prefix + \"circle\" : EndProcedure\n"
     "Procedure Circle_Grow(*this.CircleObj, by.d) : *this\\r + by : EndProcedure\n"
     "*c.CircleObj = AllocateMemory(SizeOf(CircleObj))\n*c\\vt = ?VT_Circle\n*c\\r = 1\n"
     "shape.ICircle = *c\nDebug shape\\Area()\nshape\\Grow(1)\nDebug shape\\Area()\n"
     "Debug shape\\Name() + \", \" + shape\\Name(\"the \")\n"
     "Debug OffsetOf(ICircle\\Grow())\nDebug SizeOf(ICircle)\n"
     "Debug Defined(IShape, #PB_Interface) + Defined(IShape, #PB_Structure)\n"
     "s.IShape = shape\nDebug s\\Area()\n"
     "Interface IPair : DoThis() : DoThat() : EndInterface\n"
     "Procedure This(*Self) : Debug \"This\" : EndProcedure\nProcedure That(*Self) : Debug \"That\" : EndProcedure\n"
     "m.IPair = ?VTable\nm\\DoThis()\nm\\DoThat()\n"
     "DataSection\n  VT_Circle:\n  Data.i @Circle_Area(), @Circle_Name(), @Circle_Grow()\n"
     "  VTable: : Data.i ?Procedures\n  Procedures: : Data.i @This(), @That()\nEndDataSection\n",
     "3.0\n12.0\na circle, the circle\n16\n24\n1\n12.0\nThis\nThat\n"},
};

class Runs : public ::testing::TestWithParam<RunCase> {};

// In scopes, Show keeps its Static calls between calls and reads main's x through Shared, so it
// returns 1*100+5 and then 2*100+5. Each call adds 10 to the Global g, leaving 21. Hidden's y is
// its own local, not main's y = 7, so Hidden returns 0.
TEST_P(Runs, PrintTheDebugLinesMeant) {
  Sources files;
  // The program stands alone in a fresh folder, so no case can pick up a file left by another.
  const std::string path = files.Write("main.pb", GetParam().source);
  // Default RunOptions: 50,000,000 steps, 2 GiB of memory blocks and no onLine callback, so the
  // output arrives only in r.out.
  const RunResult r = RunFile(path);
  // In strings_and_math, integer division truncates (-7 / 2 gives -3) and Int(-2.7) gives -2,
  // while assigning 2.6 to x.i gives 3, so a float stored into an integer is rounded rather than
  // cut.
  EXPECT_EQ(r.err, "");
  // In lists_arrays_maps, the element with qty 4 is deleted inside ForEach, leaving 1, 9 and 16.
  // grid(2, 3) + ArraySize + ArraySize of dimension 2 is 8 + 2 + 3 = 13. After ReDim grid(2, 5)
  // the kept 8 plus 5 is 13 again, and Total sums 1 + 9 + 16 = 26.
  EXPECT_EQ(r.exitCode, 0);
  // In structures_and_memory, with 8-byte integers and pointers, SizeOf(Mix) is 1+2+4+8+8+4+8+8 =
  // 43, and Pair is 4 + 3*4 + 8 + 0 = 24. b[2] then lies at offset 4 + 2*4 = 12, so *p + 4 * 3
  // reads the 5 stored there. m\b at 127 plus 1 wraps to -128 in its signed byte.
  EXPECT_EQ(r.out, GetParam().out);
}

// The lambda makes each case's name the instance suffix, so a failure names its program, as in
// Constructs/Runs.PrintTheDebugLinesMeant/scopes.
INSTANTIATE_TEST_SUITE_P(Constructs, Runs, ::testing::ValuesIn(kRuns),
                         [](const auto& test) { return std::string(test.param.name); });

// One expected failure, shared by kRefusals (check time) and kStops (run time). `line` is the
// 1-based line of the program that the error must name.
struct ErrorCase {
  const char* name;
  const char* source;
  // For a statement continued over several lines, this is the line where it starts:
  // continued_statement_reports_its_first_line expects the line holding "F(1," and not the line
  // holding "2)".
  int line;
  // Matched only as a prefix of the message, so words that ErrorLine or the checker append after
  // it do not break the case.
  const char* text;  // the start of the message
};

// What the compiler refuses: one line, the first error, checked before
// anything runs (so no Debug line comes out).
const ErrorCase kRefusals[] = {
    {"unknown_field", "Structure P : x.i : EndStructure\nDebug 1\n*p.P = 0\n*p\\y = 1\n", 4,
     "Structure field not found: y."},
    {"unknown_field_in_code_never_run",
     "Structure P : x.i : EndStructure\nDebug 1\nProcedure Never(*p.P)\n  ProcedureReturn *p\\nope\nEndProcedure\n",
     4, "Structure field not found: nope."},
    {"procedure_argument_count", "Procedure F(a, b = 2)\nEndProcedure\nF(1)\nF(1, 2, 3)\n", 4,
     "Incorrect number of parameters."},
    {"prototype_field_argument_count",
     "Prototype Fn(*This, v)\nStructure O : Run.Fn : EndStructure\n*o.O = 0\n*o\\Run(*o)\n", 4,
     "Incorrect number of parameters."},
    {"procedure_called_before_its_definition", "Debug Later()\nProcedure Later()\nEndProcedure\n", 1,
     "Later() is not a function"},
    {"declared_but_never_defined", "Declare Missing()\nDebug 1\nMissing()\n", 3,
     "The procedure Missing() is declared but not defined."},
    {"unknown_structure", "Debug 1\n*p.Nowhere = 0\n", 2, "Structure not found: Nowhere."},
    {"string_assigned_to_number", "x.i = 1\nx = \"one\"\n", 2, "A string can't be used here"},
    {"number_assigned_to_string", "s.s = \"\"\ns = 5\n", 2, "A number can't be used here"},
    {"string_argument_for_number", "Procedure F(n)\nEndProcedure\nF(\"x\")\n", 3,
     "A string can't be used here"},
    {"number_then_string", "Debug 1 + \"a\"\n", 1, "A string can't be used here"},
    {"unclosed_if", "x = 1\nIf x\n  Debug x\n", 2, "'If' without 'EndIf'."},
    {"unclosed_procedure", "Procedure P()\n  Debug 1\n", 1, "'Procedure' without 'EndProcedure'."},
    {"unmatched_endif", "Debug 1\nEndIf\n", 2, "'EndIf' without 'If'."},
    {"next_closing_while", "While 1\nNext\n", 2, "'Next' without 'For'."},
    {"explicit_unknown_variable", "EnableExplicit\nDefine a\na = 1\nb = 2\n", 4,
     "Variable not declared: b."},
    {"continued_statement_reports_its_first_line", "Procedure F(a)\nEndProcedure\nF(1,\n  2)\n", 3,
     "Incorrect number of parameters."},
    {"unknown_constant", "Debug #Nothing\n", 1, "Constant not found: #Nothing."},
    {"break_outside_loop", "Break\n", 1, "'Break' outside of a loop."},
    {"unclosed_string", "Debug \"abc\n", 1, "The string is not closed."},
    {"garbage", "Debug 1 2\n", 1, "Garbage at the end of the line."},
    {"missing_compilerendif", "CompilerIf 1\nDebug 1\n", 1, "Missing 'CompilerEndIf'."},
    // A Declare says exactly what its procedure says.
    {"declare_parameter_type", "Declare F(x.l)\nDebug 1\nProcedure F(x.i)\nEndProcedure\n", 3,
     "The procedure doesn't match its Declare: F()."},
    {"declare_default_only_in_declare",
     "Declare F(a, b = 2)\nF(1)\nProcedure F(a, b)\n  Debug b\nEndProcedure\n", 3,
     "The procedure doesn't match its Declare: F()."},
    {"declare_default_only_in_procedure", "Declare F(a, b)\nProcedure F(a, b = 2)\nEndProcedure\n", 2,
     "The procedure doesn't match its Declare: F()."},
    {"declare_default_value", "Declare F(s.s = \"a\")\nProcedure F(s.s = \"b\")\nEndProcedure\n", 2,
     "The procedure doesn't match its Declare: F()."},
    {"declare_return_type", "Declare.l F()\nProcedure.i F()\nEndProcedure\n", 2,
     "The procedure doesn't match its Declare: F()."},
    {"declare_list_for_array", "Declare F(List a.i())\nProcedure F(Array a.i(1))\nEndProcedure\n", 2,
     "The procedure doesn't match its Declare: F()."},
    {"declare_after_procedure", "Procedure F(a)\nEndProcedure\nDeclare F(a, b)\n", 3,
     "Declare doesn't match the procedure: F()."},
    {"declare_pointer_to_another_structure",
     "Structure Pa : x.i : EndStructure\nStructure Pb : x.i : EndStructure\nDeclare F(*p.Pa)\n"
     "Procedure F(*p.Pb)\nEndProcedure\n", 4, "The procedure doesn't match its Declare: F()."},
    {"declare_pointer_for_value", "Declare F(*p)\nProcedure F(p)\nEndProcedure\n", 2,
     "The procedure doesn't match its Declare: F()."},
    // A value of the wrong kind.
    {"string_returned_from_number_procedure", "Procedure F()\n  ProcedureReturn \"x\"\nEndProcedure\n", 2,
     "A string can't be used here"},
    {"number_returned_from_string_procedure", "Procedure.s F()\n  ProcedureReturn 1\nEndProcedure\n", 2,
     "A number can't be used here"},
    {"string_procedure_result_as_number", "Procedure.s F()\nEndProcedure\nx = F() + 1\n", 3,
     "A string can't be used here"},
    {"string_through_prototype_field",
     "Prototype Fn(*This, n)\nStructure O : Run.Fn : EndStructure\n*o.O = 0\n*o\\Run(*o, \"x\")\n", 4,
     "A string can't be used here"},
    {"string_compared_with_number", "s.s = \"1\"\nIf s = 1 : EndIf\n", 2, "A string can't be compared with a number."},
    {"string_as_condition", "If \"x\" : EndIf\n", 1, "A string can't be used here"},
    {"string_map_key_expected", "NewMap m.i()\nm(1) = 2\n", 2, "A number can't be used here"},
    {"string_array_index", "Dim a(2)\na(\"x\") = 1\n", 2, "A string can't be used here"},
    {"number_for_a_list", "x = 1\nDebug ListSize(x)\n", 2, "A list is expected as parameter."},
    // Structures, fields and names.
    {"field_declared_twice_through_extends",
     "Structure Base\n  x.i\nEndStructure\nStructure More Extends Base\n  y.i\n  x.i\nEndStructure\n", 6,
     "Structure field already declared: x."},
    {"field_declared_twice", "Structure A\n  x.i\n  X.s\nEndStructure\n", 3,
     "Structure field already declared: X."},
    {"field_of_the_base_missing", "Structure Base : x.i : EndStructure\nStructure More Extends Base : y.i : EndStructure\n"
     "m.More\nm\\z = 1\n", 4, "Structure field not found: z."},
    {"extends_unknown", "Structure B Extends Nowhere\nEndStructure\n", 1, "Structure not found: Nowhere."},
    {"structure_twice", "Structure A : x.i : EndStructure\nStructure a : y.i : EndStructure\n", 2,
     "Structure already declared: a."},
    {"structure_holds_itself", "Structure Box\n  inner.Box\nEndStructure\n", 2, "A structure can't contain itself"},
    {"prototype_twice", "Prototype P()\nPrototype P(a)\n", 2, "Prototype already declared: P."},
    {"procedure_twice", "Procedure F()\nEndProcedure\nProcedure F()\nEndProcedure\n", 3,
     "Procedure already declared: F()."},
    {"procedure_inside_procedure", "Procedure F()\n  Procedure G()\n  EndProcedure\nEndProcedure\n", 2,
     "A procedure can't be defined inside a procedure."},
    {"procedure_named_as_builtin", "Procedure Len(a)\nEndProcedure\n", 1, "Len() is a built-in function."},
    {"procedure_returns_structure", "Structure Pt : x.i : EndStructure\nProcedure.Pt F()\nEndProcedure\n", 2,
     "A procedure returns a basic type only."},
    {"backslash_on_a_number", "x = 1\nDebug x\\y\n", 2, "'\\' needs a structure or a structured pointer."},
    {"variable_retyped", "x.i = 1\nx.s = \"a\"\n", 2, "Variable already declared with another type: x."},
    {"protected_twice", "Procedure F()\n  Protected a\n  Protected a\nEndProcedure\n", 3,
     "Variable already declared: a."},
    {"list_used_without_parentheses", "NewList l()\nx = l\n", 2, "'l' is a list, array or map"},
    {"redim_unknown", "ReDim a(3)\n", 1, "ReDim of an array not declared: a()."},
    {"array_dimensions", "Dim a(2, 2)\na(1) = 0\n", 2, "Incorrect number of array dimensions."},
    {"constant_redefined", "#A = 1\n#A = 2\n", 2, "Constant already declared: #A."},
    {"tilde_on_float", "x.d = 1\nDebug ~x\n", 2, "'~' works on integers only."},
    {"address_of_a_number", "Debug @1\n", 1, "'@' needs a variable or a procedure."},
    {"with_on_a_number", "x = 1\nWith x\nEndWith\n", 2, "'With' needs a structure or a structured pointer."},
    {"for_on_a_string", "For s$ = 1 To 2 : Next\n", 1, "'For' needs a numeric variable."},
    {"next_names_another_variable", "For i = 1 To 2\n  For j = 1 To 2\n  Next i\nNext j\n", 3,
     "'Next' names another variable than its 'For': i."},
    {"for_with_a_float", "For x.d = 0 To 1 : Next\n", 1, "'For' works with integers only."},
    {"step_of_a_float", "For i = 0 To 1 Step 0.5 : Next\n", 1, "'For' works with integers only."},
    {"default_before_a_plain_parameter", "Procedure F(a = 1, b)\nEndProcedure\n", 1,
     "Only the last parameters can have a default value."},
    {"parameter_named_twice", "Prototype P(a, b, A)\n", 1, "A parameter is named twice: a."},
    // A block's later lines are judged on their own line.
    {"elseif_condition_on_its_line", "If 0\n  x = 1\nElseIf \"a\"\nEndIf\n", 3, "A string can't be used here"},
    {"case_value_on_its_line", "Select 1\n  Case 1\n    x = 1\n  Case \"a\"\nEndSelect\n", 4,
     "A string can't be used here"},
    {"until_on_its_line", "Repeat\n  x + 1\nUntil \"a\"\n", 3, "A string can't be used here"},
    {"endif_with_garbage", "If 1\n  x = 1\nEndIf 2\n", 3, "Garbage at the end of the line."},
    {"case_range_of_strings", "Select \"b\"\n  Case \"a\" To \"c\"\nEndSelect\n", 2,
     "'To' in a 'Case' works with numbers only."},
    {"step_not_constant", "s = 1\nFor i = 1 To 2 Step s : Next\n", 2, "'Step' needs a constant."},
    {"break_too_many_loops", "For i = 1 To 2\n  Break 2\nNext\n", 2, "'Break' leaves more loops than there are."},
    {"shared_outside_procedure", "Shared x\n", 1, "'Shared' outside of a procedure."},
    {"protected_outside_procedure", "Protected x\n", 1, "'Protected' outside of a procedure."},
    {"static_outside_procedure", "Static x\n", 1, "'Static' outside of a procedure."},
    {"return_outside_procedure", "ProcedureReturn 1\n", 1, "'ProcedureReturn' outside of a procedure."},
    {"declare_inside_procedure", "Procedure F()\n  Declare G()\nEndProcedure\n", 2, "'Declare' inside a procedure."},
    {"sizeof_of_a_field_path", "Debug OffsetOf(Nowhere\\x)\n", 1, "Structure not found: Nowhere."},
    {"builtin_argument_count", "Debug Left(\"abc\")\n", 1, "Incorrect number of parameters."},
    {"macro_argument_count", "Macro M(a) : a : EndMacro\nDebug M(1, 2)\n", 2, "Incorrect number of parameters."},
    {"unclosed_structure", "Structure A\n  x.i\n", 1, "'Structure' without 'EndStructure'."},
    {"unclosed_macro", "Macro M\n  Debug 1\n", 1, "'Macro' without 'EndMacro'."},
    {"unclosed_enumeration", "Enumeration\n  #A\n", 1, "'Enumeration' without 'EndEnumeration'."},
    {"compilerendif_alone", "CompilerEndIf\n", 1, "'CompilerEndIf' without 'CompilerIf'."},
    {"include_missing", "IncludeFile \"nowhere.pbi\"\n", 1, "File not found: nowhere.pbi"},
    // What the runtime lacks is named, never taken for a fault of the program.
    {"lacks_import", "Import \"x.lib\"\nEndImport\n", 1, "Not supported by the test runtime: Import."},
    {"lacks_inline_assembly", "Debug 1\nEnableASM\n", 2, "Not supported by the test runtime: EnableASM."},
    {"lacks_fakereturn", "Procedure F()\n  FakeReturn\nEndProcedure\n", 2,
     "Not supported by the test runtime: FakeReturn."},
    {"main_code_unseen_in_module",
     "Procedure F() : EndProcedure\nDeclareModule A : EndDeclareModule\nModule A\n  F()\nEndModule\n", 4,
     "F() is not a function"},
    {"main_global_unseen_in_module",
     "Global g\nDeclareModule A : EndDeclareModule\nModule A\n  EnableExplicit\n  g = 1\nEndModule\n", 5,
     "Variable not declared: g."},
    {"module_private_procedure",
     "DeclareModule A : EndDeclareModule\nModule A\n  Procedure P() : EndProcedure\nEndModule\nA::P()\n", 5,
     "A::P() is not a function"},
    {"module_private_after_usemodule",
     "DeclareModule A : EndDeclareModule\nModule A\n  #Hidden = 1\nEndModule\nUseModule A\nDebug #Hidden\n", 6,
     "Constant not found: #Hidden."},
    {"module_without_declaration", "Debug 1\nModule A : EndModule\n", 2,
     "The module A has no DeclareModule before it."},
    {"procedure_body_in_declaremodule",
     "DeclareModule A\n  Procedure P() : EndProcedure\nEndDeclareModule\n", 2, "DeclareModule takes the Declare"},
    {"modules_nested",
     "DeclareModule A : EndDeclareModule\nModule A\n  DeclareModule B : EndDeclareModule\nEndModule\n", 3,
     "'DeclareModule' is only allowed in the main code."},
    {"usemodule_name_conflict",
     "DeclareModule A : #X = 1 : EndDeclareModule\nDeclareModule B : #X = 2 : EndDeclareModule\nUseModule A\n"
     "UseModule B\n", 4, "UseModule B meets a name module A already brings"},
    {"unknown_module", "DeclareModule A : EndDeclareModule\nDebug B::#X\n", 2, "Module not found: B."},
    {"compiler_error", "Debug 1\nCompilerIf #True\n  CompilerError \"Needs another OS\"\nCompilerEndIf\n", 3,
     "Needs another OS"},
    {"swap_of_two_types", "a.i = 1 : b.d = 2\nSwap a, b\n", 2, "Swap needs two values of the same type."},
    {"swap_of_structures", "Structure P : x.i : EndStructure\na.P : b.P\nSwap a, b\n", 3,
     "Swap needs values of a basic type, not structures."},
    {"structure_copy_of_another_kind",
     "Structure PA : x.i : EndStructure\nStructure PB : x.i : EndStructure\na.PA\nb.PB = a\n", 4,
     "A structure can only take a structure of the same kind."},
    {"string_procedure_with_a_type", "Procedure$.i F()\nEndProcedure\n", 1, "'Procedure$' returns a string"},
    {"macro_declared_twice", "Macro M : 1 : EndMacro\nMacro M : 2 : EndMacro\n", 2, "Macro already declared: M."},
    {"macro_concatenation_of_an_expression", "Macro Q(e) : Debug x#e : EndMacro\nx1 = 1\nQ(1 + 2)\n", 3,
     "Not supported by the test runtime: '#' joining more than a word to a word."},
    {"macro_concatenation_of_a_macro",
     "Macro DQ\n  \"\nEndMacro\nMacro S(e) : DQ#e#DQ : EndMacro\nDebug S(x)\n", 5,
     "Not supported by the test runtime: '#' joining"},
    {"macro_argument_missing_without_default", "Macro M(a, b = 1) : a + b : EndMacro\nDebug M()\n", 2,
     "Incorrect number of parameters."},
    {"goto_into_a_block", "Goto Inside\nIf 1\n  Inside:\nEndIf\n", 1,
     "Not supported by the test runtime: a Goto into a block."},
    {"label_not_found", "Debug 1\nRestore Nowhere\n", 2, "Label not found: Nowhere."},
    {"label_twice", "Here:\nDebug 1\nHere:\n", 3, "Label already declared: Here."},
    {"restore_of_a_code_label", "Here:\nRestore Here\n", 2, "'Here' is not a label of a DataSection."},
    {"code_in_a_datasection", "DataSection\n  Debug 1\nEndDataSection\n", 2,
     "A DataSection holds Data, IncludeBinary and labels only."},
    {"read_of_a_string_into_a_number", "x.i = 0\nRead.s x\n", 2, "A string can't be used here"},
    {"interface_method_not_found",
     "Interface IRun : Run() : EndInterface\no.IRun = 0\nDebug 1\no\\Walk()\n", 4, "Interface method not found: Walk."},
    {"interface_method_argument_count",
     "Interface IRun : Run(a) : EndInterface\no.IRun = 0\no\\Run()\n", 3, "Incorrect number of parameters."},
    {"interface_method_twice_through_extends",
     "Interface A : Run() : EndInterface\nInterface B Extends A\n  Run()\nEndInterface\n", 3,
     "Interface method already declared: Run."},
    {"structure_union_unclosed", "Structure S\n  StructureUnion\n  a.l\nEndStructure\n", 1,
     "'StructureUnion' without 'EndStructureUnion'."},
    {"gosub_in_a_procedure", "Procedure P()\n  Gosub L\nEndProcedure\nL:\n", 2,
     "'Gosub' can't be used in a procedure."},
    {"threaded_in_a_procedure", "Procedure P()\n  Threaded t\nEndProcedure\n", 2,
     "'Threaded' can't be used in a procedure."},
    {"unclosed_module", "DeclareModule A\nDebug 1\n", 1, "'DeclareModule' without 'EndDeclareModule'."},
};

// Parameterised fixture over kRefusals; each case builds its own folder in the body.
class Refusals : public ::testing::TestWithParam<ErrorCase> {};

// Most sources print Debug 1 before their fault, yet out must stay empty, which shows that
// checking ends before anything runs. Some faults lie where a run alone would never reach them: in
// a procedure that is never called (unknown_field_in_code_never_run), or in a call made before its
// procedure is defined (procedure_called_before_its_definition).
TEST_P(Refusals, NameTheFileAndLine) {
  Sources files;
  const std::string path = files.Write("main.pb", GetParam().source);
  const RunResult r = RunFile(path);
  // Refusals come from the catch around ParseProgram, which returns before a Machine exists, so
  // out stays empty.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  // The prefix is rebuilt from the exact path that Write returned, so the main file must appear in
  // the message under the spelling that was passed to RunFile.
  const std::string prefix = path + ":" + std::to_string(GetParam().line) + ": error: ";
  // rfind(x, 0) can only find x at position 0, so it returns 0 exactly when err starts with the
  // whole expected prefix and message start; any other result fails and prints err.
  EXPECT_EQ(r.err.rfind(prefix + GetParam().text, 0), 0u) << r.err;
  // The first newline must be the last character, so err is a single line: only the first refusal
  // is reported.
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

// Instance names come from each case's name, as in Compiler/Refusals.NameTheFileAndLine/garbage.
INSTANTIATE_TEST_SUITE_P(Compiler, Refusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& test) { return std::string(test.param.name); });

// What the debugger stops on: the output so far, then the place.
const ErrorCase kStops[] = {
    {"null_pointer", "Structure P : x.i : EndStructure\nDebug 1\n*p.P = 0\nDebug *p\\x\n", 4,
     "Invalid memory access"},
    {"freed_memory",
     "Structure P : x.i : EndStructure\nDebug 1\n*p.P = AllocateMemory(8)\nFreeMemory(*p)\n*p\\x = 2\n", 5,
     "Invalid memory access"},
    {"freed_twice", "Debug 1\n*m = AllocateMemory(4)\nFreeMemory(*m)\nFreeMemory(*m)\n", 4,
     "The memory freed is no block of AllocateMemory."},
    {"division_by_zero", "Debug 1\nz = 0\nDebug 5 / z\n", 3, "Division by zero."},
    {"array_index", "Debug 1\nDim a(3)\na(4) = 1\n", 3, "Array index out of bounds."},
    {"call_through_empty_field",
     "Prototype Fn(*This)\nStructure O : Run.Fn : EndStructure\nDebug 1\n*o.O = AllocateMemory(SizeOf(O))\n*o\\Run(*o)\n",
     5, "Invalid memory access"},
    {"endless_loop", "Debug 1\nRepeat\n  x + 1\nForEver\n", 3, "The program ran longer"},
    {"return_without_gosub", "Debug 1\nReturn\n", 2, "'Return' without 'Gosub'."},
    {"read_past_the_data", "Debug 1\nRead.l a\nRead.l b\nDataSection : Data.l 1 : EndDataSection\n", 3,
     "Read: there is no more data to read."},
    {"method_table_missing",
     "Interface IRun : Run() : EndInterface\nDebug 1\n*m = AllocateMemory(8)\no.IRun = *m\no\\Run()\n", 5,
     "Invalid memory access: the object has no table of methods."},
    {"endless_recursion", "Declare F(n)\nDebug 1\nProcedure F(n)\n  ProcedureReturn F(n + 1)\nEndProcedure\nF(0)\n",
     4, "Stack overflow"},
    // A freed block stays freed: an allocation between the free and the read
    // never hands it out again, however many come.
    {"freed_then_allocated_then_read",
     "Structure P : x.i : EndStructure\nDebug 1\n*p.P = AllocateMemory(8)\nFreeMemory(*p)\n"
     "*q.P = AllocateMemory(8)\n*q\\x = 5\nDebug *p\\x\n",
     7, "Invalid memory access: the memory was freed."},
    {"freed_then_many_frees_then_allocated",
     "Debug 1\n*first = AllocateMemory(8)\nDim keep(5000)\nFor i = 0 To 5000 : keep(i) = AllocateMemory(8) : Next\n"
     "FreeMemory(*first)\nFor i = 0 To 5000 : FreeMemory(keep(i)) : Next\n*n = AllocateMemory(8)\nPokeI(*n, 7)\n"
     "Debug PeekI(*first)\n",
     9, "Invalid memory access: the memory was freed."},
    {"deleted_list_element_then_added",
     "NewList l.i()\nDebug 1\nAddElement(l()) : l() = 3\n*e.Integer = @l()\nDeleteElement(l())\n"
     "AddElement(l()) : l() = 4\nDebug *e\\i\n",
     7, "Invalid memory access: the memory was freed."},
    {"freed_structure_then_allocated",
     "Structure P : s.s : EndStructure\nDebug 1\n*p.P = AllocateStructure(P)\n*p\\s = \"a\"\nFreeStructure(*p)\n"
     "*q.P = AllocateStructure(P)\n*q\\s = \"b\"\nDebug *p\\s\n",
     8, "Invalid memory access: the memory was freed."},
    {"call_through_freed_object",
     "Prototype Fn(*This)\nStructure O : Run.Fn : EndStructure\nProcedure Run(*This)\nEndProcedure\nDebug 1\n"
     "*o.O = AllocateMemory(SizeOf(O)) : *o\\Run = @Run()\nFreeMemory(*o)\n*n.O = AllocateMemory(SizeOf(O)) : *n\\Run = @Run()\n"
     "*o\\Run(*o)\n",
     9, "Invalid memory access: the memory was freed."},
    {"outside_the_block", "Debug 1\n*m = AllocateMemory(4)\nPokeL(*m + 2, 1)\n", 3,
     "Invalid memory access: outside the memory block."},
    {"address_never_allocated", "Debug 1\nDebug PeekI(12345678901234)\n", 2, "Invalid memory access."},
    {"freed_address_inside_a_block", "Debug 1\n*m = AllocateMemory(8)\nFreeMemory(*m + 4)\n", 3,
     "The memory freed is no block of AllocateMemory."},
    {"memory_size_of_freed", "Debug 1\n*m = AllocateMemory(8)\nFreeMemory(*m)\nDebug MemorySize(*m)\n", 4,
     "Invalid memory access."},
    {"called_address_no_procedure",
     "Prototype Fn()\nDebug 1\nf.Fn = 12\nf()\n", 4, "Invalid memory access: the called address is no procedure."},
    {"string_field_not_a_string",
     "Structure P : s.s : EndStructure\nDebug 1\n*p.P = AllocateMemory(SizeOf(P))\nPokeI(*p, -5)\nDebug *p\\s\n",
     5, "Invalid memory access."},
    {"list_never_initialised",
     "Structure Bag : List l.i() : EndStructure\nDebug 1\n*b.Bag = AllocateMemory(SizeOf(Bag))\nAddElement(*b\\l())\n", 4,
     "The list is not initialised."},
    {"map_never_initialised",
     "Structure Bag : Map m.i() : EndStructure\nDebug 1\n*b.Bag = AllocateMemory(SizeOf(Bag))\n*b\\m(\"a\") = 1\n", 4,
     "The map is not initialised."},
    {"array_never_initialised",
     "Structure Bag : Array a.i(2) : EndStructure\nDebug 1\n*b.Bag = AllocateMemory(SizeOf(Bag))\n*b\\a(1) = 1\n", 4,
     "The array is not initialised."},
    {"list_without_current_element", "NewList l.i()\nDebug 1\nl() = 1\n", 3, "The list has no current element."},
    {"map_without_current_element", "NewMap m.i()\nDebug 1\nDebug MapKey(m())\n", 3,
     "The map has no current element."},
    {"element_of_another_list",
     "NewList a.i()\nNewList b.i()\nDebug 1\nAddElement(b())\nChangeCurrentElement(a(), @b())\n", 5,
     "The element is not in the list."},
    {"redim_changes_dimensions", "Dim a(2)\nDebug 1\nn = 2\nDim a(n, n)\nReDim a(3)\n", 5,
     "ReDim can't change the dimensions."},
    {"array_too_large", "Debug 1\nn = 1 << 40\nDim a(n)\n", 3, "Array too large."},
    {"array_size_dimension", "Dim a(2)\nDebug 1\nDebug ArraySize(a(), 2)\n", 3, "ArraySize: no such dimension."},
    {"sort_structured_list_by_no_type",
     "Structure P : x.i : EndStructure\nNewList l.P()\nDebug 1\nSortStructuredList(l(), 0, 0, 99)\n", 4,
     "The list can't be sorted by this type."},
    {"sort_two_dimensions", "Dim a(2, 2)\nDebug 1\nSortArray(a(), 0)\n", 3,
     "Only arrays of one dimension can be sorted."},
    {"string_too_long", "s$ = Space(1 << 20)\nDebug 1\nRepeat : s$ + s$ : ForEver\n", 3, "String too long."},
    {"replacement_too_long", "s$ = Space(1 << 14)\nDebug 1\nDebug Len(ReplaceString(s$, \" \", s$))\n", 3,
     "String too long."},
    {"out_of_memory", "Debug 1\nRepeat : AllocateMemory(1 << 28) : ForEver\n", 2, "Out of memory."},
    {"modulo_by_zero", "Debug 1\nz = 0\nDebug 5 % z\n", 3, "Division by zero."},
    {"free_of_a_strings_characters", "s$ = \"abc\"\nDebug 1\nFreeMemory(@s$)\n", 3,
     "The memory freed is no block of AllocateMemory."},
    {"free_of_a_list_element", "NewList l.i()\nAddElement(l())\nDebug 1\nFreeMemory(@l())\n", 4,
     "The memory freed is no block of AllocateMemory."},
};

// Parameterised fixture over kStops; each case runs with a small step budget.
class Stops : public ::testing::TestWithParam<ErrorCase> {};

// Every kStops program passes the checker, prints "1", and then hits its fault, so each case shows
// both that the output before a stop is kept and which line the Machine reports.
TEST_P(Stops, KeepTheOutputAndNameThePlace) {
  Sources files;
  const std::string path = files.Write("main.pb", GetParam().source);
  RunOptions options;
  // 100,000 steps lets endless_loop stop quickly at the line of "x + 1" with "The program ran
  // longer". The other cases need far fewer steps before their fault.
  options.maxSteps = 100'000;
  const RunResult r = RunFile(path, options);
  EXPECT_EQ(r.exitCode, 1);
  // The exact "1\n" shows that output is moved into the result even when the run ends in a
  // PbError.
  EXPECT_EQ(r.out, "1\n");
  const std::string prefix = path + ":" + std::to_string(GetParam().line) + ": error: ";
  // Only the start of err is checked, and unlike Refusals there is no single-line check. Several
  // cases expect the bare "Invalid memory access" while others expect it followed by a reason such
  // as ": the memory was freed."
  EXPECT_EQ(r.err.rfind(prefix + GetParam().text, 0), 0u) << r.err;
}

// Instance names come from each case's name, as in
// Debugger/Stops.KeepTheOutputAndNameThePlace/null_pointer.
INSTANTIATE_TEST_SUITE_P(Debugger, Stops, ::testing::ValuesIn(kStops),
                         [](const auto& test) { return std::string(test.param.name); });

// The first call passes only *o, so Greet's defaults supply name "you" and times 2, and LSet pads
// "" to 2 characters of "*", printing "**you".
TEST(PbRunMemory, CallsThroughPrototypesOmitDefaultsWhileTheTableGrows) {
  // Each call leaves out the default of a prototype declared before more
  // than 33 others: the table of prototypes has moved many times since.
  std::string source =
      "Prototype.s Greet(*This, name.s = \"you\", times = 2)\n"
      "Structure O : Hello.Greet : EndStructure\n"
      "Procedure.s Hello(*This, name.s = \"you\", times = 2)\n"
      "  ProcedureReturn LSet(\"\", times, \"*\") + name\nEndProcedure\n"
      "*o.O = AllocateMemory(SizeOf(O))\n*o\\Hello = @Hello()\n"
      "Debug *o\\Hello(*o)\n";
  // Each call below adds one expected line alongside its source, so the two strings stay in step.
  std::string expected = "**you\n";
  // Builds 40 prototypes, P0 to P39, each followed by a call that passes a name but not times.
  // Every call must still find Greet's default of 2 and print "**n" plus the index.
  for (int i = 0; i < 40; ++i) {
    // Each Pi gives b the default i, so P39's default is 39, which the final checks read.
    source += "Prototype.i P" + std::to_string(i) + "(a, b = " + std::to_string(i) + ")\n";
    source += "Debug *o\\Hello(*o, \"n" + std::to_string(i) + "\")\n";
    expected += "**n" + std::to_string(i) + "\n";
  }
  // f has type P39 but points at Add, whose own default for b is 5. f(1) must take P39's 39 and
  // give 1 + 39 = 40, and f(1, 2) gives 3. Hello with times 1 pads to a single "*".
  source += "Procedure Add(a, b = 5)\n  ProcedureReturn a + b\nEndProcedure\n"
            "f.P39 = @Add()\nDebug f(1)\nDebug f(1, 2)\nDebug *o\\Hello(*o, \"x\", 1)\n";
  expected += "40\n3\n*x\n";  // the prototype's default, not the procedure's
  Sources files;
  const RunResult r = RunFile(files.Write("main.pb", source));
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, expected);
}

// Each case runs under a 1 MiB limit. The first two change strings and list elements hundreds of
// thousands of times and must finish. The third frees every block it allocates yet must still
// stop, in line with the kStops cases where a freed block is never handed out again.
TEST(PbRunMemory, ChangingStringsAndElementsRunsInBoundedMemory) {
  // A string's characters and a list's elements take a block each; their
  // numbers come back, so hundreds of thousands of changes fit in 1 MB with
  // the blocks' records. Blocks of AllocateMemory never come back: their
  // records alone outgrow it.
  const struct {
    // A whole program; every case is written over the same main.pb.
    const char* source;
    const char* out;
    // An expected fragment of err; an empty fragment means the run must end without any error
    // text.
    const char* err;
  } kCases[] = {
      {"For i = 1 To 200000\n  s$ = \"v\" + Str(i)\nNext\nDebug s$\n", "v200000\n", ""},
      {"NewList l.s()\nFor i = 1 To 100000\n  AddElement(l()) : l() = Str(i)\n  DeleteElement(l())\nNext\n"
       "Debug ListSize(l())\n",
       "0\n", ""},
      {"For i = 1 To 200000\n  FreeMemory(AllocateMemory(8))\nNext\n", "", ":2: error: Out of memory."},
  };
  // One folder serves all three cases, since each Write replaces main.pb.
  Sources files;
  for (const auto& c : kCases) {
    RunOptions options;
    // 1 << 20 is 1 MiB, far below the 2 GiB default, so unbounded growth shows up within the loop
    // counts used here.
    options.maxMemory = 1 << 20;
    const RunResult r = RunFile(files.Write("main.pb", c.source), options);
    EXPECT_EQ(r.out, c.out) << c.source;
    // The third case expects ":2: error: Out of memory." because the allocation inside the loop on
    // the program's second line is where the limit is crossed. Its output is empty since it has no
    // Debug.
    if (*c.err) EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    else EXPECT_EQ(r.err, "") << c.source;
  }
}

// The calls are made at the moment each Debug, Print or PrintN runs, not when the run ends.
TEST(PbRunOutput, EachDebugLineIsHandedOutAsItComes) {
  // A Debug line inside a procedure called by a Debug comes first, once;
  // the lines before a stop are all handed out.
  Sources files;
  // Debug F() evaluates F first, so "inner" is handed out before the outer Debug prints "2".
  // Print("a") writes no newline and PrintN("b") adds one. The null *p\i then stops the run.
  const std::string path = files.Write(
      "main.pb", "Procedure F()\n  Debug \"inner\"\n  ProcedureReturn 2\nEndProcedure\n"
                 "Debug \"first\"\nDebug F()\nPrint(\"a\") : PrintN(\"b\")\n*p.Integer = 0\nDebug *p\\i\n");
  std::string seen;
  RunOptions options;
  // The lambda keeps a reference to `seen`, which lives until the end of the test. The brackets
  // mark where each call begins and ends, so the test sees exactly how the text was split.
  options.onLine = [&seen](std::string_view line) { seen += "[" + std::string(line) + "]"; };
  const RunResult r = RunFile(path, options);
  EXPECT_EQ(r.exitCode, 1);
  // "a" and "b\n" arrive as two calls, so a Print is handed out as it happens rather than held
  // back until its line is complete.
  EXPECT_EQ(seen, "[first\n][inner\n][2\n][a][b\n]");
  // r.out joins the same pieces without brackets, so Print and PrintN combine into "ab\n", and the
  // output before the stop is kept.
  EXPECT_EQ(r.out, "first\ninner\n2\nab\n");
}

TEST(PbRunIncludes, FollowRelativePathsOnceForXInclude) {
  Sources files;
  files.Write("lib/util.pbi", "XIncludeFile \"more.pbi\"\nDebug \"util\"\n");
  files.Write("lib/more.pbi", "Debug \"more\"\n");
  const std::string path = files.Write(
      "main.pb", "IncludeFile \"lib\\util.pbi\"\nXIncludeFile \"lib/more.pbi\"\nIncludeFile \"lib/util.pbi\"\nDebug \"main\"\n");
  const RunResult r = RunFile(path);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "more\nutil\nutil\nmain\n");
}

// Seen from lib/, "lib/c.pbi" would be lib/lib/c.pbi, which does not exist. The resolver must also
// try the main file's folder, where the name does exist, giving "c" then "b".
TEST(PbRunIncludes, PathsMayStartAtTheMainFilesFolder) {
  // lib/b.pbi names lib/c.pbi from where the program starts.
  Sources files;
  files.Write("lib/b.pbi", "XIncludeFile \"lib/c.pbi\"\nDebug \"b\"\n");
  files.Write("lib/c.pbi", "Debug \"c\"\n");
  const RunResult r = RunFile(files.Write("main.pb", "XIncludeFile \"lib/b.pbi\"\n"));
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "c\nb\n");
}

TEST(PbRunIncludes, PathsMayBeMadeOfStringConstants) {
  // The second XIncludeFile names lib/y.pbi in other words: read once.
  Sources files;
  // #PB_Compiler_Filename is the bare name "x.pbi", and #PB_Compiler_FilePath is the including
  // file's own folder, ready for a file name to be appended directly.
  files.Write("lib/x.pbi", "Debug #PB_Compiler_Filename\nXIncludeFile #PB_Compiler_FilePath + \"y.pbi\"\n");
  files.Write("lib/y.pbi", "Debug \"y\"\n");
  const RunResult r = RunFile(files.Write(
      "main.pb", "#Lib$ = \"lib/\"\nXIncludeFile #PB_Compiler_FilePath + #Lib$ + \"x.pbi\"\n"
                 "XIncludeFile \"lib/../lib/y.pbi\"\nIncludePath #Lib$\nIncludeFile \"y.pbi\"\n"
                 "Debug #PB_Compiler_Line\nIncludeFile #Lib$ + 1\n"));
  // The seventh line, IncludeFile #Lib$ + 1, is refused while checking, so nothing runs and out
  // stays empty even though the earlier includes print.
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find(":7: error: A file name is expected."), std::string::npos) << r.err;
  // In good.pb, x.pbi prints "x.pbi" and then brings in y.pbi ("y"). "lib/../lib/y.pbi" is the
  // same file, so XIncludeFile skips it. After IncludePath, IncludeFile "y.pbi" reads lib/y.pbi
  // again ("y"). #PB_Compiler_Line gives 6, and #PB_Compiler_File is the folder plus "good.pb", so
  // Bool gives 1.
  const RunResult good = RunFile(files.Write(
      "good.pb", "#Lib$ = \"lib/\"\nXIncludeFile #PB_Compiler_FilePath + #Lib$ + \"x.pbi\"\n"
                 "XIncludeFile \"lib/../lib/y.pbi\"\nIncludePath #Lib$\nIncludeFile \"y.pbi\"\n"
                 "Debug #PB_Compiler_Line\nDebug Bool(#PB_Compiler_File = #PB_Compiler_FilePath + \"good.pb\")\n"));
  EXPECT_EQ(good.err, "");
  EXPECT_EQ(good.out, "x.pbi\ny\ny\n6\n1\n");
}

// ?Bytes is the address of the included bytes, and Restore Bytes points Read at the same place.
// Read.w takes the first two bytes as one word, and each Read.a takes one more byte, so all four
// bytes of bytes.bin are read in order.
TEST(PbRunIncludes, IncludeBinaryPlacesTheBytesInTheData) {
  Sources files;
  // The length argument is needed because the text holds a NUL; the const char* constructor would
  // stop there and write only the first two bytes.
  files.Write("bytes.bin", std::string("AB\0\x01", 4));
  const RunResult r = RunFile(files.Write(
      "main.pb", "Debug PeekA(?Bytes) + PeekA(?Bytes + 3)\nRestore Bytes\nRead.w w\nRead.a a\nRead.a b\n"
                 "Debug Str(w) + \" \" + Str(a) + Str(b)\n"
                 "DataSection\n  Bytes: : IncludeBinary #PB_Compiler_FilePath + \"bytes.bin\"\nEndDataSection\n"));
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "66\n16961 01\n");
}

// An error inside an included file names that file and the line within it, not the main file and
// not the IncludeFile line.
TEST(PbRunIncludes, ErrorsNameTheIncludedFile) {
  Sources files;
  const std::string lib = files.Write("lib.pbi", "Debug 1\n\nDebug Undeclared()\n");
  const std::string path = files.Write("main.pb", "Debug 0\nIncludeFile \"lib.pbi\"\n");
  const RunResult r = RunFile(path);
  EXPECT_EQ(r.exitCode, 1);
  // The prefix uses the full path that Write returned for lib.pbi, so the included file is
  // recorded under its joined path.
  EXPECT_EQ(r.err.rfind(lib + ":3: error: ", 0), 0u) << r.err;
  const RunResult missing = RunFile(files.Write("other.pb", "IncludeFile \"none.pbi\"\n"));
  EXPECT_EQ(missing.exitCode, 1);
  // A missing include is reported at the IncludeFile line of the including file, and the message
  // repeats the name exactly as written.
  EXPECT_NE(missing.err.find(":1: error: File not found: none.pbi"), std::string::npos);
  // A folder is not read as an empty file.
  for (const char* text : {"IncludeFile #PB_Compiler_FilePath\n",
                           "DataSection : IncludeBinary #PB_Compiler_FilePath : EndDataSection\n"}) {
    // #PB_Compiler_FilePath names the folder that holds folder.pb, so both IncludeFile and
    // IncludeBinary aim at a directory and must get "File not found".
    const RunResult folder = RunFile(files.Write("folder.pb", text));
    EXPECT_EQ(folder.exitCode, 1) << text;
    EXPECT_NE(folder.err.find(":1: error: File not found: "), std::string::npos) << folder.err;
  }
}

// QBLX_GOLDEN_DIR must be defined at compile time as a string naming the folder of golden files.
// That file is run where it lies rather than copied into a Sources folder, and it must run without
// any error text.
TEST(PbRunTranslations, GoldenWorkedExampleRunsAsMeant) {
  // The translation of a class with an inherited method: the area of the
  // circle, then the grown circle's inherited Describe.
  const RunResult r = RunFile(std::string(QBLX_GOLDEN_DIR) + "/worked_example.expected.pb");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "7.065\n1\n");
}

// Each fragment must be refused or stopped with a "file:line: error:" line, never crash or hang.
TEST(PbRunRobustness, GarbageIsRefusedWithoutACrash) {
  Sources files;
  // The fragments include programs that feed on themselves: a file that includes itself, a macro
  // that expands to itself, a constant defined from itself, and a structure holding itself by
  // value. There are also cut-off constructs and module paths with nothing after "::".
  const char* const kGarbage[] = {
      "(((((((((((", "Structure", "Procedure", "*p\\", "x = = 1", "Macro M(a\nEndMacro\nM(",
      "@", "Dim a(", "\"", "CompilerIf", "With\nEndWith", ")))", "#X = #X + 1\n#X = 2",
      "Macro A : A : EndMacro\nA", "IncludeFile \"main.pb\"", "For i = 1 To : Next",
      "Select : EndSelect", "NewList l() : ForEach l : Next", "a(1) = 2",
      "Structure T : *p.T : x.T : EndStructure", "M::x", "A::B::C", "#A::", "DeclareModule",
      "DeclareModule M : EndDeclareModule : UseModule", "Module M", "Interface", "Interface I : Run(",
      "DataSection", "DataSection : Data.", "DataSection : Data.s 1 : EndDataSection", "Read", "Read.s",
      "?", "?x", "Goto", "Gosub x", "Swap", "Swap a,", "Runtime", "TypeOf(", "Defined(", "Defined(x,",
      "Enumeration X", "Macro M(a =", "Macro M(a = 1, b) : EndMacro", "UndefineMacro",
      "Structure S : StructureUnion", "Structure S : EndStructureUnion", "CompilerError 1",
      "IncludeFile #Nope + \"x\"", "Procedure$.i F()", "x:\nx:", "Interface A Extends A : EndInterface",
      "Gosub L\nIf 1\nL:\nEndIf",
      "Structure   *next.Pair\n  z$[0]\nEndStructure\n"};
  // Every fragment is written over the same main.pb, so the self-include fragment names the very
  // file being run.
  for (const char* text : kGarbage) {
    const std::string path = files.Write("main.pb", text);
    RunOptions options;
    // 10,000 steps bounds any fragment that passes the checker and loops; the fragment must still
    // end with exit code 1 and an error line.
    options.maxSteps = 10'000;
    const RunResult r = RunFile(path, options);
    EXPECT_EQ(r.exitCode, 1) << text;
    EXPECT_NE(r.err.find(": error: "), std::string::npos) << text;
  }
  // Nesting that would run the stack out: refused or stopped instead.
  auto repeat = [](const std::string& text, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
  };
  // 3000 nested parentheses, minus signs, Nots, Ifs and compiler conditions test the checker's
  // depth limits. The last program recurses without end through 250 nested Ifs per call, which
  // tests the running Machine's depth with the default step budget.
  const std::string kDeep[] = {
      "Debug " + repeat("(", 3000), "Debug " + repeat("-", 3000) + "1",
      "Debug " + repeat("Not ", 3000) + "1", repeat("If 1\n", 3000),
      "CompilerIf " + repeat("(", 3000),
      "Declare F(n)\nProcedure F(n)\n" + repeat("If n >= 0\n", 250) + "F(n + 1)\n" +
          repeat("EndIf\n", 250) + "EndProcedure\nF(0)\n"};
  for (const std::string& text : kDeep) {
    const RunResult r = RunFile(files.Write("main.pb", text));
    EXPECT_EQ(r.exitCode, 1) << text.substr(0, 40);
    // Every deep case must end with a message containing "deep", so depth is stopped by a limit
    // that reports itself rather than by the process running out of stack.
    EXPECT_NE(r.err.find("deep"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace qblx::pbrun
