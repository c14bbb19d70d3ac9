// The semantic differential: a generated program translated in memory (as
// `quorbelix --check` does, which gives the class checks' messages too), its
// translation run by the PureBasic runtime of the tests, and both compared
// with what the program's classes mean.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "semantic/semantic_generator.h"

namespace qblx {
class Platform;
}

namespace qblx::semantic {

struct Outcome {
  std::string translation;
  std::vector<std::string> checks;  // "line: text", lines counted from 1
  std::vector<int64_t> checkLines;  // the lines of `checks`
  std::string out;                  // the runtime's Debug lines
  std::string err;                  // the runtime's errors
  int64_t errorLine = 0;            // the line of the runtime's first error; 0 when it ran
  bool ran = false;                 // the runtime ran the program to its end
};

// Translates `program` (as Program.pb in `folder`, held in memory over
// `platform`), writes the translation into `folder` and runs it.
Outcome TranslateAndRun(const GeneratedProgram& program, Platform& platform,
                        const std::filesystem::path& folder);

// Empty when the outcome is the program's meaning: no message of the
// translation or the checks, and the runtime ran it with the expected Debug
// lines. Otherwise the seed, the program, the translation and both outputs.
std::string Difference(const GeneratedProgram& program, const Outcome& outcome);

// One line on a difference: the seed, the first runtime error or message,
// and the source and translated text of its line.
std::string Summary(const GeneratedProgram& program, const Outcome& outcome);

// Empty when the checks agree with the runtime on a program with a planted
// mistake: the runtime's first error line is among the checks' lines, and
// the checks say nothing when the runtime accepts the program.
std::string Disagreement(const GeneratedProgram& planted, const MistakeSite& site,
                         const Outcome& outcome);

// The figures of a run over many seeds.
struct Tally {
  int programs = 0;
  int differences = 0;     // programs that did not run as they mean
  int planted = 0;         // of the others, variants with a planted mistake
  int refused = 0;         // planted variants the runtime stopped
  int agreed = 0;          // planted variants the checks agree on
  int onPlantedLine = 0;   // planted variants the runtime stopped on the planted line
  int plantedOf[3] = {};   // planted variants by kind of mistake (Mistake's order)
  int agreedOf[3] = {};
  std::vector<std::string> summaries;  // a line for each difference and disagreement
  std::vector<std::string> reports;    // the whole story of the first two
};

// Runs the programs of seeds first to first + count - 1, and for each one
// that runs as it means its variant with a planted mistake.
Tally RunSeeds(uint32_t first, uint32_t count, Platform& platform,
               const std::filesystem::path& folder);

}  // namespace qblx::semantic
