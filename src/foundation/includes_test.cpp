/*
 * Tests include resolution against a fake platform and a temporary folder. The first test checks
 * how statement texts become targets, and that ctx.LineTokens and its position survive each call.
 * The other two run CollectIncludes over set lines and compare the pending list with paths built
 * from the current folder, so each switches into its temporary folder for its duration.
 */
#include "foundation/includes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_util.h"

namespace qblx {
namespace {

// The registry key whose InstallLocation value the fake platform answers; the first test expects
// the compiler's home constant to be resolved from it.
constexpr char16_t kUninstall[] =
    u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\PureBasic_is1";

// A registry string value as UTF-16 bytes: each ASCII character followed by a zero byte, then a
// two-byte terminator, so "C:\PB" takes 12 bytes.
RegistryData RegText(const std::string& ascii) {
  RegistryData data{kRegSz, {}};
  for (char c : ascii) data.bytes += {c, '\0'};
  data.bytes += std::string(2, '\0');
  return data;
}

// Makes a folder the current directory for the scope of a test.
class CurrentFolder {
 public:
  // Each test declares this after its temporary folder, so the previous folder is restored before
  // the temporary one goes out of scope.
  explicit CurrentFolder(const std::filesystem::path& folder)
      : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~CurrentFolder() { std::filesystem::current_path(saved_); }

