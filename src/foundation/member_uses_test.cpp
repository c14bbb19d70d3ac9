/*
 * Tests for FindMemberUses. Each test builds a small source, runs the same passes the model needs,
 * and compares every use found against one-line descriptions. The expected lines show which
 * expressions count as uses and which are left out: a root with no known class, text inside a
 * string, and text after a ";" comment.
 */
#include "foundation/member_uses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/class_model.h"
#include "foundation/source_passes.h"
#include "support/test_util.h"

namespace qblx {
namespace {

// One use as text: "line:column name reach class found call(arguments)".
std::string Describe(const MemberUse& use) {
  // Indexed by int(use.reach), so the order must follow the MemberReach enumerators from Object to
  // NewObject.
  static const char* const kReach[] = {"object", "this", "parent", "with", "chain", "newobject"};
  std::string text = std::to_string(use.line + 1) + ":" + std::to_string(use.column + 1) + " " +
                     ToUtf8(use.name) + " " + kReach[int(use.reach)] + " " +
                     ToUtf8(use.className) + (use.member ? " found" : " unknown");
  // Only calls carry an argument count, and -1 shows a call whose ")" never came.
  if (use.call) text += " call(" + std::to_string(use.arguments) + ")";
  return text;
}

// The passes run in this order because FindMemberUses reads ctx.ClassEntries and
// ctx.ObjectVariables as they stand. The classes must be parsed before the object variables are
// collected, and the uses are found last, in a file of depth 1 named "m.pb".
std::vector<std::string> Uses(const std::vector<std::string>& lines) {
  TestRun run;
  run.SetLines(lines);
  JoinContinuationLines(run.ctx);
  MarkPlainLines(run.ctx);
  ParseClasses(run.ctx, ClassParseOptions{.viewer = true, .lineRef = -1});
  CollectObjectVariables(run.ctx, 1);
  std::vector<std::string> out;
  for (const MemberUse& use : FindMemberUses(run.ctx, u"m.pb", 1)) out.push_back(Describe(use));
  return out;
}

TEST(MemberUses, EveryWayOfReachingAMember) {
  const std::vector<std::string> uses = Uses({
      "Class Base",                                  // 1
      "  Public Method Run(a.i, b.i = 2)",           // 2
      "  EndMethod",                                 // 3
      "EndClass",                                    // 4
      "Class Node Extends Base",                     // 5
      "  Public *next.Node",                         // 6
      "  Private hidden.i",                          // 7
      "  Public Method Run(a.i, b.i = 2)",           // 8
      "    This\\hidden = 1 : Parent\\Run(a, (b))",  // 9
      "  EndMethod",                                 // 10
      "EndClass",                                    // 11
      "*n.Node = NewObject.Node()",                  // 12
      "*n\\next\\Run(1, \"a,b\") : *n \\ nope",      // 13
      "With *n",                                     // 14
      "  \\Run(F(1, 2)",                             // 15
      "EndWith",                                     // 16
      "*u\\x = 1 : Debug \"*n\\Run()\" ; *n\\Run()", // 17
  });
  EXPECT_EQ(uses, (std::vector<std::string>{
                      "9:10 hidden this Node found",
                      "9:30 Run parent Base found call(2)",
                      "12:21 Node newobject Node unknown call(0)",
                      "13:4 next object Node found",
                      "13:9 Run chain Node found call(2)",
                      "13:30 nope object Node unknown",
                      "15:4 Run with Node found call(-1)",
                  }));
}

// Inside With, a call standing alone in a function's brackets belongs to the
// With object: the walk back ends at the unclosed "(".
TEST(MemberUses, WithCallsInsideBrackets) {
  const std::vector<std::string> uses = Uses({
      "Class Node",                                          // 1
      "  Public *next.Node",                                 // 2
      "  Public Method.i Run(a.i)",                          // 3
      "  EndMethod",                                         // 4
      "EndClass",                                            // 5
      "*n.Node = NewObject.Node()",                          // 6
      "With *n",                                             // 7
      "  Debug \\next + Str(\\Run(1))",                      // 8
      "  x = Str(Len(Str(\\next\\Run(2))))",                 // 9
      "EndWith",                                             // 10
  });
  EXPECT_EQ(uses, (std::vector<std::string>{
                      "6:21 Node newobject Node unknown call(0)",
                      "8:10 next with Node found",
                      "8:22 Run with Node found call(1)",
                      "9:20 next with Node found",
                      "9:25 Run chain Node found call(1)",
                  }));
}

// An attribute named parent is reached like any other member; only the word
// Parent that no backslash precedes reaches the parent class.
TEST(MemberUses, AnAttributeNamedParent) {
  const std::vector<std::string> uses = Uses({
      "Class Base",                                  // 1
      "  Public Method Run(a.i)",                    // 2
      "  EndMethod",                                 // 3
      "EndClass",                                    // 4
      "Class Node Extends Base",                     // 5
      "  Public *parent.Node",                       // 6
      "  Public Method Walk()",                      // 7
      "    This\\parent\\Walk() : Parent\\Run(1)",   // 8
      "  EndMethod",                                 // 9
      "EndClass",                                    // 10
  });
  // Only the bare "Parent\Run(1)" reaches Base, whose Run is found with one argument.
  EXPECT_EQ(uses, (std::vector<std::string>{
                      "8:10 parent this Node found",
                      "8:17 Walk chain Node found call(0)",
                      "8:33 Run parent Base found call(1)",
                  }));
}

}  // namespace
}  // namespace qblx
