/*
 * Checks the jaPBe steps in an InstallerWorld fixture. The syntax files go through an install, a
 * repeated install and an uninstall in ANSI, UTF-8 and UTF-16. Other tests cover the error boxes
 * for files that cannot be read or saved, and the programs and debugger through install and
 * uninstall. Expected texts are written with LF and turned into each file's exact bytes by Crlf
 * and Utf16. Message boxes are compared as the joined text of world.Boxes().
 */
#include "installer/japbe_integration.h"

#include <gtest/gtest.h>

#include "support/installer_fixture.h"

namespace qblx {
namespace {

// Turns each LF into CR LF, the line end the written files are compared with: "a\nb\n" becomes
// "a\r\nb\r\n".
std::string Crlf(const std::string& lines) {
  std::string out;
  for (char c : lines) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// Writes the FF FE mark, then each byte as the low byte of a 16-bit unit with a zero high byte, so
// "ab" becomes FF FE 61 00 62 00. This is the UTF-16 form only of text whose units are below 256.
std::string Utf16(const std::string& ascii) {
  std::string out = "\xFF\xFE";
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

// 24 lines: the user's Enumeration, MyWord and été among the 21 toolset keywords, sorted by code
// unit so that "_" and then "été" come last.
constexpr char kKeywordsInstalled[] =
    "24\nAbstract\nBeginPrivate\nBeginProtect\nBeginPublic\nClass\nEndClass\nEndMethod\nEndPrivate\n"
    "EndProtect\nEndPublic\nEnumeration\nFreeObject\nMethod\nMethodReturn\nMyWord\nNewObject\nParent\n"
    "Private\nProtect\nPublic\nSingleton\nThis\n_\n\xE9t\xE9\n";
// The user's "class|9|9" line is gone, MyBlock stays, and the ten toolset folding lines are sorted
// in with it, for a count of 11.
constexpr char kFoldingInstalled[] =
    "11\nBeginPrivate|1|0|0||0\nBeginProtect|1|0|0||0\nBeginPublic|1|0|0||0\nClass|1|0|0||0\n"
    "EndClass|-1|0|0||0\nEndMethod|-1|0|0||0\nEndPrivate|-1|0|0||0\nEndProtect|-1|0|0||0\n"
    "EndPublic|-1|0|0||0\nMethod|1|0|0||0\nMyBlock|1|0|0||0\n";
// Uncounted, so the user's leading "5" stays as an entry in its place. "method 2 2 x" is removed,
// and the ten toolset lines follow unsorted, in table order.
constexpr char kIndentationInstalled[] =
    "5\nMyBlock 1 0 EndMyBlock\nClass 1 0 EndClass\nEndClass 0 1 \nBeginPrivate 1 0 EndPrivate\n"
    "EndPrivate 0 1 \nBeginProtect 1 0 EndProtect\nEndProtect 0 1 \nBeginPublic 1 0 EndPublic\n"
    "EndPublic 0 1 \nMethod 1 0 EndMethod\nEndMethod 0 1 \n";

// A wrong count, a user's "class" in lower case and a folding line whose
// first field is ours are replaced; the indentation file's first line is an
// entry like the others; the user's lines survive in each encoding.
TEST(UpdateJapbeSyntaxFiles, InstallTwiceThenUninstall) {
  // Each encoding gets a fresh world, so nothing from one run carries over into the next.
  for (const char* encoding : {"ansi", "utf-8", "utf-16"}) {
    SCOPED_TRACE(encoding);
    // ANSI gets no mark, UTF-8 gets EF BB BF, and UTF-16 gets the FF FE that Utf16 writes.
    const auto encode = [&](const std::string& lines) {
      const std::string text = Crlf(lines);
      if (std::string(encoding) == "utf-16") return Utf16(text);
      return std::string(encoding) == "utf-8" ? "\xEF\xBB\xBF" + text : text;
    };
    // The one non-ASCII word: "été" in Latin-1 for the ANSI file; the UTF
    // files hold the same characters in their own form.
    std::string users = "9\nMyWord\nclass\n\xE9t\xE9\nEnumeration\n";
    // In UTF-8, é is C3 A9, so the same word takes five bytes instead of three.
    if (std::string(encoding) == "utf-8") users = "9\nMyWord\nclass\n\xC3\xA9t\xC3\xA9\nEnumeration\n";
    InstallerWorld world;
    world.AddJapbe();
    // The UTF-16 file leaves out the non-ASCII word, so its expected count is 23 instead of 24.
    const std::string utf16Users = "9\nMyWord\nclass\nEnumeration\n";
    world.Write("japbe/Syntax/jaPBe_Keywords.pref", encode(std::string(encoding) == "utf-16" ? utf16Users : users));
    world.Write("japbe/Syntax/jaPBe_FoldingKeywords.pref", encode("7\nclass|9|9\nMyBlock|1|0|0||0\n"));
    world.Write("japbe/Syntax/jaPBe_Indentation.pref", encode("5\nMyBlock 1 0 EndMyBlock\nmethod 2 2 x\n"));

    ASSERT_TRUE(UpdateJapbeSyntaxFiles(world.platform, world.japbe, false));
    // The second install must leave the bytes exactly as the first one wrote them.
    ASSERT_TRUE(UpdateJapbeSyntaxFiles(world.platform, world.japbe, false));
    std::string keywords = kKeywordsInstalled;
    // Swaps the three Latin-1 bytes for the five UTF-8 bytes.
    if (std::string(encoding) == "utf-8") keywords.replace(keywords.find("\xE9t\xE9"), 3, "\xC3\xA9t\xC3\xA9");
    // substr(2, ...) skips the two digits of "24" and stops before "été", which is the last line,
    // so the expected text is "23" followed by the other 23 lines.
    if (std::string(encoding) == "utf-16") keywords = "23" + keywords.substr(2, keywords.find("\xE9t\xE9") - 2);
    EXPECT_EQ(world.Read("japbe/Syntax/jaPBe_Keywords.pref"), encode(keywords));
    EXPECT_EQ(world.Read("japbe/Syntax/jaPBe_FoldingKeywords.pref"), encode(kFoldingInstalled));
    EXPECT_EQ(world.Read("japbe/Syntax/jaPBe_Indentation.pref"), encode(kIndentationInstalled));

    ASSERT_TRUE(UpdateJapbeSyntaxFiles(world.platform, world.japbe, true));
    // What stays is the user's lines, sorted, under a fresh count. "class" does not come back,
    // because it was taken out as one of ours.
    const std::string left = std::string(encoding) == "utf-16" ? "2\nEnumeration\nMyWord\n"
                             : std::string(encoding) == "utf-8" ? "3\nEnumeration\nMyWord\n\xC3\xA9t\xC3\xA9\n"
                                                                : "3\nEnumeration\nMyWord\n\xE9t\xE9\n";
    EXPECT_EQ(world.Read("japbe/Syntax/jaPBe_Keywords.pref"), encode(left));
    EXPECT_EQ(world.Read("japbe/Syntax/jaPBe_FoldingKeywords.pref"), encode("1\nMyBlock|1|0|0||0\n"));
    // The "5" survives the uninstall as well, as an ordinary entry.
    EXPECT_EQ(world.Read("japbe/Syntax/jaPBe_Indentation.pref"), encode("5\nMyBlock 1 0 EndMyBlock\n"));
    // No step of this flow shows a box.
    EXPECT_TRUE(world.platform.boxes.empty());
  }
}

TEST(UpdateJapbeSyntaxFiles, UninstallingWithNothingOfOursLeavesTheFilesAlone) {
  InstallerWorld world;
  world.AddJapbe();
  world.Write("japbe/Syntax/jaPBe_Keywords.pref", "7\nZeta\nalpha");  // wrong count, unsorted, no final break
  ASSERT_TRUE(UpdateJapbeSyntaxFiles(world.platform, world.japbe, true));
  // Nothing was removed, so nothing is rewritten: the wrong count, the order and the missing final
  // line end all survive.
  EXPECT_EQ(world.Read("japbe/Syntax/jaPBe_Keywords.pref"), "7\nZeta\nalpha");
}

TEST(UpdateJapbeSyntaxFiles, ReportsAFileItCannotOpenOrSave) {
  InstallerWorld world;
  world.AddJapbe();
  world.Remove("japbe/Syntax/jaPBe_FoldingKeywords.pref");
  // A folder under the file's name makes reading it fail.
  ASSERT_TRUE(world.platform.CreateFolder(world.japbe + u"Syntax\\jaPBe_FoldingKeywords.pref"));
  EXPECT_FALSE(UpdateJapbeSyntaxFiles(world.platform, world.japbe, false));
  // The keywords file was already rewritten.
  EXPECT_TRUE(world.Read("japbe/Syntax/jaPBe_Keywords.pref").starts_with("23\r\n"));
  // The run stops at the folding file, so the indentation file is never reached and exactly one
  // box appears.
  EXPECT_EQ(world.Boxes(), "Error! Couldn't open file: \"" + world.Text(world.japbe) +
                               "Syntax\\jaPBe_FoldingKeywords.pref\"\n");

  InstallerWorld locked;
  locked.AddJapbe();
  // Reading works, but saving the keywords file fails.
  locked.platform.failReplace = [](StrView path) { return path.ends_with(u"jaPBe_Keywords.pref"); };
  EXPECT_FALSE(UpdateJapbeSyntaxFiles(locked.platform, locked.japbe, false));
  EXPECT_EQ(locked.Boxes(), "Error! Couldn't save file: \"" + locked.Text(locked.japbe) +
                                "Syntax\\jaPBe_Keywords.pref\"\n");
  // The failed save leaves the fixture's own keywords file, "2, Enumeration, MyWord". That is why
  // the first half expected 23: 2 plus 21.
  EXPECT_EQ(locked.Read("japbe/Syntax/jaPBe_Keywords.pref"), "2\r\nEnumeration\r\nMyWord\r\n");
}

TEST(JapbeFiles, InstallAndUninstall) {
  InstallerWorld world;
  world.AddJapbe();
  // The first install shows no box, because _PBDebugger.exe is not there yet.
  ASSERT_TRUE(InstallJapbeFiles(world.platform, world.japbe));
  EXPECT_TRUE(world.platform.boxes.empty());
  EXPECT_EQ(world.Read("japbe/Quorbelix.exe"), "preprocessor");
  EXPECT_EQ(world.Read("japbe/Quorbelix Lumenscopia.exe"), "viewer");
  // The toolset's debugger takes the name PBDebugger.exe, and the IDE's debugger moves to
  // _PBDebugger.exe.
  EXPECT_EQ(world.Read("pb/Compilers/PBDebugger.exe"), InstallerWorld::kOurDebugger);
  EXPECT_EQ(world.Read("pb/Compilers/_PBDebugger.exe"), InstallerWorld::kIdeDebugger);
  // Only the two programs are copied into the jaPBe folder.
  EXPECT_FALSE(world.Exists("japbe/Quorbelix.res"));

  // The second install finds _PBDebugger.exe already present: it warns but still returns true.
  ASSERT_TRUE(InstallJapbeFiles(world.platform, world.japbe));
  EXPECT_EQ(world.Boxes(), "Warning! \"_PBDebugger.exe\" already exsists in \"" + world.Text(world.pb) +
                               "Compilers\\\". This should only happen If you already installed Quorbelix "
                               "For the Purebasic IDE!\n");

  world.platform.boxes.clear();
  // The question comes from the debugger swap-out; with the fixture's default answer the uninstall
  // goes ahead and the IDE's debugger returns.
  ASSERT_TRUE(UninstallJapbeFiles(world.platform, world.japbe));
  EXPECT_EQ(world.Boxes(), "Do you want to uninstall \"PBDebugger.exe\" in \"" + world.Text(world.pb) +
                               "Compilers\\\"? If you have installed Quorbelix for the Purebasic IDE, you "
                               "should press No.\n");
  EXPECT_EQ(world.Read("pb/Compilers/PBDebugger.exe"), InstallerWorld::kIdeDebugger);
  EXPECT_FALSE(world.Exists("japbe/Quorbelix.exe"));
  EXPECT_FALSE(world.Exists("japbe/Quorbelix Lumenscopia.exe"));

  world.platform.boxes.clear();
  world.platform.answers = {BoxAnswer::Cancel};
  // The debugger was already swapped back, so _PBDebugger.exe is missing and the second uninstall
  // fails with an error box.
  EXPECT_FALSE(UninstallJapbeFiles(world.platform, world.japbe));
  EXPECT_EQ(world.Boxes(), "Error! The original file \"_PBDebugger.exe\" doesn't exist in \"" +
                               world.Text(world.pb) +
                               "Compilers\\\". This should't only happen if you already uninstalled "
                               "Quorbelix for the Purebasic IDE!\n");
}

TEST(JapbeFiles, ReportTheFirstProblem) {
  struct Case {
    const char* change;
    std::string message;  // {J} and {I} stand for the folders
  };
  // The cases follow the order of InstallJapbeFiles' checks, and each breaks exactly one of them
  // in a fresh world.
  const Case cases[] = {
      {"no settings", "Error! Couldn't find \"{J}jaPBe.pref\". This file does not exist until the first start of the IDE."},
      {"no syntax file", "Error! Couldn't find the preference file in \"{J}Syntax\\\". Please enable the \"Custom keywords\" in jaPBe."},
      {"no viewer", "Error! Couldn't find \"Quorbelix Lumenscopia.exe\" in \"{I}\"."},
      {"no path", "Error! Couldn't read the Purebasic path from \"{J}jaPBe.pref\". This file does not exist until the first start of the IDE."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    InstallerWorld world;
    world.AddJapbe();
    const std::string change = c.change;
    if (change == "no settings") world.Remove("japbe/jaPBe.pref");
    if (change == "no syntax file") world.Remove("japbe/Syntax/jaPBe_Indentation.pref");
    if (change == "no viewer") world.Remove("setup/Quorbelix Lumenscopia.exe");
    // A General group without a PureBasicPath key gives an empty path.
    if (change == "no path") world.Write("japbe/jaPBe.pref", "[General]\r\nOther=1\r\n");
    EXPECT_FALSE(InstallJapbeFiles(world.platform, world.japbe));
    std::string expected = c.message;
    // Each mark is replaced once, at its first place; 3 is the length of both "{J}" and "{I}".
    for (auto [mark, folder] : {std::pair{"{J}", world.japbe}, {"{I}", world.installer}}) {
      const size_t at = expected.find(mark);
      if (at != std::string::npos) expected.replace(at, 3, world.Text(folder));
    }
    EXPECT_EQ(world.Boxes(), expected + "\n");
    // The debugger is still the IDE's, so no case got past the checks to a change.
    EXPECT_EQ(world.Read("pb/Compilers/PBDebugger.exe"), InstallerWorld::kIdeDebugger);
  }
  InstallerWorld world;
  world.AddJapbe();
  // A path to a folder that does not exist makes the uninstall fail with the shorter message.
  world.Write("japbe/jaPBe.pref", "[General]\r\nPureBasicPath=" + world.Text(world.pb) + "missing\\\r\n");
  EXPECT_FALSE(UninstallJapbeFiles(world.platform, world.japbe));
  EXPECT_EQ(world.Boxes(), "Error! Couldn't read the Purebasic path from \"" + world.Text(world.japbe) +
                               "jaPBe.pref\".\n");
}

}  // namespace
}  // namespace qblx
