/*
 * Tests the rewriting of object creation and release statements: each case line is run through a
 * fresh TestRun, translated, and its result and recorded message boxes are compared. NewObject
 * cases get a small class model first, so that class lookup and the abstract-member check have
 * something to find. The last test marks the lines as plain and expects no changes.
 */
#include "preprocessor/object_statements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_util.h"

namespace qblx {
namespace {

// Passes the same member list for both member fields of the entry.
ClassEntry Class(const char* name, std::vector<MemberEntry> all = {}) {
  return ClassEntry{U(name), {}, all, all, 0};
}

MemberEntry Member(const char* kind, const char* name, const char* owner) {
  MemberEntry record{KindFromText(U(kind)), U(name), U(owner), {}, {}, {}, {}};
  // Every test member is marked as taking an object.
  record.TakesObject = true;
  return record;
}

// Square keeps Shape's abstract Area and adds an abstract Size, so it cannot be created; Circle
// overrides Area with a method; Pair has no members, so it can wrap another NewObject.
void AddModel(RunContext& ctx) {
  const MemberEntry area = Member("Abstract", "Area", "Shape");
  ctx.ClassEntries = {Class("Circle", {Member("Method", "Area", "Circle")}),
                      Class("Square", {Member("Method", "Draw", "Square"), area,
                                       Member("Abstract", "Size", "Square")}),
                      Class("Pair")};
}

struct Case {
  const char* line;
  const char* expected;
  // The expected text of all recorded boxes joined together; empty means no box.
  std::string boxes;
};

TEST(ObjectStatements, NewObjectCallsTheConstructor) {
  const std::string error = "Quorbelix - Preprocessor - Error: ";
  const std::string unspecified = error + "Class is not specified! (Syntax: NewObject.<CLASS>)\n";
  const Case cases[] = {
      {"*obj.Circle = NewObject.Circle(2.5)", "*obj.Circle = Circle_QBLX_NewObject(2.5)", ""},
      {"*c = NewObject.Circle ; new", "*c = Circle_QBLX_NewObject() ; new", ""},
      {"*a = NewObject.circle(1) : *b = NewObject.Circle(f(1), 2)",
       "*a = circle_QBLX_NewObject(1) : *b = Circle_QBLX_NewObject(f(1), 2)", ""},
      {"*c = NewObject . Circle (a, \")\")", "*c = Circle_QBLX_NewObject(a, \")\")", ""},
      {"*c = NewObject.Circle\t(1)", "*c = Circle_QBLX_NewObject(1)", ""},
      {"*c = NewObject.Circle(1", "*c = Circle_QBLX_NewObject(1", ""},
      {"*p = NewObject.Pair(NewObject.Circle(1), 2)",
       "*p = Pair_QBLX_NewObject(Circle_QBLX_NewObject(1), 2)", ""},
      {"*s = NewObject.Square(3)", "*s = @Shape_Area()",
       error + "You can't instantiate the class \"Square\" without overwritting the containing "
               "abstract methods!\n"},
      {"*x = NewObject.Missing(1, 2) ; c", "*x = . ; c", error + "Class not found: Missing\n"},
      {"*x = NewObject", "*x = .", unspecified},
      {"*x = NewObject Circle()", "*x = . Circle()", unspecified},
      {"*x = NewObject.(1) : *y = NewObject.Circle", "*x = ..(1) : *y = Circle_QBLX_NewObject()",
       unspecified},
      {"Debug \"NewObject.Circle()\"", "Debug \"NewObject.Circle()\"", ""},
  };
  // A fresh run for each case keeps one case's boxes out of the next case's log.
  for (const Case& c : cases) {
    TestRun run;
    AddModel(run.ctx);
    run.SetLines({c.line});
    // Level 1 is ignored by the translator.
    TranslateNewObject(run.ctx, 1);
    // On an error the class and its arguments become "." and the rest of the line stays. For
    // example, "*x = NewObject.Missing(1, 2) ; c" gives "*x = . ; c" and a "Class not found" box.
    EXPECT_EQ(run.Lines(), std::vector<std::string>{c.expected}) << c.line;
    EXPECT_EQ(run.platform.BoxLog(), c.boxes) << c.line;
  }
}

TEST(ObjectStatements, FreeObjectCallsTheReleaseMethod) {
  const Case cases[] = {
      {"*c = FreeObject", R"(*c = *c\QBLX_FreeObject())", ""},
      {"*c.Circle = FreeObject ; done", R"(*c = *c\QBLX_FreeObject() ; done)", ""},
      {"*c. C = FreeObject", R"(*c = *c\QBLX_FreeObject())", ""},
      {"*list(i) = FreeObject", R"(*list(i) = *list(i)\QBLX_FreeObject())", ""},
      {"*m(f(i), 2) = FreeObject", R"(*m(f(i), 2) = *m(f(i), 2)\QBLX_FreeObject())", ""},
      {R"(*o\child = FreeObject)", R"(*o\child = *o\child\QBLX_FreeObject())", ""},
      {"x = 1 : *c = FreeObject", R"(x = 1 : *c = *c\QBLX_FreeObject())", ""},
      {"  *a = FreeObject : *b = freeobject",
       R"(  *a = *a\QBLX_FreeObject() : *b = *b\QBLX_FreeObject())", ""},
      {"FreeObject", "", ""},
      {"  FreeObject ; gone", "   ; gone", ""},
      {"x = FreeObject", R"(x = x\QBLX_FreeObject())", ""},
      // Elements and fields keep their brackets where they stand; the
      // indentation of a line stays.
      {R"(  slots()\obj = FreeObject)", R"(  slots()\obj = slots()\obj\QBLX_FreeObject())", ""},
      {R"(arr(i + 1)\obj = FreeObject)",
       R"(arr(i + 1)\obj = arr(i + 1)\obj\QBLX_FreeObject())", ""},
      {R"(boxes("k")\obj.Box = FreeObject)",
       R"(boxes("k")\obj = boxes("k")\obj\QBLX_FreeObject())", ""},
      {R"(*This\subs()\handler = FreeObject)",
       R"(*This\subs()\handler = *This\subs()\handler\QBLX_FreeObject())", ""},
      {R"(x = 1 : s\o = FreeObject)", R"(x = 1 : s\o = s\o\QBLX_FreeObject())", ""},
      {"FreeObjects = 1", "FreeObjects = 1", ""},
  };
  // No class model is needed here: release only rewrites the target, dropping a ".Type" suffix.
  // For example, "*c.Circle = FreeObject" gives "*c = *c\QBLX_FreeObject()". A bare FreeObject
  // statement is erased and its indentation kept, while "FreeObjects" is left alone because it is
  // a different word.
  for (const Case& c : cases) {
    TestRun run;
    run.SetLines({c.line});
    TranslateFreeObject(run.ctx);
    EXPECT_EQ(run.Lines(), std::vector<std::string>{c.expected}) << c.line;
  }
}

TEST(ObjectStatements, PlainLinesAreSkipped) {
  TestRun run;
  AddModel(run.ctx);
  run.SetLines({"*c = NewObject.Circle()", "*c = FreeObject", ""});
  // Lines marked plain must pass through both translators untouched.
  for (SourceLine& line : run.ctx.SourceLines) line.Kind = LineKind::Plain;
  TranslateNewObject(run.ctx, 1);
  TranslateFreeObject(run.ctx);
  EXPECT_EQ(run.Lines(),
            (std::vector<std::string>{"*c = NewObject.Circle()", "*c = FreeObject", ""}));
}

}  // namespace
}  // namespace qblx
