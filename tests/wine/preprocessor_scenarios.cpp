// The preprocessor started the way a user or the IDE starts it, on Windows:
// the boxes it shows and the files it writes.
#include <gtest/gtest.h>

#include "ide_driver.h"

namespace qblx::wine {
namespace {

constexpr DWORD kDeadlineMs = 60000;

std::wstring Preprocessor() { return WindowsPath(Env(L"QBLX_PREPROCESSOR")); }

// A fresh folder for one scenario, below the folder the build gives.
std::wstring WorkFolder(const wchar_t* name) {
  std::wstring folder = WindowsPath(Env(L"QBLX_WORK_DIR"));
  ::CreateDirectoryW(folder.c_str(), nullptr);
  folder += L'\\';
  folder += name;
  ::CreateDirectoryW(folder.c_str(), nullptr);
  return folder + L'\\';
}

// Bytes as hexadecimal text, for readable differences.
std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
    out += ' ';
  }
  return out;
}

TEST(Preprocessor, UnreadableSourceShowsOneErrorBox) {
  ASSERT_FALSE(Preprocessor().empty()) << "QBLX_PREPROCESSOR is not set";
  const std::wstring source = WorkFolder(L"unreadable") + L"Locked.pb";
  ASSERT_TRUE(WriteFileBytes(source, "a = 1\r\n"));
  // The source exists but is held open without sharing, so it cannot be read.
  const HANDLE lock = ::CreateFileW(source.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);

  ProgramRun run;
  ASSERT_TRUE(run.Start(Preprocessor(), {source}));
  const auto outcome = run.RunToEnd(kDeadlineMs);
  ::CloseHandle(lock);

  ASSERT_EQ(outcome.boxes.size(), 1u);
  EXPECT_EQ(outcome.boxes[0].title, L"Quorbelix - Preprocessor");
  EXPECT_EQ(outcome.boxes[0].text, L"Couldn't read source file! (" + source + L")");
  EXPECT_EQ(outcome.boxes[0].icon, BoxIcon::Error);
  EXPECT_EQ(outcome.exitCode, 0u);
}

// What the translation of a top file puts in front of its first line.
constexpr char16_t kPrelude[] =
    u"CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : "
    u"EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False : "
    u"Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf : ";

// Lines with their original line ends, and the file expected back: the same
// bytes behind the prelude, every line ending in CR LF.
struct LineFile {
  std::string written;
  std::string expected;
};

LineFile Utf16File() {
  const std::u16string lines[] = {u"a = 1", u"; Grüße ✓ \U0001D11E", u"", u"b = a + 2"};
  const char* ends[] = {"\r", "\n", "\r\n", ""};
  auto encode = [](std::u16string_view text) {
    std::string bytes;
    for (char16_t c : text) {
      bytes += char(c & 0xFF);
      bytes += char(c >> 8);
    }
    return bytes;
  };
  LineFile file{"\xFF\xFE", "\xFF\xFE" + encode(kPrelude)};
  for (size_t i = 0; i < std::size(lines); ++i) {
    file.written += encode(lines[i]);
    for (const char* p = ends[i]; *p; ++p) file.written += encode(std::u16string(1, char16_t(*p)));
    file.expected += encode(lines[i]) + encode(u"\r\n");
  }
  return file;
}

LineFile AnsiFile() {
  std::string high = "; ";
  for (int b = 0x80; b <= 0xFF; ++b) high += char(b);
  const std::string lines[] = {"x = 2 ; first", high, "", "y = x"};
  const char* ends[] = {"\n", "\r\n", "\r", "\r\n"};
  LineFile file;
  for (const char16_t* p = kPrelude; *p; ++p) file.expected += char(*p);
  for (size_t i = 0; i < std::size(lines); ++i) {
    file.written += lines[i] + ends[i];
    file.expected += lines[i] + "\r\n";
  }
  return file;
}

