// The translation of the deep-hierarchy workload stays byte-exact: its digest
// was taken before any change made for speed. A smaller instance of the same
// generator keeps the test fast; the benchmark checks the full one.
#include <gtest/gtest.h>

#include <algorithm>

#include "fnv1a.h"
#include "preprocessor/driver.h"
#include "project_generator.h"
#include "support/test_util.h"

namespace qblx {
namespace {

TEST(DeepHierarchy, TranslationIsUnchanged) {
  TempFolder folder;
  const bench::GeneratedProject project =
      bench::GenerateDeepHierarchy(folder.path() / "Deep.pb", 60);
  TestRun run;
  TranslateFile(run.ctx, folder.File("Deep.pb"), folder.File("Deep_QBLX.pb"), 0, u"");
  EXPECT_EQ(run.platform.BoxLog(), "");
  const std::string output = folder.Read("Deep_QBLX.pb");
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), project.lines);
  EXPECT_EQ(bench::Fnv1a64(output), 0x85f8eb6b356b1u) << std::hex << bench::Fnv1a64(output);
}

}  // namespace
}  // namespace qblx
