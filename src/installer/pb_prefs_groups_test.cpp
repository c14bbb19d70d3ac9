/*
 * Tests UpdatePureBasicPrefs on whole files. It runs a byte-exact install, reinstall and uninstall
 * cycle, table cases for single groups, an uninstall that finds nothing of ours, and files that
 * cannot be opened or written. Written builds the bytes the preference writer produces from LF
 * text. GroupKeys pulls one group's keys back out of parsed bytes, so a case can be checked
 * without spelling out the whole file.
 */
#include "installer/pb_prefs_groups.h"

#include <gtest/gtest.h>

#include "foundation/prefs_file.h"
#include "support/installer_fixture.h"

namespace qblx {
namespace {

// The file as the preference writer gives it: mark, empty line, CR LF ends.
std::string Written(const std::string& lines) {
  // The mark is followed at once by an empty line.
  std::string out = "\xEF\xBB\xBF\r\n";
  // Every LF becomes CR LF, and every other byte is copied as it is.
  for (char c : lines) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// "key = value" lines of the first group of that name.
std::string GroupKeys(const std::string& bytes, const std::string& group) {
  std::string out;
  bool inside = false;
  for (const PrefsItem& item : PrefsFile::Parse(bytes)) {
    if (item.kind == PrefsItemKind::Group) {
      // Stops at the group after the first match, so a second group of the same name is never
      // read.
      if (inside) break;
      // The name comparison is exact in letter case, which lets a case pick out the lower-case
      // "customkeywords" group.
      inside = item.name == U(group);
    } else if (inside && item.kind == PrefsItemKind::Key) {
      // Uses the writer's "key = value" spacing, whatever spacing the input had.
      out += ToUtf8(item.name) + " = " + ToUtf8(item.value) + "\n";
    }
  }
  return out;
}

// After the uninstall only the user's entries remain, with counts recomputed: Folding has two
// start words and two end words, and its End_ keys come last.
constexpr char kUsersGroupsAfterUninstall[] =
    "[CustomKeywords]\nFile = \nCount = 1\nW1 = MyKeyword\n"
    "[Folding]\nEnableFolding = 1\nStart_1 = Procedure\nStart_2 = MyStart\nStartWords = 2\n"
    "EndWords = 2\nEnd_1 = EndProcedure\nEnd_2 = MyEnd\n"
    "[Indentation]\nIndentMode = 2\nBackspaceUnindent = 1\nNbKeywords = 1\nKeyword_0 = If\n"
    "Before_0 = 0\nAfter_0 = 1\n"
    "[ToolbarNew]\nItemCount = 2\nIcon_1 = Menu:New\nAction_1 = Menu:New\nIcon_2 = Separator\n"
    "Action_2 = \n";

// Builds the expected installed file. Count 22 is the user's W1 plus 21 toolset keywords.
// StartWords 7 is two user pairs plus five block pairs. NbKeywords 11 is the user's Keyword_0 plus
// ten block words. ItemCount 3 counts the viewer's button after the user's two.
std::string InstalledFile(const std::string& icon) {
  std::string words;
  const char* all[] = {"Singleton", "Class", "EndClass", "Abstract", "Private", "BeginPrivate",
                       "EndPrivate", "Protect", "BeginProtect", "EndProtect", "Public",
                       "BeginPublic", "EndPublic", "Method", "Parent", "MethodReturn",
                       "EndMethod", "This", "NewObject", "FreeObject", "_"};
  // Numbering starts at W2 because the user's keyword already holds W1.
  for (int i = 0; i < 21; ++i) words += "W" + std::to_string(i + 2) + " = " + all[i] + "\n";
  const char* blocks[] = {"Class", "EndClass", "BeginPrivate", "EndPrivate", "BeginProtect",
                          "EndProtect", "BeginPublic", "EndPublic", "Method", "EndMethod"};
  std::string starts, ends, indents;
  for (int i = 0; i < 10; i += 2) {
    // Each pair comes after the user's two: i = 0 gives Start_3 and End_3, and i = 8 gives Start_7
    // and End_7.
    starts += "Start_" + std::to_string(3 + i / 2) + " = " + blocks[i] + "\n";
    ends += "End_" + std::to_string(3 + i / 2) + " = " + blocks[i + 1] + "\n";
  }
  for (int i = 0; i < 10; ++i) {
    const std::string n = std::to_string(i + 1);
    // Odd i are the closing words, with Before -1 and After 0; for example i = 1 is EndClass,
    // giving Keyword_2, Before_2 = -1 and After_2 = 0.
    indents += "Keyword_" + n + " = " + blocks[i] + "\nBefore_" + n + (i % 2 ? " = -1\n" : " = 0\n") +
               "After_" + n + (i % 2 ? " = 0\n" : " = 1\n");
  }
  return Written(
      "; PureBasic IDE Preference File\n; \n; \n[Global]\nVersion = 6.10\n[Shortcuts]\nNew = 131150\n"
      "[CustomKeywords]\nFile = \nCount = 22\nW1 = MyKeyword\n" + words +
      "[Folding]\nEnableFolding = 1\nStart_1 = Procedure\nStart_2 = MyStart\nStartWords = 7\n"
      "EndWords = 7\n" + starts + "End_1 = EndProcedure\nEnd_2 = MyEnd\n" + ends +
      "[Indentation]\nIndentMode = 2\nBackspaceUnindent = 1\nNbKeywords = 11\nKeyword_0 = If\n"
      "Before_0 = 0\nAfter_0 = 1\n" + indents +
      "[ToolbarNew]\nItemCount = 3\nIcon_1 = Menu:New\nAction_1 = Menu:New\nIcon_2 = Separator\n"
      "Action_2 = \nIcon_3 = External:" + icon + "\nAction_3 = Tool:Quorbelix Lumenscopia\n");
}

TEST(UpdatePureBasicPrefs, InstallTwiceThenUninstall) {
  InstallerWorld world;
  const Str file = world.prefs + u"PureBasic.prefs";
  ASSERT_TRUE(UpdatePureBasicPrefs(world.platform, file, world.pb, false));
  const std::string installed = InstalledFile(world.Text(world.pb) + "Quorbelix Lumenscopia.ico");
  EXPECT_EQ(world.Read("prefs/PureBasic.prefs"), installed);

  // The second installation comes out the same, so the file is not written.
  world.platform.failReplace = [](StrView) { return true; };
  // failReplace makes every write fail, so a passing call proves that the file was not written.
  ASSERT_TRUE(UpdatePureBasicPrefs(world.platform, file, world.pb, false));
  EXPECT_EQ(world.Read("prefs/PureBasic.prefs"), installed);
  world.platform.failReplace = nullptr;

  ASSERT_TRUE(UpdatePureBasicPrefs(world.platform, file, world.pb, true));
  // The header comments and the Global and Shortcuts groups keep their bytes; only the edited
  // groups come out in the form shown above.
  EXPECT_EQ(world.Read("prefs/PureBasic.prefs"),
            Written(std::string("; PureBasic IDE Preference File\n; \n; \n[Global]\nVersion = 6.10\n"
                                "[Shortcuts]\nNew = 131150\n") + kUsersGroupsAfterUninstall));
  EXPECT_TRUE(world.platform.boxes.empty());
}

TEST(UpdatePureBasicPrefs, GroupEdits) {
  struct Case {
    const char* name;
    const char* file;
    bool uninstall;
    const char* group;
    const char* keys;  // the group's keys afterwards, beginning
  };
  // In the last case the entries are A and B from the two groups, plus 21 words, which gives Count
  // 23. The second group's own keys W1 and Z keep their places, with W1 now holding A.
  const Case cases[] = {
      {"a user's keyword in any letter case goes, no count is made", "[CustomKeywords]\nW5=Foo\nw9=cLaSs\n",
       true, "CustomKeywords", "W1 = Foo\n"},
      {"a new toolbar group holds just the button", "[Global]\nVersion=1\n", false, "ToolbarNew",
       "Icon_1 = External:C:\\PB\\Quorbelix Lumenscopia.ico\nAction_1 = Tool:Quorbelix Lumenscopia\n"},
      {"our button goes, found by its action in any letter case",
       "[ToolbarNew]\nItemCount=3\nIcon_1=Menu:New\nAction_1=Menu:New\nIcon_2=External:X\n"
       "Action_2=tool:quorbelix lumenscopia\nIcon_3=Separator\nAction_3=\n",
       true, "ToolbarNew", "ItemCount = 2\nIcon_1 = Menu:New\nAction_1 = Menu:New\nIcon_2 = Separator\nAction_2 = \n"},
      {"folding words of ours in any case go, the user's stay", "[Folding]\nstart_9=CLASS\nEnd_1=EndIf\nEndWords=5\n",
       true, "Folding", "EndWords = 1\nEnd_1 = EndIf\n"},
      {"before and after keys above any keyword are numbered -1",
       "[Indentation]\nBefore_5=1\nKeyword_3=Class\nBefore_3=0\nAfter_3=1\nKeyword_4=Foo\n", true,
       "Indentation", "Before_-1 = 1\nKeyword_0 = Foo\n"},
      {"a user's keyword right behind one of ours stays",
       "[Indentation]\nNbKeywords=2\nKeyword_0=Method\nKeyword_1=Loop\nBefore_1=0\nAfter_1=1\n", true,
       "Indentation", "NbKeywords = 1\nKeyword_0 = Loop\nBefore_0 = 0\nAfter_0 = 1\n"},
      {"two groups of one name: both collected, written into the second",
       "[CustomKeywords]\nCount=1\nW1=A\n[Other]\nx=1\n[customkeywords]\nW1=B\nZ=z\n", false,
       "customkeywords", "W1 = A\nZ = z\nCount = 23\nW2 = B\nW3 = Singleton\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallerWorld world;
    world.Write("prefs/PureBasic.prefs", c.file);
    // The folder "C:\PB\" is what gives the icon path expected in the toolbar case.
    ASSERT_TRUE(UpdatePureBasicPrefs(world.platform, world.prefs + u"PureBasic.prefs", u"C:\\PB\\", c.uninstall));
    const std::string keys = GroupKeys(world.Read("prefs/PureBasic.prefs"), c.group);
    // Only the beginning of each group is compared, so the toolset entries that follow need not be
    // listed.
    EXPECT_EQ(keys.substr(0, std::string(c.keys).size()), c.keys) << keys;
  }
}

// No group has an entry of ours, so every edit leaves its group in place. The serialized text then
// equals the original and nothing is written, which keeps the missing mark, the blank line and the
// LF ends.
TEST(UpdatePureBasicPrefs, UninstallingWithNothingOfOursLeavesTheFileAlone) {
  InstallerWorld world;
  const std::string file = "; no mark\n[CustomKeywords]\nCount=1\nW1=Mine\n\n[Folding]\nStart_1=Procedure\n";
  world.Write("prefs/PureBasic.prefs", file);
  ASSERT_TRUE(UpdatePureBasicPrefs(world.platform, world.prefs + u"PureBasic.prefs", world.pb, true));
  EXPECT_EQ(world.Read("prefs/PureBasic.prefs"), file);
}

TEST(UpdatePureBasicPrefs, ReportsAFileItCannotOpenOrWrite) {
  InstallerWorld world;
  const Str missing = world.prefs + u"Missing.prefs";
  // A missing file is reported and not created.
  EXPECT_FALSE(UpdatePureBasicPrefs(world.platform, missing, world.pb, false));
  EXPECT_FALSE(world.Exists("prefs/Missing.prefs"));
  // A folder of that name fails to open in the same way.
  ASSERT_TRUE(world.platform.CreateFolder(missing));  // a folder of that name cannot be opened either
  EXPECT_FALSE(UpdatePureBasicPrefs(world.platform, missing, world.pb, false));

  const Str file = world.prefs + u"PureBasic.prefs";
  world.platform.failReplace = [](StrView) { return true; };
  // Installing changes the fixture's file, so a write is attempted and fails.
  EXPECT_FALSE(UpdatePureBasicPrefs(world.platform, file, world.pb, false));
  EXPECT_EQ(world.Boxes(), "Error! Couldn't open file: \"" + ToUtf8(missing) + "\"\n" +
                               "Error! Couldn't open file: \"" + ToUtf8(missing) +
                               "\"\nError! Couldn't write file: \"" + ToUtf8(file) + "\"\n");
  // The file on disk still holds the fixture's IdePrefsFile() bytes.
  EXPECT_EQ(world.Read("prefs/PureBasic.prefs"), IdePrefsFile());
}

}  // namespace
}  // namespace qblx
