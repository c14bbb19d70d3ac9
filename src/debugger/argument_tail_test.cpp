/*
 * Checks that ArgumentTail keeps blanks, tabs, quotes and backslashes after quoted and unquoted
 * program names. The tail is empty when the name fills the line, and an unclosed quote runs to the
 * end.
 */
#include "debugger/argument_tail.h"

#include <gtest/gtest.h>

namespace qblx {
namespace {

TEST(ArgumentTail, KeepsEverythingAfterTheProgramName) {
  const struct {
    std::u16string_view line, tail;
  } cases[] = {
      {u"\"C:\\Pure Basic\\Compilers\\PBDebugger.exe\" /x \"a b\"", u" /x \"a b\""},
      {u"PBDebugger.exe  two\tblanks \"\\\"q\\\\\"", u"  two\tblanks \"\\\"q\\\\\""},
      {u"PBDebugger.exe\t/x", u"\t/x"},
      {u"\"C:\\PB\\PBDebugger.exe\"/x", u"/x"},  // no blank needed after a quoted name
      {u"PBDebugger.exe", u""},
      {u"\"C:\\PB\\PBDebugger.exe\"", u""},
      {u"\"unclosed name", u""},
      {u"", u""},
  };
  // Each char16_t unit is narrowed to char so the failing line can be shown in the message.
  for (const auto& c : cases) EXPECT_EQ(ArgumentTail(c.line), c.tail) << std::string(c.line.begin(), c.line.end());
}

}  // namespace
}  // namespace qblx
