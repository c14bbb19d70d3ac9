/*
 * Checks the built-in table three ways: against a reference read from QBLX_REFERENCE_DIR, through
 * the reference's syntax-line parser, and through the case-insensitive lookups. The first test is
 * skipped when no reference is found. It compares the lists by index, so the table and the
 * reference must hold the same entries in the same order.
 */
#include "language/builtins.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/pb_reference.h"

namespace qblx {
namespace {

// Table strings are turned into UTF-8 to compare with the reference's std::string fields.
std::string Ascii(StrView text) { return ToUtf8(Str(text)); }

// The table and the reference it was written from agree entry by entry:
// scripts/update-builtins.sh writes it anew when they part.
TEST(BuiltinTable, MatchesTheReference) {
  const std::optional<reference::Library> library =
      reference::ReadReference(std::filesystem::path(QBLX_REFERENCE_DIR));
  // Skipping rather than failing lets the suite run where the reference is absent.
  if (!library) GTEST_SKIP() << "no reference at " << QBLX_REFERENCE_DIR;

  const auto functions = BuiltinFunctions();
  // ASSERT stops the test on a count mismatch, because indexing past the end of the reference
  // would be undefined.
  ASSERT_EQ(functions.size(), library->functions.size());
  for (size_t i = 0; i < functions.size(); ++i) {
    const BuiltinFunction& table = functions[i];
    const reference::Function& read = library->functions[i];
    SCOPED_TRACE(read.name);
    EXPECT_EQ(Ascii(table.name), read.name);
    EXPECT_EQ(Ascii(table.library), read.library);
    EXPECT_EQ(Ascii(table.result), read.result);
    EXPECT_EQ(Ascii(BuiltinTypeWord(table.returns)), read.returns);
    EXPECT_EQ(Ascii(table.parameterList), read.list);
    EXPECT_EQ(table.variadic, read.variadic);
    const auto parameters = ParametersOf(table);
    ASSERT_EQ(parameters.size(), read.parameters.size());
    for (size_t k = 0; k < parameters.size(); ++k) {
      EXPECT_EQ(Ascii(parameters[k].name), read.parameters[k].name);
      EXPECT_EQ(Ascii(BuiltinTypeWord(parameters[k].type)), read.parameters[k].type);
      EXPECT_EQ(parameters[k].optional, read.parameters[k].optional);
      EXPECT_EQ(parameters[k].offset, read.parameters[k].offset);
    }
    // Looking up the lower-cased name must return this very entry. This fails if the order breaks
    // the binary search or if two names differ only in case.
    EXPECT_EQ(FindBuiltinFunction(Lower(table.name)), &table);
  }

  const auto constants = BuiltinConstants();
  ASSERT_EQ(constants.size(), library->constants.size());
  for (size_t i = 0; i < constants.size(); ++i) {
    EXPECT_EQ(Ascii(constants[i].name), library->constants[i].name);
    EXPECT_EQ(Ascii(constants[i].library), library->constants[i].library);
    EXPECT_EQ(FindBuiltinConstant(constants[i].name), &constants[i]);
  }

  const auto structures = BuiltinStructures();
  ASSERT_EQ(structures.size(), library->structures.size());
  for (size_t i = 0; i < structures.size(); ++i) {
    const reference::Structure& read = library->structures[i];
    EXPECT_EQ(Ascii(structures[i].name), read.name);
    EXPECT_EQ(Ascii(structures[i].library), read.library);
    const auto fields = FieldsOf(structures[i]);
    ASSERT_EQ(fields.size(), read.fields.size()) << read.name;
    for (size_t k = 0; k < fields.size(); ++k) EXPECT_EQ(Ascii(fields[k]), read.fields[k]);
  }
}

// Syntax lines as the reference writes them, brackets unbalanced or in the
// middle of the list included.
TEST(BuiltinTable, ReadsSyntaxLines) {
  struct Case {
    const char* syntax;
    const char* result;  // type word of the result
    const char* list;
    const char* parameters;  // name:type, "?" before an optional one
  };
  // The cases cover an unclosed bracket, an extra closing bracket, an optional parameter in the
  // middle of the list, a type suffix with an alternative and a variadic tail. The stored list is
  // normalized: a missing "]" is added, an extra one is dropped and spacing is evened.
  const Case cases[] = {
      {"Result$ = Mid(String$, StartPosition [, Length])", "string",
       "String$, StartPosition [, Length]", "String$:string StartPosition:integer ?Length:integer"},
      {"Result.f(.d) = ATan2(x.f(.d), y.f(.d))", "float or double", "x.f(.d), y.f(.d)",
       "x.f(.d):float or double y.f(.d):float or double"},
      {"RemoveMailRecipient(#Mail [, Address$ [, Flags])", "", "#Mail [, Address$ [, Flags]]",
       "#Mail:object ?Address$:string ?Flags:integer"},
      {"Result = RayCollide(x, y [, Group , Mask]])", "integer", "x, y [, Group, Mask]",
       "x:integer y:integer ?Group:integer ?Mask:integer"},
      {"TransformSprite(#Sprite, x1, [z1], x2)", "", "#Sprite, x1, [z1], x2",
       "#Sprite:object x1:integer ?z1:integer x2:integer"},
      {"SortStructuredList(ListName(), OffsetOf(S\\F) [, Start, End])", "",
       "ListName(), OffsetOf(S\\F) [, Start, End]",
       "ListName():list OffsetOf(S\\F):integer ?Start:integer ?End:integer"},
      {"*Result = AddElement(List())", "pointer", "List()", "List():list"},
      {"BindEvent(Event, @Callback() [, Window.q])", "", "Event, @Callback() [, Window.q]",
       "Event:integer @Callback():procedure ?Window.q:quad"},
      {"Result = ElapsedMilliseconds()", "integer", "", ""},
      {"Result = CallFunctionFast(*Function [,Parameter1 [, Parameter2...]])", "integer",
       "*Function [, Parameter1 [, Parameter2...]]",
       "*Function:pointer ?Parameter1:integer ?Parameter2...:integer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.syntax);
    const std::optional<reference::Function> function = reference::ParseSyntax(c.syntax, "Lib");
    ASSERT_TRUE(function);
    EXPECT_EQ(function->returns, c.result);
    EXPECT_EQ(function->list, c.list);
    std::string parameters;
    for (const reference::Parameter& parameter : function->parameters) {
      if (!parameters.empty()) parameters += ' ';
      // Each parameter becomes a "name:type" word, with "?" before an optional one, so one string
      // compares the whole parameter list.
      parameters += (parameter.optional ? "?" : "") + parameter.name + ":" + parameter.type;
      // Each offset must point at the parameter's name inside the normalized list, not inside the
      // raw syntax line.
      EXPECT_EQ(function->list.substr(parameter.offset, parameter.name.size()), parameter.name);
    }
    EXPECT_EQ(parameters, c.parameters);
  }
  // A line without a call is rejected, and variadic is set only by a trailing "..." parameter.
  EXPECT_FALSE(reference::ParseSyntax("Result = no call here", "Lib"));
  EXPECT_TRUE(reference::ParseSyntax("Call(*Function [, Parameter2...])", "Lib")->variadic);
  EXPECT_FALSE(reference::ParseSyntax("Call(*Function [, Parameter2])", "Lib")->variadic);
}

TEST(BuiltinTable, LooksNamesUpIgnoringCase) {
  const BuiltinFunction* mid = FindBuiltinFunction(u"mID");
  ASSERT_NE(mid, nullptr);
  // The signature is built from the stored name and list, so the mixed-case query does not appear
  // in it.
  EXPECT_EQ(BuiltinSignature(*mid), u"Mid(String$, StartPosition [, Length])");
  EXPECT_EQ(mid->returns, BuiltinType::String);
  EXPECT_EQ(ArgumentRange(*mid).least, 2);
  EXPECT_EQ(ArgumentRange(*mid).most, 3);
  // A prefix or an empty name finds nothing, and a constant is found only with its "#".
  EXPECT_EQ(FindBuiltinFunction(u"Mi"), nullptr);
  EXPECT_EQ(FindBuiltinFunction(u""), nullptr);
  ASSERT_NE(FindBuiltinConstant(u"#pb_any"), nullptr);
  EXPECT_EQ(FindBuiltinConstant(u"PB_Any"), nullptr);
  ASSERT_NE(FindBuiltinStructure(u"meshvertex"), nullptr);
}

}  // namespace
}  // namespace qblx