TEST(Preprocessor, StandaloneRunKeepsTheBytesOfEachEncoding) {
  ASSERT_FALSE(Preprocessor().empty()) << "QBLX_PREPROCESSOR is not set";
  const struct {
    const wchar_t* name;
    LineFile file;
  } cases[] = {{L"Wide", Utf16File()}, {L"Ansi", AnsiFile()}};
  const std::wstring folder = WorkFolder(L"round-trip");
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "file " << c.name);
    const std::wstring source = folder + c.name + L".pb";
    const std::wstring translation = folder + c.name + L"_QBLX.pb";
    ::DeleteFileW(translation.c_str());
    ASSERT_TRUE(WriteFileBytes(source, c.file.written));

    ProgramRun run;
    ASSERT_TRUE(run.Start(Preprocessor(), {source}));
    const auto outcome = run.RunToEnd(kDeadlineMs);

    EXPECT_EQ(outcome.exitCode, 0u);
    // Only the closing note that names the folder.
    ASSERT_EQ(outcome.boxes.size(), 1u);
    for (const auto& box : outcome.boxes) {
      EXPECT_EQ(box.title, L"Quorbelix - Preprocessor");
      EXPECT_EQ(box.text, L"Files were created in: \"" + folder + L"\"");
      EXPECT_EQ(box.icon, BoxIcon::Information);
    }
    EXPECT_EQ(Hex(ReadFileBytes(translation)), Hex(c.file.expected));
    EXPECT_EQ(Hex(ReadFileBytes(source)), Hex(c.file.written)) << "the source was changed";
  }
}

// An error in an include file names that file and the line; an error in the
// IDE's compile file, whose name means nothing to the user, only the line.
TEST(Preprocessor, ErrorBoxesNameTheFileAndLine) {
  ASSERT_FALSE(Preprocessor().empty()) << "QBLX_PREPROCESSOR is not set";
  const std::wstring folder = WorkFolder(L"error-place");
  ::CreateDirectoryW((folder + L"lib").c_str(), nullptr);
  ASSERT_TRUE(WriteFileBytes(folder + L"lib\\Shapes.pbi",
                             "Class Shape\r\nEndClass\r\nClass Circle Extends Shape\r\n"
                             "  Public Method Draw()\r\n    Parent\\Redraw()\r\n  EndMethod\r\n"
                             "EndClass\r\n"));
  const std::string main = "XIncludeFile \"lib\\Shapes.pbi\"\r\n*c.Circle = NewObject.Cirle()\r\n";
  ASSERT_TRUE(WriteFileBytes(folder + L"Main.pb", main));
  ASSERT_TRUE(WriteFileBytes(folder + L"PB_EditorOutput.pb", main));
  const std::wstring redraw = L"Parent method \"Redraw()\" does Not exist in class \"Circle\"!"
                              L"\n\nFile: " + folder + L"lib\\Shapes.pbi, line 5";

  ProgramRun byHand;
  ASSERT_TRUE(byHand.Start(Preprocessor(), {folder + L"Main.pb"}));
  const auto standalone = byHand.RunToEnd(kDeadlineMs);
  EXPECT_EQ(standalone.exitCode, 0u);
  ASSERT_EQ(standalone.boxes.size(), 3u);
  EXPECT_EQ(standalone.boxes[0].title, L"Quorbelix - Preprocessor - Error");
  EXPECT_EQ(standalone.boxes[0].icon, BoxIcon::Error);
  EXPECT_EQ(standalone.boxes[0].text, redraw);
  EXPECT_EQ(standalone.boxes[1].text,
            L"Class not found: Cirle\ndid you mean \"Circle\"?\n\nFile: " + folder + L"Main.pb, line 2");

  const std::wstring compileFile = folder + L"PB_EditorOutput.pb";
  ProgramRun ide;
  ASSERT_TRUE(ide.Start(Preprocessor(), {L"compilestart", compileFile, compileFile, folder, L""}));
  const auto compile = ide.RunToEnd(kDeadlineMs);
  EXPECT_EQ(compile.exitCode, 0u);
  ASSERT_EQ(compile.boxes.size(), 2u);
  EXPECT_EQ(compile.boxes[0].text, redraw);
  EXPECT_EQ(compile.boxes[1].text,
            L"Class not found: Cirle\ndid you mean \"Circle\"?\n\nLine 2 of the source being compiled");
}

}  // namespace
}  // namespace qblx::wine
