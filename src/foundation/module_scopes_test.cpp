#include "foundation/module_scopes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/class_model.h"
#include "foundation/run_context.h"
#include "support/test_util.h"

namespace qblx {
namespace {

using Lines = std::vector<std::string>;

// Two modules that each export a class Item, a class private to module A,
// and classes of the main code; the lines where names are looked up follow.
const Lines kSource = {
    "DeclareModule A",                      // 0
    "  Class Item : EndClass",              // 1
    "EndDeclareModule",                     // 2
    "Module A",                             // 3
    "  Class Hidden : EndClass",            // 4
    "  x = 1",                              // 5  in A
    "EndModule",                            // 6
    "DeclareModule B",                      // 7
    "  Class Item : EndClass",              // 8
    "EndDeclareModule",                     // 9
    "Class Item : EndClass",                // 10 main code's Item
    "Class Solo : EndClass",                // 11
    "x = 1",                                // 12 main code
    "UseModule B",                          // 13
    "x = 1 ; UseModule A",                  // 14 a comment opens nothing
    "UnuseModule B : x = 1",                // 15 closes after the line
    "x = 1",                                // 16
    "Module B : UseModule A",               // 17
    "  x = 1",                              // 18 in B, A opened
    "EndModule",                            // 19
};

// The module and Exported mark of the class `name` resolves to on `line`
// ("-" when none): "A::Item", "::Item" for the main code's.
std::string Resolved(TestRun& run, size_t line, const char* name) {
  EnterLineScope(run.ctx.moduleScopes, line);
  const ClassEntry* entry = FindClass(run.ctx, U(name));
  if (!entry) return "-";
  return ToUtf8(entry->Module + u"::" + entry->Name) + (entry->Exported ? "" : " private");
}

TEST(ModuleScopes, ClassNamesResolveAsTheCompilerResolvesStructures) {
  TestRun run;
  run.SetLines(kSource);
  MarkModuleScopes(run.ctx);
  ParseClasses(run.ctx);
  struct Case {
    size_t line;
    const char* name;
    std::string expected;
  };
  const Case cases[] = {
      {12, "Item", "::Item private"},  // the main code's own class comes first
      {12, "a::item", "A::Item"},      // a module's class by its module, any case
      {12, "B::Item", "B::Item"},
      {12, "A::Hidden", "A::Hidden private"},
      {12, "C::Item", "-"},
      {5, "Item", "A::Item"},  // a module's own class comes first
      {5, "Hidden", "A::Hidden private"},
      {5, "Solo", "::Solo private"},  // unique: found as the last resort
      {14, "Item", "::Item private"},
      {16, "Item", "::Item private"},
      {18, "Item", "B::Item"},
      {18, "Hidden", "A::Hidden private"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Resolved(run, c.line, c.name), c.expected) << "line " << c.line << " " << c.name;

  // What UseModule opened counts until the line of UnuseModule or EndModule
  // ends; a comment opens nothing.
  const std::vector<std::string> opened = {"", "", "", "", "", "", "", "", "", "", "",
                                           "", "", "B", "B", "B", "", "A", "A", "A"};
  for (size_t line = 0; line < kSource.size(); ++line) {
    EnterLineScope(run.ctx.moduleScopes, line);
    const ModuleScope& scope = CurrentScope(run.ctx);
    std::string used;
    for (const Str& module : scope.used) used += ToUtf8(module);
    EXPECT_EQ(used, opened[line]) << "line " << line;
  }
}

TEST(ModuleScopes, QualifiedNamesAndTheirParts) {
  TestRun run;
  run.SetLines({"x = 1"});
  const std::vector<std::string> tokens = run.Tokens("*v.Geo::Vec2 = 0");
  ASSERT_GE(tokens.size(), 6u);
  size_t last = 0;
  EXPECT_EQ(ToUtf8(QualifiedNameAt(run.ctx.LineTokens, 2, &last)), "Geo::Vec2");
  EXPECT_EQ(last, 5u);
  EXPECT_EQ(ToUtf8(QualifiedNameAt(run.ctx.LineTokens, 5, &last)), "Vec2");
  EXPECT_EQ(ToUtf8(Str(ModulePart(u"Geo::Vec2"))), "Geo");
  EXPECT_EQ(ToUtf8(Str(BarePart(u"Geo::Vec2"))), "Vec2");
  EXPECT_EQ(ToUtf8(Str(BarePart(u"Vec2"))), "Vec2");
  EXPECT_EQ(ToUtf8(QualifiedFrom(u"Geo", u"Vec2_Length", u"")), "Geo::Vec2_Length");
  EXPECT_EQ(ToUtf8(QualifiedFrom(u"Geo", u"Vec2_Length", u"geo")), "Vec2_Length");
  EXPECT_EQ(ToUtf8(QualifiedFrom(u"", u"Vec2_Length", u"Geo")), "Vec2_Length");
}

}  // namespace
}  // namespace qblx
