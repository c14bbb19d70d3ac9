/*
 * Feeds tokenized lines to a BlockTracker the way the passes do, StartLine first and then every
 * token through Update, and checks the state after each line and the With mode at a backslash.
 */
#include "foundation/block_tracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/run_context.h"
#include "support/test_util.h"

namespace qblx {
namespace {

// The state after each line of a small file, fed line by line as the passes
// feed it.
TEST(BlockTracker, FollowsBlocksAcrossLines) {
  TestRun run;
  // Each line tests one rule: keywords in any case, keywords after a ":", a keyword inside a
  // comment (ignored), and a Class without a name.
  run.SetLines({
      "Class Shape Extends Base",     // 0
      "  Method Area()",              // 1
      "    With *This\\pos : x = 1",  // 2
      "    endwith",                  // 3 any case
      "  EndMethod",                  // 4
      "EndClass",                     // 5
      "Class",                        // 6 a class without a name
      "EndClass : Macro M()",         // 7 words count after ":" too
      "  Procedure P() ; EndMacro",   // 8 a comment is no word
      "EndMacro",                     // 9
  });
  struct Expected {
    bool inClass;
    const char16_t* currentClass;
    bool inBody;
    bool inMethod;
    bool withActive;
    const char16_t* withExpression;
    bool inMacro;
  };
  const std::vector<Expected> expected = {
      {true, u"Shape", false, false, false, u"", false},
      {true, u"Shape", true, true, false, u"", false},
      {true, u"Shape", true, true, true, u"*This\\pos", false},
      {true, u"Shape", true, true, false, u"", false},
      {true, u"Shape", false, false, false, u"", false},
      {false, u"", false, false, false, u"", false},
      {true, u"", false, false, false, u"", false},
      {false, u"", false, false, false, u"", true},
      {false, u"", true, false, false, u"", true},  // a Procedure is no method
      {false, u"", true, false, false, u"", false},
  };
  BlockTracker tracker;
  for (size_t line = 0; line < expected.size(); ++line) {
    ASSERT_TRUE(TokenizeSourceLine(run.ctx, line));
    // StartLine comes before each line's tokens, as the passes call it.
    tracker.StartLine();
    for (size_t i = 0; i < run.ctx.LineTokens.size(); ++i)
      tracker.Update(run.ctx.LineTokens, i, line);
    SCOPED_TRACE(line);
    const Expected& e = expected[line];
    EXPECT_EQ(tracker.inClass, e.inClass);
    EXPECT_EQ(tracker.currentClass, Str(e.currentClass));
    EXPECT_EQ(tracker.inBody, e.inBody);
    EXPECT_EQ(tracker.inMethod, e.inMethod);
    EXPECT_EQ(tracker.withActive, e.withActive);
    EXPECT_EQ(tracker.withExpression, Str(e.withExpression));
    EXPECT_EQ(tracker.inMacro, e.inMacro);
  }
  EXPECT_EQ(tracker.bodyLine, 8);
}

// On the With line the expression applies only after a ":".
TEST(BlockTracker, WithModeStartsAfterTheWithStatement) {
  TestRun run;
  run.SetLines({"With *p : \\x = 1"});
  ASSERT_TRUE(TokenizeSourceLine(run.ctx, 0));
  BlockTracker tracker;
  tracker.StartLine();
  std::vector<bool> modes;
  for (size_t i = 0; i < run.ctx.LineTokens.size(); ++i) {
    const BlockWord word = tracker.Update(run.ctx.LineTokens, i, 0);
    if (i == 0) {
      EXPECT_EQ(word, BlockWord::kWith);
    }
    if (IsOther(run.ctx.LineTokens[i], u"\\")) modes.push_back(tracker.WithMode());
  }
  // The single backslash comes after the ":", which cleared onWithLine, so WithMode is already
  // true there.
  EXPECT_EQ(modes, std::vector<bool>{true});
  // A new line keeps the With block open, so WithMode stays true without a ":".
  tracker.StartLine();
  EXPECT_TRUE(tracker.WithMode());
}

}  // namespace
}  // namespace qblx
