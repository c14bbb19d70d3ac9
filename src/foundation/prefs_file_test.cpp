/*
 * Tests PrefsFile reading, its fixed and kept forms of writing, lookup of groups and keys
 * regardless of case, group removal and Close after a failed write. Parse and FromBytes are tested
 * on bytes directly. The PrefsFileOnDisk fixture writes a file into a TempFolder and opens it
 * through a FakePlatform, and Describe turns items into short strings for comparison.
 */
#include "foundation/prefs_file.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/failing_write.h"
#include "support/test_util.h"

namespace qblx {
namespace {

// The same three bytes that PrefsFile checks for at the start of a file.
const std::string kMark = "\xEF\xBB\xBF";

// "G:name", "C:text", "K:name=value", "T:text" per item.
std::vector<std::string> Describe(const std::vector<PrefsItem>& items) {
  std::vector<std::string> out;
  for (const PrefsItem& item : items) {
    switch (item.kind) {
      case PrefsItemKind::Group: out.push_back("G:" + ToUtf8(item.name)); break;
      case PrefsItemKind::Comment: out.push_back("C:" + ToUtf8(item.name)); break;
      case PrefsItemKind::Key: out.push_back("K:" + ToUtf8(item.name) + "=" + ToUtf8(item.value)); break;
      case PrefsItemKind::Text: out.push_back("T:" + ToUtf8(item.name)); break;
      // Blank items, which only the kept form gives, show as "B".
      case PrefsItemKind::Blank: out.push_back("B"); break;
    }
  }
  return out;
}

TEST(PrefsFile, ReadsGroupsCommentsAndKeys) {
  // Blank lines vanish, a comment loses its ";" and one space, and spaces and tabs around a key
  // are trimmed. The byte above 127, read without the mark, becomes one character that is written
  // as two bytes. A group without "]" runs to the line's end, only the first "=" splits, a line
  // without "=" is text and "=v" is a key with an empty name.
  const struct {
    std::string bytes;
    std::vector<std::string> items;
  } cases[] = {
      {"\n\r\n  ;  two blanks\r;x\n\t[Editor]\rName\t =  caf\xE9 \t\r\nEmpty=\n",
       {"C: two blanks", "C:x", "G:Editor", "K:Name=caf\xC3\xA9", "K:Empty="}},
      {kMark + "[Open\n[A]B]\nK = a = b\nloose line \n=v\n",
       {"G:Open", "G:A", "K:K=a = b", "T:loose line ", "K:=v"}},
      {kMark + "x=\xC3\xA9\xFF", {"K:x=\xC3\xA9\xFF"}},
      {"\xEF\xBB", {"T:\xC3\xAF\xC2\xBB"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(Describe(PrefsFile::Parse(c.bytes)), c.items);
  }
}

// A settings file written into a folder of its own, and the platform that
// opens it.
class PrefsFileOnDisk : public ::testing::Test {
 protected:
  // Writes the bytes, then opens them in the fixed form.
  std::optional<PrefsFile> WriteAndOpen(const std::string& name, const std::string& bytes) {
    temp.Write(name, bytes);
    return PrefsFile::Open(platform, temp.File(name));
  }
  TempFolder temp;
  FakePlatform platform;
};

TEST_F(PrefsFileOnDisk, RewritesInFixedFormAsUtf8) {
  // WriteKey finds "Size" through "size" in group "editor" and replaces its value in place.
  auto file = WriteAndOpen("a.prefs", "  ;note\r\n[Editor]\nName=caf\xE9\n  Size  =  10  \nloose\n");
  ASSERT_TRUE(file);
  ASSERT_TRUE(file->SelectGroup(u"editor"));
  file->WriteKey(u"size", u"12");
  ASSERT_TRUE(file->Close());
  // The rewrite adds the mark and an empty line, spells each item anew and ends every line with CR
  // LF.
  EXPECT_EQ(temp.Read("a.prefs"),
            kMark + "\r\n; note\r\n[Editor]\r\nName = caf\xC3\xA9\r\nSize = 12\r\nloose\r\n");

  // Read back, the file gives the same items; unchanged, it is not rewritten.
  const std::string written = temp.Read("a.prefs") + "; tail";
  // An appended "; tail" without a line end still reads as a comment.
  temp.Write("a.prefs", written);
  file = PrefsFile::Open(platform, temp.File("a.prefs"));
  ASSERT_TRUE(file);
  EXPECT_EQ(Describe(file->Items()),
            (std::vector<std::string>{"C:note", "G:Editor", "K:Name=caf\xC3\xA9", "K:Size=12",
                                      "T:loose", "C:tail"}));
  file->SelectGroup(u"Editor");
  // Writing the equal value under other letter cases changes nothing, so Close leaves the bytes as
  // they are.
  file->WriteKey(u"SIZE", u"12");
  EXPECT_FALSE(file->Changed());
  ASSERT_TRUE(file->Close());
  EXPECT_EQ(temp.Read("a.prefs"), written);
}

TEST_F(PrefsFileOnDisk, CreatedFileIsWrittenEvenWithoutGroups) {
  temp.Write("new.ini", "old contents");
  PrefsFile empty = PrefsFile::Create(platform, temp.File("empty.ini"));
  // An empty created file still gets the mark and the empty first line.
  ASSERT_TRUE(empty.Close());
  EXPECT_EQ(temp.Read("empty.ini"), kMark + "\r\n");

  PrefsFile file = PrefsFile::Create(platform, temp.File("new.ini"));
  // With no group selected, the keys go above any group, here into an empty file.
  file.WriteKey(u"A", u"1");
  file.WriteKey(u"B", u"2");
  ASSERT_TRUE(file.Close());
  EXPECT_EQ(temp.Read("new.ini"), kMark + "\r\nA = 1\r\nB = 2\r\n");
}

TEST_F(PrefsFileOnDisk, WritesKeysInPlaceAfterTheGroupOrInANewGroup) {
  auto file = WriteAndOpen("t.prefs", "; head\n[G1]\nA = 1\n; c\n[G2]\nB = 2\n[g1]\nA = dup\n");
  ASSERT_TRUE(file);
  // G3 is missing, so K goes into a new [G3] at the end.
  EXPECT_FALSE(file->SelectGroup(u"G3"));
  file->WriteKey(u"K", u"v");
  file->SelectGroup(u"g1");
  // g1 matches the first group [G1], and the later [g1] is never touched.
  file->WriteKey(u"a", u"9");
  // New is added after the comment "; c", the last item before [G2].
  file->WriteKey(u"New", u"x");
  file->SelectNoGroup();
  // Top goes into the span above the first group, after "; head".
  file->WriteKey(u"Top", u"t");
  ASSERT_TRUE(file->Close());
  EXPECT_EQ(temp.Read("t.prefs"), kMark +
                                      "\r\n; head\r\nTop = t\r\n[G1]\r\nA = 9\r\n; c\r\nNew = x\r\n"
                                      "[G2]\r\nB = 2\r\n[g1]\r\nA = dup\r\n[G3]\r\nK = v\r\n");
}

TEST(PrefsFile, ReadsKeysIgnoringCaseWithDefaults) {
  FakePlatform platform;
  auto file = PrefsFile::Create(platform, u"unused");
  // Written before any group is selected, Loose sits above the groups and is not seen from Editor.
  file.WriteKey(u"Loose", u"0");
  file.SelectGroup(u"Editor");
  file.WriteKey(u"FontName", u"Consolas");
  file.WriteKey(u"Size", u"10");

  EXPECT_EQ(file.ReadKey(u"FONTNAME", u"x"), u"Consolas");
  EXPECT_EQ(file.ReadKey(u"Missing", u"dflt"), u"dflt");
  EXPECT_EQ(file.ReadKey(u"Loose", u"dflt"), u"dflt");
  file.SelectGroup(u"Other");
  EXPECT_EQ(file.ReadKey(u"Size", u"5"), u"5");
  file.SelectNoGroup();
  EXPECT_EQ(file.ReadKey(u"loose"), u"0");
  // Keys finds the group regardless of case and keeps the order in which keys were written.
  EXPECT_EQ(file.Keys(u"EDITOR"), (std::vector<Str>{u"FontName", u"Size"}));
}

TEST_F(PrefsFileOnDisk, RemovesAGroupWithItsItems) {
  auto file = WriteAndOpen("r.prefs", "[A]\nx = 1\n[B]\n; about b\ny = 2\n[C]\nz = 3\n");
  ASSERT_TRUE(file);
  // A missing group leaves the file unchanged.
  EXPECT_FALSE(file->RemoveGroup(u"D"));
  EXPECT_FALSE(file->Changed());
  // Removing "b" takes [B] with its comment and its key.
  EXPECT_TRUE(file->RemoveGroup(u"b"));
  EXPECT_EQ(file->Groups(), (std::vector<Str>{u"A", u"C"}));
  EXPECT_TRUE(file->Keys(u"B").empty());
  file->SelectGroup(u"B");
  // Writing into the removed group adds it again at the end.
  file->WriteKey(u"y", u"new");
  EXPECT_EQ(Describe(file->Items()),
            (std::vector<std::string>{"G:A", "K:x=1", "G:C", "K:z=3", "G:B", "K:y=new"}));
}

TEST_F(PrefsFileOnDisk, FailedWriteKeepsOldFileAndReportsIt) {
  auto file = WriteAndOpen("k.prefs", "[G]\nK = old\n");
  ASSERT_TRUE(file);
  file->SelectGroup(u"G");
  file->WriteKey(u"K", u"new");
  {
    // While this object lives, writes to the file fail; Close must report that and keep the old
    // bytes.
    FailingWrites failing(temp.path() / "k.prefs");
    EXPECT_FALSE(file->Close()) << "a failed write reported as success";
  }
  EXPECT_EQ(temp.Read("k.prefs"), "[G]\nK = old\n") << "a failed write lost the old settings";
  EXPECT_EQ(FolderEntries(temp), std::vector<std::string>{"k.prefs"})
      << "a temporary file was left behind";

  // The change is still pending, so the next Close writes it.
  EXPECT_TRUE(file->Close());
  EXPECT_EQ(temp.Read("k.prefs"), kMark + "\r\n[G]\r\nK = new\r\n");

  EXPECT_FALSE(PrefsFile::Open(platform, temp.File("missing.prefs")));
}

// The kept form gives back every byte it read, and an edit changes only the
// name or value it edits.
TEST(PrefsFile, KeptFormWritesEveryLineAsRead) {
  FakePlatform platform;
  // Mixed line ends, no mark, a missing last line end, a byte above 127 without the mark and an
  // empty file must all come back byte for byte.
  const std::string files[] = {
      kMark + "; PureBasic IDE Preference File\n; \n\n[Global]\nVersion = 6.10\n\n",
      "\r\n  [A] tail\r\n\tKey\t=  v  \rloose\n\n=\n; end",
      kMark + "x=\xC3\xA9\xFF\n\xEF\xBB\n",
      "caf\xE9=1",
      "",
  };
  for (const std::string& bytes : files) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(PrefsFile::FromBytes(platform, u"x", bytes, PrefsForm::Kept).Serialize(), bytes);
  }
  // A leading blank line is B, "  [A] tail" is a group named A, and a bare "=" is a key with an
  // empty name and value.
  EXPECT_EQ(Describe(PrefsFile::FromBytes(platform, u"x", files[1], PrefsForm::Kept).Items()),
            (std::vector<std::string>{"B", "G:A", "K:Key=v", "T:loose", "B", "K:=", "C:end"}));

  // The last line "[H]" has no end, so the file's last line is written without one.
  PrefsFile file = PrefsFile::FromBytes(platform, u"x", "[G]\r\n  Count=1  \r\nw1 =  Foo\r\n\r\n[H]", PrefsForm::Kept);
  // Only the value span "1" changes; the spaces around it stay.
  file.SetValue(1, u"22");
  file.Rename(2, u"w9");
  // Renaming a group replaces only what stands between its brackets.
  file.Rename(4, u"Tool_7");
  // Inserted items are spelled in the fixed form and end with CR LF, the end of the file's first
  // line.
  file.Insert(3, PrefsItem{PrefsItemKind::Key, u"W2", u"Class"});
  // The empty comment becomes the last line and so is written without an end, while [Tool_7] now
  // takes the file's CR LF.
  file.Insert(6, PrefsItem{PrefsItemKind::Comment, u"", {}});
  EXPECT_EQ(file.Serialize(), "[G]\r\n  Count=22  \r\nw9 =  Foo\r\nW2 = Class\r\n\r\n[Tool_7]\r\n; ");
  // Taking the edits back gives the bytes read, without a final line end.
  file.Erase(6, 7);
  file.Erase(3, 4);
  file.SetValue(1, u"1");
  file.Rename(2, u"w1");
  file.Rename(4, u"H");
  EXPECT_EQ(file.Serialize(), "[G]\r\n  Count=1  \r\nw1 =  Foo\r\n\r\n[H]");

  // A new file ends its lines as it was told; WriteKey adds a key before a
  // group's blank lines.
  PrefsFile made = PrefsFile::CreateKept(platform, u"y", false, "\n");
  made.SelectGroup(u"G");
  made.WriteKey(u"A", u"1");
  EXPECT_EQ(made.Serialize(), "[G]\nA = 1\n");
  PrefsFile spaced = PrefsFile::FromBytes(platform, u"x", "[G]\nA=1\n\n[H]\n", PrefsForm::Kept);
  spaced.SelectGroup(u"G");
  // B goes after A=1 and before the blank line that precedes [H].
  spaced.WriteKey(u"B", u"2");
  EXPECT_EQ(spaced.Serialize(), "[G]\nA=1\nB = 2\n\n[H]\n");
}

}  // namespace
}  // namespace qblx
