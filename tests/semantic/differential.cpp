/*
 * Translates generated programs, runs the translations and compares their Debug output with what
 * the generator expects. For each program that passes, it plants a mistake and checks that the
 * translation's checks agree with where the runtime stops. TranslateAndRun keeps the source in
 * memory through an overlay platform and writes only the translation, to the same file in folder
 * on every run, so runs sharing a folder must not overlap. Difference and Disagreement turn an
 * Outcome into a full report or an empty string, and Summary makes it one line. RunSeeds ties
 * these together and counts the results.
 */
#include "semantic/differential.h"

#include <algorithm>
#include <fstream>

#include "platform/overlay_platform.h"
#include "preprocessor/check_mode.h"
#include "preprocessor/file_names.h"
#include "runtime/pbrun.h"

namespace qblx::semantic {
namespace {

// Reports number lines from 1, as check messages and runtime errors do. A trailing CR is dropped,
// and a final newline adds no empty line: "a\r\nb\n" becomes "1: a\n2: b\n".
std::string Numbered(const std::string& text) {
  std::string out;
  int64_t line = 1;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string piece = text.substr(start, end - start);
    if (!piece.empty() && piece.back() == '\r') piece.pop_back();
    out += std::to_string(line++) + ": " + piece + "\n";
    start = end + 1;
  }
  return out;
}

// The line of the first "file:line: error:" of the runtime's errors.
int64_t FirstErrorLine(const std::string& err) {
  // The line is the number between ": error:" and the colon before it: "x.pb:12: error: freed"
  // gives 12. Any text that is not a number gives -1.
  const size_t mark = err.find(": error:");
  if (mark == std::string::npos) return -1;
  size_t colon = err.rfind(':', mark - 1);
  if (colon == std::string::npos) return -1;
  try {
    return std::stoll(err.substr(colon + 1, mark - colon - 1));
  } catch (...) {
    return -1;
  }
}

// Seed, numbered source and translation, messages, expected and actual output and errors, all
// together so one failure can be reproduced from the text alone.
std::string Report(const GeneratedProgram& program, const Outcome& outcome, const std::string& what) {
  std::string expected;
  for (const std::string& line : program.debug) expected += line + "\n";
  std::string checks;
  for (const std::string& check : outcome.checks) checks += check + "\n";
  return "seed " + std::to_string(program.seed) + ": " + what + "\n--- program\n" +
         Numbered(program.Source()) + "--- translation\n" + Numbered(outcome.translation) +
         "--- messages of the translation and the checks\n" + checks +
         "--- expected Debug output\n" + expected + "--- runtime output\n" + outcome.out +
         "--- runtime errors\n" + outcome.err;
}

// Returns the 1-based line with its leading spaces removed, or an empty string when line is below
// 1 or past the end.
std::string LineOf(const std::string& text, int64_t line) {
  size_t start = 0;
  for (int64_t k = 1; k < line && start != std::string::npos; ++k) {
    start = text.find('\n', start);
    if (start != std::string::npos) ++start;
  }
  if (line < 1 || start == std::string::npos) return {};
  // On the last line find returns npos, and the length then reaches the end of text.
  std::string piece = text.substr(start, text.find('\n', start) - start);
  if (!piece.empty() && piece.back() == '\r') piece.pop_back();
  const size_t first = piece.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : piece.substr(first);
}

}  // namespace

// The first check message comes first, then the runtime's first error, and only then a plain
// output difference.
std::string Summary(const GeneratedProgram& program, const Outcome& outcome) {
  std::string line = "seed " + std::to_string(program.seed) + ": ";
  int64_t at = 0;
  if (!outcome.checks.empty()) {
    line += "reported " + outcome.checks.front();
    at = outcome.checkLines.front();
  } else if (!outcome.ran) {
    const size_t mark = outcome.err.find(": error:");
    // mark + 2 skips ": ", so the kept text starts at "error:" and ends at the first newline.
    line += "runtime: " + outcome.err.substr(mark == std::string::npos ? 0 : mark + 2,
                                             outcome.err.find('\n') - (mark == std::string::npos ? 0 : mark + 2));
    at = outcome.errorLine;
  } else {
    line += "output differs";
  }
  if (at > 0) {
    const std::string translated = LineOf(outcome.translation, at);
    line += " | line " + std::to_string(at) + ": " + LineOf(program.Source(), at) + " | " +
            (translated.size() > 160 ? translated.substr(translated.size() - 160) : translated);
  }
  return line;
}

