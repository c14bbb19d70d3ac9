/*
 * Checks the tokenizer alone with a table of lines and the raw tokens and types the scanner gives.
 * Other tests cover the history rule for "*" after declarations, line numbers across several
 * lines, contract reports, and loading files in several encodings. Through the line store, it also
 * checks that joining a line's tokens gives the line back, for random and very long lines. Every
 * test runs on a FakePlatform, whose collected boxes show whether a contract was reported.
 */
#include "foundation/scanner.h"

#include <gtest/gtest.h>

#include <random>

#include "foundation/line_store.h"
#include "support/test_util.h"

namespace qblx {
namespace {

// Texts in UTF-8 for readable failure messages, with each token's type at the same index.
struct Scanned {
  std::vector<std::string> texts;
  std::vector<int64_t> types;
};

// Raw scanner tokens of one line, before the line store joins prefixes.
Scanned Scan(PbscScanner& scanner, const std::string& line) {
  Scanned out;
  // LoadString replaces the text, so one scanner serves every case. A case line must not be empty,
  // since LoadString reports an empty text.
  scanner.LoadString(U(line));
  while (scanner.HasMoreTokens()) {
    // The first NextToken skips the leading line feed, so only the line's own tokens are
    // collected.
    out.texts.push_back(ToUtf8(scanner.NextToken()));
    out.types.push_back(scanner.GetType());
  }
  return out;
}

struct ScanCase {
  const char* line;
  std::vector<std::string> texts;
  std::vector<int64_t> types;  // empty: not checked
};

TEST(Scanner, SplitsLinesIntoTypedTokens) {
  // Types are the kPbscType values: 0 other, 1 identifier, 2 number, 3 string, 4 comment. The
  // token before a prefix decides the split: "x = #Value" splits off "#" because a blank stands
  // before it, while "If(#A)" keeps "#A".
  const ScanCase cases[] = {
      {"x*y", {"x", "*", "y"}, {1, 0, 1}},
      {"(*p", {"(", "*p"}, {0, 1}},
      {"a * b", {"a", " ", "*", " ", "b"}, {1, 0, 0, 0, 1}},
      {"#Name", {"#Name"}, {1}},
      {"*Name", {"*Name"}, {1}},
      {"(* p", {"(", "* p"}, {0, 1}},
      {"Define.l*p", {"Define", ".", "l", "*p"}, {1, 0, 1, 1}},
      {"Define.l *p", {"Define", ".", "l", " ", "*", "p"}, {1, 0, 1, 0, 0, 1}},
      {"x=%1010", {"x", "=", "%1010"}, {1, 0, 2}},
      {"a%b", {"a", "%", "b"}, {1, 0, 1}},
      {"x)%2", {"x", ")", "%", "2"}, {1, 0, 0, 2}},
      {"$ FF", {"$ FF"}, {2}},
      {"$", {"$"}, {2}},
      {"1.5e+3", {"1.5e+3"}, {2}},
      {"1e", {"1e"}, {2}},
      {"e5", {"e5"}, {1}},
      {".5", {".", "5"}, {0, 2}},
      {"\"abc\" x", {"\"abc\"", " ", "x"}, {3, 0, 1}},
      {"\"open", {"\"open"}, {3}},
      {"'A'", {"'A'"}, {2}},
      {"'AB", {"'AB"}, {3}},
      {"a  b", {"a", " ", " ", "b"}, {1, 0, 0, 1}},
      {"<>", {"<>"}, {0}},
      {"><", {"><"}, {0}},
      {"=<", {"=", "<"}, {0, 0}},
      {"Prototype Foo(s.p-utf8)",
       {"Prototype", " ", "Foo", "(", "s", ".", "p-utf8", ")"},
       {1, 0, 1, 0, 1, 0, 1, 0}},
      {"a ; note ; more", {"a", " ", "; note ; more"}, {1, 0, 4}},
      {"x = #Value", {"x", " ", "=", " ", "#", "Value"}, {}},
      {"If #A", {"If", " ", "#", "A"}, {}},
      {"If(#A)", {"If", "(", "#A", ")"}, {}},
      {"y=-5", {"y", "=", "-", "5"}, {1, 0, 0, 2}},
      {"\t$1F+%", {"\t", "$1F", "+", "%"}, {0, 2, 0, 2}},
      {"a.i=1<<2", {"a", ".", "i", "=", "1", "<<", "2"}, {1, 0, 1, 0, 2, 0, 2}},
      {"€ä", {"€", "ä"}, {0, 0}},
  };
  FakePlatform platform;
  PbscScanner scanner(platform);
  for (const auto& c : cases) {
    const Scanned got = Scan(scanner, c.line);
    EXPECT_EQ(got.texts, c.texts) << c.line;
    if (!c.types.empty()) {
      EXPECT_EQ(got.types, c.types) << c.line;
    }
  }
  // No case may break a scanner contract.
  EXPECT_EQ(platform.boxes.size(), 0u) << platform.BoxLog();
}

TEST(Scanner, PointerAfterDeclarationWithTypeSuffix) {
  FakePlatform platform;
  PbscScanner scanner(platform);
  // "Protected.i*p": two tokens before the pointer is the declaration word.
  EXPECT_EQ(Scan(scanner, "Protected.i*p").texts,
            (std::vector<std::string>{"Protected", ".", "i", "*p"}));
  // "Foo" is not a declaration word, so the "*" stays a product.
  EXPECT_EQ(Scan(scanner, "Foo.i*p").texts, (std::vector<std::string>{"Foo", ".", "i", "*", "p"}));
}

TEST(Scanner, MultiLineTextAndLineNumbers) {
  FakePlatform platform;
  PbscScanner scanner(platform);
  scanner.LoadString(u"a\n\nb");
  std::vector<std::string> texts;
  std::vector<int64_t> lines;
  while (scanner.HasMoreTokens()) {
    texts.push_back(ToUtf8(scanner.NextToken()));
    lines.push_back(scanner.GetLine());
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "\n", "\n", "b"}));
  EXPECT_EQ(lines, (std::vector<int64_t>{1, 1, 2, 3}));

