/*
 * Builds preprocessor fixtures. TestRun wraps a run context over a fake platform, so a test can
 * set source lines, read them back and tokenize one line. SetParameters runs the class parser on a
 * one-line class to fill in a hand-made member's parameters. TempFolder owns a uniquely named
 * folder under the system temp path: files in it are named relative to it, and it is removed with
 * it. WritePetProject fills such a folder, and FolderEntries lists it.
 */
#include "support/test_util.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <random>
#include <sstream>

namespace qblx {

void TestRun::SetLines(const std::vector<std::string>& lines) {
  ctx.SourceLines.clear();
  // Replaces any lines set before; each line is converted with U and marked LineKind::Code.
  for (const auto& line : lines) ctx.SourceLines.push_back(SourceLine{U(line), LineKind::Code});
}

std::vector<std::string> TestRun::Lines() const {
  std::vector<std::string> out;
  for (const auto& line : ctx.SourceLines) out.push_back(ToUtf8(line.Text));
  return out;
}

std::vector<std::string> TestRun::Tokens(const std::string& line) {
  // TokenizeLine leaves its tokens in ctx.LineTokens, and they are read back from there as UTF-8.
  TokenizeLine(ctx, U(line));
  std::vector<std::string> out;
  for (const auto& token : ctx.LineTokens.items) out.push_back(ToUtf8(token.Text));
  return out;
}

void SetParameters(MemberEntry& member, const std::string& list) {
  std::string rest = list;
  member.TakesObject = rest.starts_with("*This");
  // Example: "*This, a.i" drops 7 characters and leaves "a.i"; a bare "*This" drops 5 and leaves
  // an empty list.
  if (member.TakesObject) rest.erase(0, rest.starts_with("*This, ") ? 7 : 5);
  TestRun run;
  // The list becomes the parameters of a throwaway prototype in a one-method class, so the
  // parser's own rules decide them; at(0) throws if no class was parsed.
  run.SetLines({"Class Q", "Public Prototype P(" + rest + ")", "EndClass"});
  ParseClasses(run.ctx);
  member.Parameters = run.ctx.ClassEntries.at(0).Members[0].Parameters;
}

std::vector<std::string> ShapeAndCircleSource() {
  return {"Class Shape",
          "  Public Abstract.d Area()",
          "  Method Describe()",
          "    Debug 1",
          "  EndMethod",
          "EndClass",
          "Class Circle Extends Shape",
          "  radius.d = 1.5",
          "  Public Method.d Area()",
          R"(    MethodReturn 3.14 * This\radius * This\radius)",
          "  EndMethod",
          "  Public Method Grow(f.d)",
          R"(    This\radius = This\radius * f)",
          R"(    Parent\Describe())",
          "  EndMethod",
          "EndClass"};
}

TempFolder::TempFolder() {
  // The counter is shared by every instance in the process and the random number varies between
  // processes, so folders made in one run or in parallel runs get different names.
  static std::atomic<int> counter{0};
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() /
          ("qblx_test_" + std::to_string(rd()) + "_" + std::to_string(counter++));
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

Str TempFolder::File(const std::string& name) const {
  return (path_ / std::filesystem::path(name)).u16string();
}

void TempFolder::Write(const std::string& name, const std::string& bytes) const {
  const auto file = path_ / std::filesystem::path(name);
  // Nested names such as "lib/a.pbi" get their folders created first.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string TempFolder::Read(const std::string& name) const {
  std::ifstream in(path_ / std::filesystem::path(name), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempFolder::Exists(const std::string& name) const {
  return std::filesystem::exists(path_ / std::filesystem::path(name));
}

void WritePetProject(const TempFolder& folder, const std::string& top) {
  // The sources use CRLF line ends and backslashes in their include paths, though the files are
  // written through "/"-separated names.
  folder.Write(top, "IncludeFile \"lib\\a.pbi\"\r\n*p.Pet = NewObject.Pet()\r\n");
  folder.Write("lib/a.pbi",
               "XIncludeFile \"lib\\b.pbi\"\r\nClass Pet Extends Base\r\n  Public Method Run()\r\n"
               "  EndMethod\r\nEndClass\r\n");
  folder.Write("lib/b.pbi", "Class Base\r\nEndClass\r\n");
}

std::vector<std::string> FolderEntries(const TempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    names.push_back(entry.path().filename().string());
  // directory_iterator gives no defined order; sorting makes the list comparable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace qblx
