#include "foundation/token_text.h"

#include <gtest/gtest.h>

#include <utility>

namespace qblx {
namespace {

// A copy or a move keeps the text, whether it was viewed or held, short
// (kept inside the object) or long; the source of a move is left valid.
TEST(TokenText, CopiesAndMovesKeepViewedAndHeldTexts) {
  const Str line = u"Method Name(*This.Class)";
  const StrView viewed = StrView(line).substr(7, 4);
  for (const Str& held : {Str(u"*This"), Str(u"a text too long to sit inside the string")}) {
    TokenText view, own(held);
    view.View(viewed);

    TokenText copiedView(view), copiedOwn(own);
    TokenText assignedView, assignedOwn;
    assignedView = view;
    assignedOwn = own;
    EXPECT_EQ(copiedView, viewed);
    EXPECT_EQ(copiedView.data(), viewed.data());  // still a view, no copy
    EXPECT_EQ(assignedView, viewed);
    EXPECT_EQ(copiedOwn, held);
    EXPECT_EQ(assignedOwn, held);
    EXPECT_NE(copiedOwn.data(), own.data());  // a text of its own

    TokenText movedOwn(std::move(copiedOwn));
    TokenText moveAssigned;
    moveAssigned = std::move(assignedOwn);
    EXPECT_EQ(movedOwn, held);
    EXPECT_EQ(moveAssigned, held);
    EXPECT_EQ(copiedOwn.view(), StrView(copiedOwn.str()));  // NOLINT: moved from, still whole

    own = own;  // NOLINT: self-assignment keeps the text
    EXPECT_EQ(own, held);
  }
}

// Writing gives a viewed text a text of its own and leaves the line alone;
// a view taken later drops it again.
TEST(TokenText, WritingToAViewLeavesTheLineAlone) {
  const Str line = u"x = This";
  TokenText token;
  token.View(StrView(line).substr(4));
  token.append(u"\\a");
  EXPECT_EQ(token, u"This\\a");
  EXPECT_EQ(line, u"x = This");

  token.View(StrView(line).substr(0, 1));
  EXPECT_EQ(token, u"x");
  token = Str(token.substr(0, 1)) + u"y";
  EXPECT_EQ(token, u"xy");
  token = token.substr(1);  // a part of its own text
  EXPECT_EQ(token, u"y");
  token.clear();
  EXPECT_TRUE(token.empty());
}

}  // namespace
}  // namespace qblx
