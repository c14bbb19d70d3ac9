// The string, number and memory functions of the test runtime against the
// results the PureBasic reference gives, one table of programs per family.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/pbrun.h"

namespace qblx::pbrun {
namespace {

namespace fs = std::filesystem;

// One program per family. name becomes both part of the temporary file name and the test name. out
// is the exact output, with one "\n" after each Debug line.
struct FunctionCase {
  const char* name;
  const char* source;  // saved as UTF-8 with its mark
  const char* out;
};

// Runs one program from a file and returns its output and errors.
RunResult RunSource(const std::string& name, const std::string& source) {
  // The process id keeps runs of the test binary in separate processes apart: the name "stale"
  // with pid 4242 becomes "qblx_strings_stale_4242.pb".
  const fs::path path = fs::temp_directory_path() / ("qblx_strings_" + name + "_" + std::to_string(::getpid()) + ".pb");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before RunFile opens it.
  std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF" << source;
  RunResult r = RunFile(path.string());
  // The file is removed before the expectations run, so a failing case leaves nothing behind.
  fs::remove(path);
  return r;
}

class Functions : public ::testing::TestWithParam<FunctionCase> {};

// err must be exactly empty, so any message from the runtime fails a case even when the output
// matches.
TEST_P(Functions, GiveTheReferencesResults) {
  const FunctionCase& c = GetParam();
  const RunResult r = RunSource(c.name, c.source);
  // The error text is checked before the output, so a program the runtime stops is reported as
  // such first.
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, c.out);
}

// Each out line belongs to one Debug line in order. Several lines fold values into one number.
// StringByteLength("ä", #PB_UTF8) * 10 + StringByteLength("ab") = 2 * 10 + 4 = 24, so the default
// byte length counts two bytes per character. FindString("ABC", "b", 1, #PB_String_NoCase) * 10 +
// FindString("ABC", "b") = 2 * 10 + 0 = 20. Val("%1000") + Val("12abc") + Val("-5") = 8 + 12 - 5 =
// 15. In shifts_in_place, the byte -128 shifted right gives -64, keeping its sign.
const FunctionCase kFunctions[] = {
    {"characters_not_bytes",
     "Debug Len(\"ü\")\nDebug Asc(\"€\")\nDebug 'ü'\n"
     "Debug Chr(8364) + Chr($D800) + \"|\" + Str(Len(Chr(65)))\n"
     "Debug Mid(\"äöü\", 2, 1) + Left(\"äöü\", 2) + Right(\"äöü\", 1)\n"
     "Debug UCase(\"é\") + LCase(\"ÄÖÜ\") + ReverseString(\"äb\") + InsertString(\"äö\", \"ü\", 2)\n"
     "Debug StringByteLength(\"ä\", #PB_UTF8) * 10 + StringByteLength(\"ab\")\n"
     "Debug Bool(\"é\" > \"z\")\n",
     "1\n8364\n252\n€|1\nöäöü\nÉäöübääüö\n24\n1\n"},
    {"find_replace_options",
     "Debug FindString(\"äbcb\", \"b\", 3)\n"
     "Debug FindString(\"ABC\", \"b\", 1, #PB_String_NoCase) * 10 + FindString(\"ABC\", \"b\")\n"
     "Debug ReplaceString(\"Hello again, hello again\", \"HELLO\", \"oh no...\", #PB_String_NoCase, 10)\n"
     "Debug ReplaceString(\"aaaa\", \"a\", \"b\", #PB_String_CaseSensitive, 2, 2)\n"
     "t$ = \"Bundy, Barbie, Buddy\"\nReplaceString(t$, \"B\", \"Z\", #PB_String_InPlace, 1)\nDebug t$\n"
     "Debug RemoveString(\"This is Art\", \"is\", #PB_String_CaseSensitive, 1, 1)\n"
     "Debug CountString(\"How many 'ow' contains Bow ?\", \"ow\")\n",
     "4\n20\nHello again, oh no... again\nabba\nZundy, Zarbie, Zuddy\nTh is Art\n3\n"},
    {"padding_and_escapes",
     "Debug RSet(\"LongString\", 4) + LSet(\"LongString\", 4) + RSet(\"ü\", 3, \"·\") + LSet(\"L\", 3, \"-\")\n"
     "Debug Trim(\"!!Hello!!\", \"!\") + \"|\" + LTrim(\"  a \") + \"|\"\n"
     "Debug EscapeString(\"<a>\", #PB_String_EscapeXML) + EscapeString(~\"q\\\"\")\n"
     "Debug UnescapeString(~\"Test=\\\"Hello\\\".\")\n",
     "LongLong··üL--\nHello|a |\n&lt;a&gt;q\\\"\nTest=\"Hello\".\n"},
    {"number_to_text",
     "Debug StrD(1.0 / 3)\n"
     "Debug StrD(10.54) + \" \" + StrD(10.54, 2) + \" \" + StrD(10.54, 0) + \" \" + StrF(10.54)\n"
     "x.f = 10.54\nDebug \"v\" + x + \" \" + (1.0 / 3)\n"
     "byte.b = 255\nDebug Str(byte) + \" \" + StrU(byte, #PB_Byte) + \" \" + StrU(-1, #PB_Word) + \" \" + Str(2.7)\n"
     "Debug Hex(-1) + \" \" + Hex(-1, #PB_Byte) + \" \" + Hex(-1, #PB_Long) + \" \" + Bin(32) + \" \" + Bin(-1, #PB_Byte)\n"
     "Debug FormatNumber(125400.25) + \" \" + FormatNumber(-1234.5, 1, \",\", \".\")\n",
     "0.3333333333\n10.54 10.54 11 10.5399999619\nv10.5399999619 0.3333333333\n"
     "-1 255 65535 3\nFFFFFFFFFFFFFFFF FF FFFFFFFF 100000 11111111\n125,400.25 -1.234,5\n"},
    {"text_to_number",
     "Debug Val(\"$10FFFFFFFF\")\nDebug Val(\"%1000\") + Val(\"12abc\") + Val(\"-5\")\n"
     "Debug ValD(\"1.2345e-2\")\nDebug ValF(\"1.2345e+3\")\nDebug ValD(\"0x10\")\n"
     "Debug ValD(\"NaN\")\nDebug ValD(\"-Infinity\")\n",
     "73014444031\n15\n0.012345\n1234.5\n0.0\nNaN\n-Infinity\n"},
    {"debug_of_floats",
     "Debug 123.5e-20\nDebug 11.0\nDebug 1e20\nDebug 3.14 * 1.5 * 1.5\n"
     "x.f = 10.54\nDebug x\nDebug x * 2\n"
     "Debug Round(11.6, #PB_Round_Down)\nDebug Round(-7.5, #PB_Round_Nearest)\n"
     "Debug Exp(ACosH(0.5 * Sqr(5)))\nDebug Abs(-3.14159)\n",
     "0.000000000000000001235\n11.0\n100000000000000000000.0\n7.065\n10.54\n21.08\n"
     "11.0\n-8.0\n1.6180339887499\n3.14159\n"},
    {"integers_from_floats",
     "Debug Sign(-7)\nDebug Sign(2.5) * 2\nDebug Sign(0.0)\nDebug Int(10.565)\n"
     "Debug IntQ(12345678901.565)\n",
     "-1\n2\n0\n10\n12345678901\n"},
    {"shifts_in_place",
     "a = 3\na << 2\nDebug a\na >> 1\nDebug a\nb.b = -128\nb >> 1\nDebug b\n",
     "12\n6\n-64\n"},
    {"strings_in_memory",
     "s$ = \"Hé\"\nDebug PeekS(@s$)\nDebug PeekC(@s$ + 2)\nDebug MemoryStringLength(@s$)\n"
     "PokeS(@s$, \"X\", -1, #PB_String_NoZero)\nDebug s$\n"
     "*m = AllocateMemory(20)\nDebug PokeS(*m, \"abc\")\nDebug PeekS(*m, 2)\n"
     "Debug PokeS(*m, \"ü\", -1, #PB_UTF8)\nDebug PeekA(*m)\nDebug PeekS(*m, -1, #PB_UTF8)\n"
     "*p = @\"Test\"\nDebug PeekC(*p)\n"
     "*u = UTF8(\"Hélé\")\nDebug Str(MemorySize(*u)) + PeekS(*u, -1, #PB_UTF8)\n"
     "a$ = \"ABC\" : b$ = \"abc\"\n"
     "Debug Str(CompareMemoryString(@a$, @b$, #PB_String_NoCase)) + Str(CompareMemoryString(@a$, @b$))\n"
     "*b = AllocateMemory(100)\n*c = *b\nCopyMemoryString(\"Hello\", @*c)\nCopyMemoryString(\" World\")\n"
     "*c - 4\nCopyMemoryString(\"LD\")\nDebug PeekS(*b)\n",
     "Hé\n233\n2\nXé\n6\nab\n2\n195\nü\n84\n7Hélé\n0-1\nHello WorLD\n"},
    {"fixed_strings_in_place",
     "Structure Date\n  day.s{2}\n  dot.s{1}\n  month.s{2}\nEndStructure\n"
     "d.Date\nd\\day = \"141\" : d\\dot = \".\" : d\\month = \"12\"\nDebug d\\day + d\\dot + d\\month\n"
     "Debug SizeOf(Date)\n*p.Date = AllocateMemory(SizeOf(Date))\nPokeS(*p, \"31.01\", -1, #PB_String_NoZero)\n"
     "Debug *p\\day + *p\\month\na.s{3} = \"abcdef\"\nDebug a + PeekS(@a) + Str(Len(a))\n",
     "14.12\n10\n3101\nabcabc3\n"},
    {"containers_copied",
     "Dim a(2)\na(1) = 5\nDim b(0)\nCopyArray(a(), b())\nb(1) + 1\nDebug Str(ArraySize(b())) + Str(a(1)) + Str(b(1))\n"
     "NewList l.s()\nAddElement(l()) : l() = \"x\"\nNewList k.s()\nCopyList(l(), k())\nFreeList(l())\n"
     "Debug Str(ListSize(l())) + Str(ListSize(k()))\n"
     "Dim w.w(3)\nDebug Str(CopyArray(a(), w())) + Str(ArraySize(w()))\n",
     "256\n01\n03\n"},
    {"list_positions_and_moves",
     "NewList n()\nFor k = 0 To 10 : AddElement(n()) : n() = k : Next\n"
     "SelectElement(n(), 5) : *r = @n()\nSelectElement(n(), 0)\nMoveElement(n(), #PB_List_After, *r)\n"
     "SelectElement(n(), 10)\nMoveElement(n(), #PB_List_First)\nForEach n() : r$ + Str(n()) : Next\nDebug r$\n"
     "NewList d()\nForEach n()\n  If n() = 3 : PushListPosition(n()) : EndIf\nNext\nPopListPosition(n())\n"
     "SplitList(n(), d())\nDebug Str(n()) + \" \" + Str(ListSize(n())) + \" \" + Str(ListSize(d()))\n"
     "NewList a.s()\nAddElement(a()) : a() = \"a\"\nNewList b.s()\nAddElement(b()) : b() = \"b0\"\n"
     "AddElement(b()) : b() = \"b1\"\nSelectElement(b(), 1)\nMergeLists(a(), b(), #PB_List_Before)\n"
     "ForEach b() : m$ + b() : Next\nDebug m$ + Str(ListSize(a()))\n"
     "NewList c.s()\nAddElement(c()) : c() = \"B0\"\nAddElement(c()) : c() = \"A\"\nAddElement(c()) : c() = \"B1\"\n"
     "Debug Str(CompareList(b(), c())) + Str(CompareList(b(), c(), #PB_String_NoCase))\n",
     "101234506789\n2 3 8\nb0ab10\n01\n"},
    {"procedure_containers_and_alignment",
     "Global Dim g(2)\ng(0) = 10\n"
     "Procedure P()\n  Protected Dim g(2)\n  g(0) = 20\n  Static Dim s(1)\n  s(0) + 1\n  ProcedureReturn s(0)\nEndProcedure\n"
     "P() : Debug P()\nDebug g(0)\n"
     "Structure T Align 4\n  b.b\n  w.w\nEndStructure\nDebug OffsetOf(T\\w) * 10 + SizeOf(T)\n"
     "Define.q a, b.w\nDebug SizeOf(a) * 10 + SizeOf(b)\n",
     "2\n10\n48\n82\n"},
};

// Each instance is named after its case, as in
// Runtime/Functions.GiveTheReferencesResults/characters_not_bytes. gtest accepts only letters,
// digits and underscores in such names, and each must be unique.
INSTANTIATE_TEST_SUITE_P(Runtime, Functions, ::testing::ValuesIn(kFunctions),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Functions, OutsideTheLanguageAreRefused) {
  // Min and Max are no built-in functions: a program may name its own.
  const RunResult r = RunSource("own_max", "Procedure Max(a, b)\n  ProcedureReturn a\nEndProcedure\nDebug Max(3, 4)\n");
  // The program defines Max itself and must run without any complaint about the name.
  EXPECT_EQ(r.err, "");
  // Max(3, 4) printing 3 and not 4 shows that the program's own procedure ran.
  EXPECT_EQ(r.out, "3\n");
  // A string's characters are freed with it: a pointer kept to them stops.
  const RunResult stale = RunSource("stale", "s$ = \"abc\"\n*p = @s$\ns$ = \"other\"\nDebug PeekS(*p)\n");
  // Only the word "freed" is required in the error. Assigning "other" to s$ releases the
  // characters *p still points at, so PeekS must stop. The streamed text shows the whole message
  // when the check fails.
  EXPECT_NE(stale.err.find("freed"), std::string::npos) << stale.err;
}

}  // namespace
}  // namespace qblx::pbrun
