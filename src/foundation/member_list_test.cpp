/*
 * Tests SharedRecordList on strings. Appended records are shared, at the same address, until a
 * write through the non-const operator[] gives the writing list a copy of its own. Reading works
 * as with a vector.
 */
#include "foundation/member_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace qblx {
namespace {

using Names = SharedRecordList<std::string>;

std::vector<std::string> Read(const Names& list) { return std::vector<std::string>(list); }

TEST(SharedRecordList, SharedRecordsAreCopiedBeforeAWrite) {
  Names parent{"a", "b"};
  Names child;
  child.append_shared(parent);
  child.push_back("c");
  // std::as_const selects the const operator[], which returns the shared record. The non-const one
  // would copy it first, and the addresses would differ.
  EXPECT_EQ(&std::as_const(child)[0], &std::as_const(parent)[0]);  // shared, not copied

  child[1] = "B";        // the child's write leaves the parent's record alone
  parent[0] = "A";       // and the other way round
  EXPECT_EQ(Read(parent), (std::vector<std::string>{"A", "b"}));
  EXPECT_EQ(Read(child), (std::vector<std::string>{"a", "B", "c"}));

  Names grandchild;
  // Record 2 ("c") was the child's own; it is now shared with the grandchild.
  grandchild.push_back_shared(child, 2);
  EXPECT_EQ(&std::as_const(grandchild)[0], &std::as_const(child)[2]);
}

TEST(SharedRecordList, ReadsLikeAVector) {
  const Names list = std::vector<std::string>{"x", "y", "z"};
  EXPECT_EQ(list.size(), 3u);
  EXPECT_EQ(std::find(list.begin(), list.end(), "y") - list.begin(), 1);
  EXPECT_EQ(std::vector<std::string>(list.rbegin(), list.rend()),
            (std::vector<std::string>{"z", "y", "x"}));
  std::string joined;
  for (const std::string& s : list) joined += s;
  EXPECT_EQ(joined, "xyz");
  EXPECT_EQ(list.begin()[2], "z");
}

}  // namespace
}  // namespace qblx