 private:
  std::filesystem::path saved_;
};

TEST(ResolveIncludeTarget, JoinsLiteralsAndConstantTexts) {
  TestRun run;
  run.platform.registry[FakePlatform::RegistryKey(RegistryRoot::LocalMachine, kUninstall,
                                                  u"InstallLocation")] = RegText("C:\\PB");
  // The cases below expect #ROOT and #root to find this entry, so names match ignoring letter
  // case. An unknown constant keeps its own name, and parentheses, operators and bare words drop
  // out.
  run.ctx.SourceConstants.push_back(ConstantEntry{u"#Root", u"lib\\"});

  const struct {
    const char* statement;
    const char* target;
  } cases[] = {
      {" \"a.pbi\"", "a.pbi"},
      {" #PB_Compiler_Home + \"Include\\Tools.pbi\"", "C:\\PB\\Include\\Tools.pbi"},
      {" \"dir\\\" + \"b.pbi\"", "dir\\b.pbi"},
      {" #ROOT + \"x.pbi\"", "lib\\x.pbi"},
      {" #Missing + \"x.pbi\"", "#Missingx.pbi"},
      {" (\"a\" + #root) + \"c.pbi\"", "alib\\c.pbi"},
      {" x + 1", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    // The caller's tokens and position must come back untouched.
    TokenizeLine(run.ctx, u"IncludeFile \"x\" : y");
    // A position inside the list, so a call that left current at -1, or at a place in its own
    // tokens, would fail the check below.
    run.ctx.LineTokens.current = 2;
    const TokenList before = run.ctx.LineTokens;

    EXPECT_EQ(ResolveIncludeTarget(run.ctx, U(c.statement)), U(c.target));

    ASSERT_EQ(run.ctx.LineTokens.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(run.ctx.LineTokens[i].Text, before[i].Text);
      EXPECT_EQ(run.ctx.LineTokens[i].Type, before[i].Type);
    }
    EXPECT_EQ(run.ctx.LineTokens.current, 2);
  }
}

struct Expected {
  std::string path;  // relative to the current folder, "/"-separated
  const char16_t* includePath;
  int64_t lineIndex;
};

void ExpectPending(const std::vector<PendingInclude>& pending,
                   const std::vector<Expected>& expected) {
  const std::filesystem::path cwd = std::filesystem::current_path();
  ASSERT_EQ(pending.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].path);
    EXPECT_EQ(pending[i].path, (cwd / expected[i].path).make_preferred().u16string());
    EXPECT_EQ(pending[i].includePath, Str(expected[i].includePath));
    EXPECT_EQ(pending[i].lineIndex, expected[i].lineIndex);
  }
}

// Index 3 is all comment, and index 4 holds a second statement after ":" plus a commented one
// after ";". Index 5 repeats sub\a.pbi in capitals, IncludeBinary is no handled word, and index 7
// is marked Plain, so its statement is skipped.
TEST(CollectIncludes, ResolvesStatementsAgainstIncludePathAndListsEachFileOnce) {
  TempFolder temp;
  CurrentFolder inside(temp.path());
  TestRun run;
  run.SetLines({
      "IncludeFile \"first.pbi\"",
      "IncludePath \"sub\\\"",
      "XIncludeFile \"a.pbi\"",
      "; IncludeFile \"comment.pbi\"",
      "x = 1 : includefile \"b.pbi\" ; IncludeFile \"c2.pbi\"",
      "IncludeFile \"d.pbi\" : IncludeFile \"A.PBI\"",
      "IncludeBinary \"data.bin\"",
      "IncludeFile \"plain.pbi\"",
      "IncludePath \"\"",
      "IncludeFile \"c.pbi\"",
  });
  run.ctx.SourceLines[7].Kind = LineKind::Plain;

  std::vector<PendingInclude> pending;
  // Starting with "start\" puts the first target in start; the empty IncludePath at index 8 sends
  // later targets back to the current folder.
  CollectIncludes(run.ctx, u"start\\", pending);
  ExpectPending(pending,
                {{"start/first.pbi", u"start\\", 0},
                 {"sub/a.pbi", u"sub\\", 2},
                 {"sub/b.pbi", u"sub\\", 4},
                 {"sub/d.pbi", u"sub\\", 5},
                 {"c.pbi", u"", 9}});
  ASSERT_EQ(run.ctx.IncludeFiles.size(), 5u);
  EXPECT_EQ(run.ctx.IncludeFiles[1], pending[1].path);

  // Another file of the same run that includes known files adds nothing.
  run.SetLines({"IncludeFile \"SUB\\..\\c.pbi\"", "XIncludeFile \"sub\\A.pbi\"",
                "IncludeFile \"new.pbi\""});
  std::vector<PendingInclude> again;
  CollectIncludes(run.ctx, u"", again);
  ExpectPending(again, {{"new.pbi", u"", 2}});
  EXPECT_EQ(run.ctx.IncludeFiles.size(), 6u);
}

// The compiler's constants name the file that holds the statement; a path
// they make whole is not put behind the include path.
TEST(CollectIncludes, CompilerConstantsNameTheFileAtHand) {
  TempFolder temp;
  CurrentFolder inside(temp.path());
  TestRun run;
  const std::filesystem::path source = temp.path() / "app" / "main.pb";
  run.ctx.sourceFile = source.u16string();
  // The file-path constant yields this folder, which makes a target rooted, so the IncludePath set
  // at index 1 is not put in front of it.
  const std::string folder = (temp.path() / "app").string() + "/";
  run.SetLines({
      "XIncludeFile #PB_Compiler_FilePath + \"lib/Box.pbi\"",
      "IncludePath \"elsewhere/\"",
      "IncludeFile #pb_compiler_filepath + \"lib/\" + \"Two.pbi\"",
      "IncludeFile \"gen/\" + #PB_Compiler_Filename + \".\" + #PB_Compiler_Line + \".pbi\"",
      "IncludeFile #PB_Compiler_File + \".pbi\"",
  });
  std::vector<PendingInclude> pending;
  CollectIncludes(run.ctx, u"", pending);
  ASSERT_EQ(pending.size(), 4u);
  const auto full = [](const std::string& path) {
    return std::filesystem::path(path).make_preferred().u16string();
  };
  EXPECT_EQ(pending[0].path, full(folder + "lib/Box.pbi"));
  EXPECT_EQ(pending[1].path, full(folder + "lib/Two.pbi"));
  // Only this target starts relative, so it goes behind "elsewhere/". The line constant gives 4
  // for index 3, so it counts from one, and the file-name constant gives main.pb.
  EXPECT_EQ(pending[2].path, full((temp.path() / "elsewhere" / "gen").string() + "/main.pb.4.pbi"));
  // The file constant gives the source's full path, so ".pbi" is appended to main.pb itself.
  EXPECT_EQ(pending[3].path, full(folder + "main.pb.pbi"));
}

}  // namespace
}  // namespace qblx
