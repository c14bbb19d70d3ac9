// Small helpers for readable tests.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/run_context.h"
#include "support/fake_platform.h"
#include "text/text.h"

namespace qblx {

// Lets GoogleTest print UTF-16 text as UTF-8 in failure messages.
inline void PrintTo(const Str& s, std::ostream* os) { *os << '"' << ToUtf8(s) << '"'; }

// A fake platform with a fresh run context of the preprocessor.
struct TestRun {
  FakePlatform platform;
  RunContext ctx{platform, kPreprocessorTitle};

  // Puts the lines into ctx.SourceLines (kind 0).
  void SetLines(const std::vector<std::string>& lines);
  std::vector<std::string> Lines() const;
  // Tokenizes one line and returns the token texts.
  std::vector<std::string> Tokens(const std::string& line);
};

// Gives a hand-made method-like record the parameters the class parser reads
// from `list`, a parameter list as the generated declarations write it: a
// leading "*This" is the object pointer (TakesObject).
void SetParameters(MemberEntry& member, const std::string& list);

// The class Shape (an abstract and a private method) and the class Circle
// derived from it, which overrides the abstract method, uses This and calls
// Parent: sixteen source lines.
std::vector<std::string> ShapeAndCircleSource();

// A temporary folder removed at the end of the test.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Full path of a file in the folder, as the programs see it.
  Str File(const std::string& name) const;
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// A source `top` that includes lib\a.pbi, which includes lib\b.pbi: class
// Pet in a.pbi extends Base in b.pbi, and the top source makes a Pet.
void WritePetProject(const TempFolder& folder, const std::string& top);

// The names in a folder (not below it), sorted.
std::vector<std::string> FolderEntries(const TempFolder& folder);

}  // namespace qblx
