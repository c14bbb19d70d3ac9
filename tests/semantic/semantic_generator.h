// Random class programs with the Debug output their classes mean to give.
//
// The generator draws a small class hierarchy (attributes with defaults,
// visibility words and sections, methods that call each other through
// This\ and Parent\ , overrides, abstract methods, Init with default parameters,
// Release, a singleton, attributes typed with a class) and a main program
// that creates objects, calls methods, uses With blocks and member chains and
// frees the objects. It runs the program on its own model of classes (method
// lookup along the inheritance chain, the constructor's defaults and Init,
// Release before the memory goes, a singleton made once) to know the Debug
// lines; it never translates. The same seed gives the same program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qblx::semantic {

// One kind of planted mistake.
enum class Mistake {
  kMisspelt,       // a member name with two letters swapped
  kHidden,         // a Private or Protect member used from outside its class
  kArgumentCount,  // a method call or NewObject with one argument too many or too few
};

const char* MistakeName(Mistake mistake);

// A line that can take a mistake: `line` (0-based) would read `text`.
struct MistakeSite {
  Mistake mistake;
  size_t line;
  std::string text;
};

struct GeneratedProgram {
  uint32_t seed = 0;
  std::vector<std::string> lines;   // the source, line by line
  std::vector<std::string> debug;   // the expected Debug output, line by line
  std::vector<MistakeSite> sites;   // lines where a mistake can be planted

  std::string Source() const;  // the lines joined with "\r\n"
};

// The program of `seed`.
GeneratedProgram GenerateProgram(uint32_t seed);

// The program of `seed` with exactly one of its sites planted (chosen by the
// seed); `site` receives it. False when the program has no site.
bool PlantMistake(const GeneratedProgram& program, GeneratedProgram& planted, MistakeSite& site);

}  // namespace qblx::semantic
