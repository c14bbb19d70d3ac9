// Generated class programs translated and run: their Debug output must be
// what their classes mean, and on programs with one planted mistake the
// class checks must name the line the compiler's view stops at.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "semantic/differential.h"
#include "semantic/semantic_generator.h"
#include "support/test_util.h"

namespace qblx::semantic {
namespace {

TEST(SemanticGenerator, TheSameSeedGivesTheSameProgram) {
  for (uint32_t seed : {1u, 2u, 77u}) {
    const GeneratedProgram a = GenerateProgram(seed);
    const GeneratedProgram b = GenerateProgram(seed);
    EXPECT_EQ(a.lines, b.lines);
    EXPECT_EQ(a.debug, b.debug);
  }
  EXPECT_NE(GenerateProgram(1).lines, GenerateProgram(2).lines);
}

#ifdef QBLX_SEMANTIC_RUNTIME

// A few hundred programs: each must run as its classes mean, and its
// variant with a planted mistake must stop the runtime on a line the class
// checks name. On a difference the first two are told in full (seed,
// program, translation, both outputs), then one line for each.
TEST(SemanticDifferential, ProgramsRunAsMeantAndChecksNameEveryPlantedMistake) {
  auto platform = CreateSystemPlatform();
  TempFolder folder;
  const Tally tally = RunSeeds(1, 300, *platform, folder.path());
  std::string summary;
  for (const std::string& line : tally.summaries) summary += line + "\n";
  for (const std::string& report : tally.reports) ADD_FAILURE() << report;
  EXPECT_EQ(tally.differences, 0) << summary;
  EXPECT_EQ(tally.agreed, tally.planted) << summary;
  // A planted mistake the runtime accepts would be no mistake.
  EXPECT_EQ(tally.refused, tally.planted);
}

#endif

}  // namespace
}  // namespace qblx::semantic
