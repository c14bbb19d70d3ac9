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

TEST(SemanticDifferential, GeneratedProgramsRunAsTheirClassesMean) {
  auto platform = CreateSystemPlatform();
  TempFolder folder;
  int differences = 0;
  std::string summary;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    const GeneratedProgram program = GenerateProgram(seed);
    const Outcome outcome = TranslateAndRun(program, *platform, folder.path());
    const std::string difference = Difference(program, outcome);
    if (difference.empty()) continue;
    if (++differences <= 2) ADD_FAILURE() << difference;
    summary += Summary(program, outcome) + "\n";
  }
  EXPECT_EQ(differences, 0) << "programs that differ:\n" << summary;
}

TEST(SemanticDifferential, ChecksNameTheLineOfEveryPlantedMistake) {
  auto platform = CreateSystemPlatform();
  TempFolder folder;
  int disagreements = 0;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    GeneratedProgram planted;
    MistakeSite site;
    if (!PlantMistake(GenerateProgram(seed), planted, site)) continue;
    const Outcome outcome = TranslateAndRun(planted, *platform, folder.path());
    // A mistake the compiler's view accepts would be no mistake at all.
    EXPECT_FALSE(outcome.ran) << "seed " << seed << ": " << MistakeName(site.mistake)
                              << " on line " << site.line + 1 << " runs";
    const std::string disagreement = Disagreement(planted, site, outcome);
    if (disagreement.empty()) continue;
    if (++disagreements <= 3) ADD_FAILURE() << disagreement;
  }
  EXPECT_EQ(disagreements, 0) << "planted mistakes the checks and the runtime disagree on";
}

#endif

}  // namespace
}  // namespace qblx::semantic