  scanner.LoadString(u"a");
  EXPECT_EQ(ToUtf8(scanner.NextToken()), "a");
  EXPECT_FALSE(scanner.HasMoreTokens());
  // Past the end, NextToken gives an empty view.
  EXPECT_EQ(ToUtf8(scanner.NextToken()), "");

  // Rereads from the start, again without a leading line feed.
  scanner.SetLine(1);
  EXPECT_EQ(ToUtf8(scanner.NextToken()), "a");
  EXPECT_TRUE(platform.boxes.empty()) << platform.BoxLog();
}

TEST(Scanner, ContractsReportAndGoOn) {
  FakePlatform platform;
  PbscScanner scanner(platform);
  // Each call below breaks one contract in turn, and the log shows that every report arrived and
  // the scanner went on.
  EXPECT_FALSE(scanner.HasMoreTokens());
  scanner.LoadString(u"");
  EXPECT_FALSE(scanner.HasMoreTokens());
  scanner.Close();
  scanner.LoadString(u"a");
  // One line is loaded, so 5 is beyond FileMaxLine_ + 1.
  scanner.SetLine(5);
  EXPECT_EQ(platform.BoxLog(),
            "Contract violated: no file loaded: Line 195: Contract violated *this\\File is false\n"
            "Contract violated: : Line 161: Contract violated Len(FileAsString) <> 0 is false\n"
            "Contract violated: no file loaded: Line 195: Contract violated *this\\File is false\n"
            "Contract violated: : Line 659: Contract violated Len(*this\\File) <> 0 is false\n"
            "Contract violated: : Line 178: Contract violated Line <= *this\\FileMaxLine + 1 "
            "is false\n");
  for (const auto& box : platform.boxes) EXPECT_EQ(box.icon, BoxIcon::None);
}

TEST(Scanner, LoadFileReadsEachEncodingAndRefusesForeignMarks) {
  TempFolder folder;
  // ANSI text with a CR LF ending and one byte above 127.
  folder.Write("ansi.pb", "a\r\nb\xE9");
  folder.Write("utf8.pb", "\xEF\xBB\xBFx\ny");
  folder.Write("utf16.pb", std::string("\xFF\xFEq\0\r\0\n\0", 8));
  // A UTF-16 big-endian mark, which LoadFile refuses.
  folder.Write("be.pb", std::string("\xFE\xFF\0q", 4));
  FakePlatform platform;
  PbscScanner scanner(platform);
  ASSERT_TRUE(scanner.LoadFile(folder.File("ansi.pb")));
  EXPECT_EQ(scanner.File(), u"a\nb\u00E9\n");
  EXPECT_EQ(scanner.FileMaxLine(), 2);
  scanner.Close();
  ASSERT_TRUE(scanner.LoadFile(folder.File("utf8.pb")));
  ASSERT_TRUE(scanner.LoadFile(folder.File("utf16.pb")));  // appends without Close
  EXPECT_EQ(scanner.File(), u"x\ny\nq\n");
  // FileMaxLine_ counts only the last file's single line, although File_ holds both files.
  EXPECT_EQ(scanner.FileMaxLine(), 1);
  EXPECT_FALSE(scanner.LoadFile(folder.File("be.pb")));
  // A refused mark is not a contract breach, so no box appears.
  EXPECT_TRUE(platform.boxes.empty()) << platform.BoxLog();
  // The missing file breaks the precondition once and then fails to read.
  EXPECT_FALSE(scanner.LoadFile(folder.File("missing.pb")));
  EXPECT_EQ(platform.boxes.size(), 1u);
}

// Any line (text without line breaks) comes back from its tokens unchanged.
TEST(Scanner, TokenizeThenJoinIsLosslessForGeneratedLines) {
  TestRun run;
  // A fixed seed makes every run draw the same 20000 lines.
  std::mt19937 rng(12345);
  const std::u16string alphabet =
      u"abcXYZ_$019#*%.'\";: \t()[]{}<>=+-/\\!~|&@,pP\u00A0\u00E9\u20AC\xD800\xDC80\0x";
  for (int i = 0; i < 20000; ++i) {
    Str line;
    const int length = int(rng() % 40);
    for (int k = 0; k < length; ++k) {
      // Mostly characters that matter to the tokenizer, sometimes any code unit.
      char16_t c = (rng() % 8 == 0) ? char16_t(rng() % 0x10000) : alphabet[rng() % alphabet.size()];
      // A line break would start a second line, so it becomes a blank.
      if (c == u'\n' || c == u'\r') c = u' ';
      line.push_back(c);
    }
    TokenizeLine(run.ctx, line);
    ASSERT_EQ(JoinedTokens(run.ctx.LineTokens), line) << ToUtf8(line);
    // Every token has at least one character.
    for (const auto& token : run.ctx.LineTokens.items) ASSERT_FALSE(token.Text.empty());
  }
  EXPECT_TRUE(run.platform.boxes.empty()) << run.platform.BoxLog();
}

TEST(Scanner, SurvivesAMegabyteLine) {
  TestRun run;
  Str line;
  // 600000 code units of prefixes, hex numbers, blanks and quotes, checked only for a lossless
  // join.
  for (int i = 0; i < 100000; ++i) line += u"*a$1 \"";
  TokenizeLine(run.ctx, line);
  EXPECT_EQ(JoinedTokens(run.ctx.LineTokens), line);
}

}  // namespace
}  // namespace qblx
