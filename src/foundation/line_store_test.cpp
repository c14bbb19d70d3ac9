#include "foundation/line_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "foundation/scanner.h"
#include "support/line_ends.h"
#include "support/test_util.h"

namespace qblx {
namespace {

std::string RoundTrip(TestRun& run, TempFolder& folder, const std::string& bytes) {
  folder.Write("in.pb", bytes);
  run.ctx.SourceLines.clear();
  const TextFormat format = LoadSourceLines(run.ctx, folder.File("in.pb"));
  SaveSourceLines(run.ctx, folder.File("out.pb"), format);
  return folder.Read("out.pb");
}

TEST(LineStore, LoadThenSaveKeepsEveryByteOfGeneratedFiles) {
  TestRun run;
  TempFolder folder;
  std::mt19937 rng(4711);
  const std::string marks[] = {"", "\xEF\xBB\xBF", "\xFF\xFE"};
  for (int i = 0; i < 600; ++i) {
    const std::string& mark = marks[i % 3];
    std::string body;
    const size_t length = (rng() % 64) * (mark == "\xFF\xFE" ? 2 : 1);
    for (size_t k = 0; k < length; ++k) {
      // Bias towards line breaks, NUL and the high half so every case shows up.
      const uint32_t r = rng() % 16;
      body.push_back(r == 0 ? '\r' : r == 1 ? '\n' : r == 2 ? '\0' : char(rng() % 256));
    }
    if (mark.empty() && body.size() >= 2 && uint8_t(body[0]) == 0xFF && uint8_t(body[1]) == 0xFE)
      body[0] = 'x';  // would read as a mark
    if (mark.empty() && body.size() >= 3 && body.compare(0, 3, "\xEF\xBB\xBF") == 0) body[0] = 'x';
    const std::string expected = mark + NormalizedLineEnds(body, mark == "\xFF\xFE" ? 2 : 1);
    ASSERT_EQ(RoundTrip(run, folder, mark + body), expected) << "case " << i;
  }
  EXPECT_TRUE(run.platform.boxes.empty()) << run.platform.BoxLog();
}

TEST(LineStore, LoadThenSaveEdgeFiles) {
  TestRun run;
  TempFolder folder;
  std::string allBytes;
  for (int b = 1; b < 256; ++b)
    if (b != '\r' && b != '\n') allBytes.push_back(char(b));
  // Files saved in several pieces of about a megabyte: the mark comes once.
  std::string largeUtf8 = "\xEF\xBB\xBF", largeUtf16 = "\xFF\xFE";
  for (int i = 0; i < 120000; ++i) {
    largeUtf8 += "Line = 1\r\n";
    largeUtf16 += std::string("L\0=\0" "1\0\r\0\n\0", 10);
  }
  const struct {
    const char* name;
    std::string in;
    std::string out;
  } cases[] = {
      {"empty file", "", ""},
      {"mark only (UTF-8)", "\xEF\xBB\xBF", "\xEF\xBB\xBF"},
      {"mark only (UTF-16)", "\xFF\xFE", "\xFF\xFE"},
      {"three lines without final break", "a\nb\r\nc", "a\r\nb\r\nc\r\n"},
      {"empty lines", "\r\n\n\r", "\r\n\r\n\r\n"},
      {"every ANSI byte", allBytes, allBytes + "\r\n"},
      {"invalid UTF-8", "\xEF\xBB\xBF\xC3\x28\xED\xA0\x80\xF8\xFF\xE2\x82", ""},
      {"unpaired surrogates in UTF-16", std::string("\xFF\xFE\x00\xD8x\x00\x00\xDC", 8), ""},
      // The dangling last byte of an odd-length file is kept as a code unit.
      {"odd-length UTF-16", std::string("\xFF\xFE" "a\0\xE9", 5),
       std::string("\xFF\xFE" "a\0\xE9\0\r\0\n\0", 10)},
      {"large UTF-8", largeUtf8, largeUtf8},
      {"large UTF-16", largeUtf16, largeUtf16},
  };
  for (const auto& c : cases) {
    const std::string expected = c.out.empty() && !c.in.empty() && c.in[0] != '\r'
                                     ? c.in + (c.in[0] == '\xFF' ? std::string("\r\0\n\0", 4)
                                                                 : std::string("\r\n"))
                                     : c.out;
    const std::string out = RoundTrip(run, folder, c.in);
    const auto [differs, _] = std::mismatch(out.begin(), out.end(), expected.begin(), expected.end());
    EXPECT_TRUE(out == expected) << c.name << ": load and save changed the bytes from offset "
                                 << (differs - out.begin()) << " (" << out.size() << " bytes, "
                                 << expected.size() << " expected)";
  }
}

TEST(LineStore, ReportsUnreadableSourceAndUncreatableDestination) {
  TestRun run;
  TempFolder folder;
  const Str missing = folder.File("missing.pb");
  EXPECT_THROW(LoadSourceLines(run.ctx, missing), ProgramExit);
  EXPECT_THROW(SaveSourceLines(run.ctx, folder.File("no/such/folder/x.pb"), TextFormat::Ansi),
               ProgramExit);
  ASSERT_EQ(run.platform.boxes.size(), 2u);
  EXPECT_EQ(run.platform.boxes[0].title, u"Quorbelix - Preprocessor");
  EXPECT_EQ(run.platform.boxes[0].text, u"Couldn't read source file! (" + missing + u")");
  EXPECT_EQ(run.platform.boxes[0].icon, BoxIcon::Error);
  EXPECT_EQ(run.platform.boxes[1].title, u"Quorbelix - Preprocessor")
      << "title of the box for an uncreatable destination";
  EXPECT_EQ(run.platform.boxes[1].text, u"Couldn't create destination file!");
  EXPECT_EQ(run.platform.boxes[1].icon, BoxIcon::Error);
}

TEST(LineStore, TokenizeLineJoinsPrefixesWithFollowingWords) {
  TestRun run;
  const struct {
    const char* line;
    std::vector<std::string> tokens;
  } cases[] = {
      {"x = #Value", {"x", " ", "=", " ", "#Value"}},
      {"Protected *p", {"Protected", " ", "*p"}},
      {"a * b", {"a", " ", "*", " ", "b"}},
      {"x*y", {"x", "*y"}},
      {"Define.l *p", {"Define", ".", "l", " ", "*p"}},
      {"# x", {"# x"}},
      {"a = # x", {"a", " ", "=", " ", "#", " ", "x"}},
  };
  for (const auto& c : cases) EXPECT_EQ(run.Tokens(c.line), c.tokens) << c.line;
  EXPECT_FALSE(TokenizeLine(run.ctx, u""));
  EXPECT_TRUE(run.ctx.LineTokens.empty());
}

// ScanLineTokens and TokenizeLine read a line in place; they must give what
// reading the scanner token by token gives, with "#" and "*" joined to a
// directly following word.
TEST(LineStore, LineTokensAreWhatTheScannerReadsTokenByToken) {
  TestRun run;
  using Tokens = std::vector<std::pair<std::string, int64_t>>;
  auto read = [&](const Str& text) {
    PbscScanner& scanner = *run.ctx.scanner;
    scanner.LoadString(text);
    Tokens out;
    while (scanner.HasMoreTokens()) {
      const std::string token = ToUtf8(scanner.NextToken());
      const int64_t type = scanner.GetType();
      if (!out.empty() && type == kPbscTypeIdentifier && out.back().second == kPbscTypeOther &&
          (out.back().first == "#" || out.back().first == "*")) {
        out.back().first += token;
        out.back().second = type;
        continue;
      }
      out.emplace_back(token, type);
    }
    return out;
  };
  std::vector<Str> lines;
  for (const char* line : {"Protected *p.Point = AllocateMemory(8) : x*y + #Max ; note *q",
                           "a = # x", "s$ = \"open string ; no comment",
                           "Define.l *p, %1010 $FF 1.5e+3 a<>b <<", "x", "  *This\\Count + 1",
                           "If a : *p = #X : EndIf", "Select #A : Case #B, *c.l"})
    lines.push_back(U(line));
  // Random lines over the characters that steer the scanner's decisions.
  std::mt19937 rng(11);
  const Str alphabet = u"ab_$#*%.;'\"<>=():, \t19eEp-+x\u00E9";
  for (int i = 0; i < 3000; ++i) {
    Str line(1 + rng() % 24, u' ');
    for (char16_t& c : line) c = alphabet[rng() % alphabet.size()];
    lines.push_back(line);
  }
  std::vector<TokenView> views;
  for (const Str& text : lines) {
    const Tokens expected = read(text);
    ASSERT_TRUE(ScanLineTokens(run.ctx, text, views)) << ToUtf8(text);
    Tokens seen, made;
    for (const TokenView& v : views) {
      EXPECT_GE(v.Text.data(), text.data());
      seen.emplace_back(ToUtf8(v.Text), v.Type);
    }
    ASSERT_TRUE(TokenizeLine(run.ctx, text));
    for (const Token& t : run.ctx.LineTokens.items) made.emplace_back(ToUtf8(t.Text), t.Type);
    ASSERT_EQ(seen, expected) << ToUtf8(text);
    ASSERT_EQ(made, expected) << ToUtf8(text);
  }
  EXPECT_TRUE(ScanLineTokens(run.ctx, u"", views));
  EXPECT_TRUE(views.empty());
  // A line feed inside the text is a token of the scanner's own: no views,
  // and TokenizeLine reads such a text token by token.
  EXPECT_FALSE(ScanLineTokens(run.ctx, u"a\nb", views));
  EXPECT_TRUE(views.empty());
  ASSERT_TRUE(TokenizeLine(run.ctx, u"*a\n*b"));
  Tokens made;
  for (const Token& t : run.ctx.LineTokens.items) made.emplace_back(ToUtf8(t.Text), t.Type);
  EXPECT_EQ(made, read(u"*a\n*b"));
}

// The tokens kept for a line are used only while its text is the same:
// after a write of any kind, and for texts the cache does not keep (long,
// with a line feed inside, empty), the line is tokenized afresh.
TEST(LineStore, TokenizeSourceLineFollowsEveryChangeOfTheText) {
  TestRun run;
  const std::string longLine = "x = " + std::string(600, 'a') + " : y";
  run.SetLines({"a = #B", "", longLine});
  auto tokens = [&](size_t line) {
    std::vector<std::string> texts;
    if (!TokenizeSourceLine(run.ctx, line)) texts.push_back("<none>");
    for (const Token& t : run.ctx.LineTokens.items) texts.push_back(ToUtf8(t.Text));
    return texts;
  };
  using Texts = std::vector<std::string>;
  EXPECT_EQ(tokens(0), (Texts{"a", " ", "=", " ", "#B"}));
  EXPECT_EQ(tokens(1), (Texts{"<none>"}));
  EXPECT_EQ(tokens(2), run.Tokens(longLine));
  EXPECT_EQ(tokens(0), (Texts{"a", " ", "=", " ", "#B"}));  // from the cache
  // The tokens dropped after the long line are kept, not carried: a copy
  // holds the line's tokens only, and growing gives empty tokens.
  const TokenList copy = run.ctx.LineTokens;
  EXPECT_EQ(copy.size(), 5u);
  EXPECT_EQ(copy.items.end() - copy.items.begin(), 5);
  run.ctx.LineTokens.items.resize(7);
  EXPECT_EQ(run.ctx.LineTokens.items[6].Text, u"");
  EXPECT_EQ(run.ctx.LineTokens.items[6].Type, 0);

  run.ctx.SourceLines[0].Text = u"a = #C";  // same length, other text
  EXPECT_EQ(tokens(0), (Texts{"a", " ", "=", " ", "#C"}));
  run.ctx.LineTokens.items[0].Text = u"*p";
  JoinTokens(run.ctx, 0);
  EXPECT_EQ(tokens(0), (Texts{"*p", " ", "=", " ", "#C"}));
  run.ctx.SourceLines[1].Text = u"x\ny";
  EXPECT_EQ(tokens(1), run.Tokens("x\ny"));
  std::vector<TokenView> views;
  ASSERT_TRUE(ViewSourceLineTokens(run.ctx, 0, views));
  EXPECT_EQ(views.size(), 5u);
  EXPECT_EQ(views[0].Text, u"*p");

  // Another file read into the same run: the kept tokens do not carry over.
  run.SetLines({"b"});
  EXPECT_EQ(tokens(0), (Texts{"b"}));
}

TEST(LineStore, SearchesSkipBlanksAndKeepTheCurrentToken) {
  TestRun run;
  TokenizeLine(run.ctx, u"Class Foo Extends Bar ; c");
  TokenList& tokens = run.ctx.LineTokens;
  tokens.current = 0;
  EXPECT_EQ(tokens.NextTokenText(kPbscTypeIdentifier, 2), u"Extends");
  EXPECT_EQ(tokens.NextTokenText(kPbscTypeIdentifier, 3), u"Bar");
  EXPECT_EQ(tokens.NextTokenText(kPbscTypeIdentifier, 4), u"");
  EXPECT_EQ(tokens.NextTokenText(kPbscTypeAny, 4), u"; c");
  EXPECT_EQ(tokens.NextTokenType(4), kPbscTypeComment);
  EXPECT_EQ(tokens.NextTokenType(9), 0);
  EXPECT_EQ(tokens.PrevTokenText(kPbscTypeAny, 1), u"");
  EXPECT_TRUE(tokens.IsToken(u"CLASS", kPbscTypeIdentifier));
  EXPECT_FALSE(tokens.IsToken(u"class", kPbscTypeOther));
  tokens.current = 6;  // "Bar"
  EXPECT_EQ(tokens.PrevTokenText(kPbscTypeAny, 2), u"Foo");
  EXPECT_EQ(tokens.PrevTokenType(3), kPbscTypeIdentifier);
  EXPECT_EQ(tokens.current, 6);
  tokens.current = -1;  // no current element: forward searches start at the first token
  EXPECT_EQ(tokens.NextTokenText(kPbscTypeAny, 1), u"Class");
  EXPECT_EQ(tokens.PrevTokenText(kPbscTypeAny, 1), u"");
}

TEST(LineStore, JoinTokensWritesTheLineBack) {
  TestRun run;
  run.SetLines({"  a\t=  b ; keep   "});
  TokenizeLine(run.ctx, run.ctx.SourceLines[0].Text);
  run.ctx.LineTokens[2].Text = u"c";
  JoinTokens(run.ctx, 0);
  EXPECT_EQ(run.Lines()[0], "  c\t=  b ; keep   ");
  EXPECT_EQ(run.ctx.LineTokens.current, ptrdiff_t(run.ctx.LineTokens.size()) - 1);
}

}  // namespace
}  // namespace qblx