Outcome TranslateAndRun(const GeneratedProgram& program, Platform& platform,
                        const std::filesystem::path& folder) {
  Outcome outcome;
  const Str file = (folder / "Program.pb").u16string();
  OverlayPlatform overlay(platform);
  overlay.SetDocument(file, program.Source());
  for (const TranslationMessage& message : TranslateInMemory(overlay, file)) {
    // Message lines are zero-based; adding one matches the runtime's line numbers, which
    // FirstErrorLine reads.
    outcome.checkLines.push_back(message.line + 1);
    outcome.checks.push_back(std::to_string(message.line + 1) + ": " + ToUtf8(message.text));
  }
  overlay.Peek(StandaloneDestination(file), outcome.translation);

  const std::filesystem::path translated = folder / "Program_QBLX.pb";
  // Written in binary so line ends stay as translated. The stream closes before RunFile reads the
  // file.
  std::ofstream(translated, std::ios::binary) << outcome.translation;
  const pbrun::RunResult run = pbrun::RunFile(translated.string());
  outcome.out = run.out;
  outcome.err = run.err;
  outcome.ran = run.exitCode == 0;
  // errorLine is 0 when the program ran and -1 when the error text holds no line.
  outcome.errorLine = outcome.ran ? 0 : FirstErrorLine(run.err);
  return outcome;
}

// Returns an empty string only when nothing is reported, the program runs, and its output equals
// the expected Debug lines.
std::string Difference(const GeneratedProgram& program, const Outcome& outcome) {
  if (!outcome.checks.empty()) return Report(program, outcome, "the translation or the checks report");
  if (!outcome.ran) return Report(program, outcome, "the runtime refuses or stops");
  std::string expected;
  for (const std::string& line : program.debug) expected += line + "\n";
  if (outcome.out != expected) return Report(program, outcome, "the Debug output differs");
  return {};
}

// A run that ends cleanly agrees only when no check reports. A stopped run agrees only when some
// check names the line it stopped on, so an errorLine of -1 never agrees.
std::string Disagreement(const GeneratedProgram& planted, const MistakeSite& site,
                         const Outcome& outcome) {
  const std::string what = std::string(MistakeName(site.mistake)) + " planted on line " +
                           std::to_string(site.line + 1);
  if (outcome.ran) {
    if (outcome.checks.empty()) return {};
    return Report(planted, outcome, what + ": the runtime accepts it, the checks report");
  }
  if (std::find(outcome.checkLines.begin(), outcome.checkLines.end(), outcome.errorLine) !=
      outcome.checkLines.end())
    return {};
  return Report(planted, outcome,
                what + ": the runtime stops on line " + std::to_string(outcome.errorLine) +
                    ", which the checks do not name");
}

Tally RunSeeds(uint32_t first, uint32_t count, Platform& platform,
               const std::filesystem::path& folder) {
  Tally tally;
  // Only programs without a difference get a planted mistake. Every summary is kept, but at most
  // two full reports.
  for (uint32_t seed = first; seed < first + count; ++seed) {
    const GeneratedProgram program = GenerateProgram(seed);
    const Outcome outcome = TranslateAndRun(program, platform, folder);
    ++tally.programs;
    if (std::string difference = Difference(program, outcome); !difference.empty()) {
      ++tally.differences;
      tally.summaries.push_back(Summary(program, outcome));
      if (tally.reports.size() < 2) tally.reports.push_back(std::move(difference));
      continue;
    }
    GeneratedProgram planted;
    MistakeSite site;
    // When no mistake can be planted, the seed counts only as a program.
    if (!PlantMistake(program, planted, site)) continue;
    const Outcome stopped = TranslateAndRun(planted, platform, folder);
    ++tally.planted;
    ++tally.plantedOf[int(site.mistake)];
    tally.refused += stopped.ran ? 0 : 1;
    // This counts stops on exactly the planted line, apart from the agreement test, which accepts
    // any line a check names.
    tally.onPlantedLine += stopped.errorLine == int64_t(site.line + 1) ? 1 : 0;
    const std::string disagreement = Disagreement(planted, site, stopped);
    if (disagreement.empty()) {
      ++tally.agreed;
      ++tally.agreedOf[int(site.mistake)];
    } else {
      tally.summaries.push_back(disagreement.substr(0, disagreement.find('\n')) + " | " +
                                Summary(planted, stopped));
      if (tally.reports.size() < 2) tally.reports.push_back(disagreement);
    }
  }
  return tally;
}

}  // namespace qblx::semantic
