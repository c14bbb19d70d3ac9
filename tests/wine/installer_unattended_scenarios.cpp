// The installer's unattended mode run as a deployment script would: install,
// install again and uninstall into the PureBasic IDE and into jaPBe, each
// checked file by file, and the replacement debugger at work in between.
#include <gtest/gtest.h>

#include <algorithm>

#include "ide_driver.h"
#include "installer/resources.h"
#include "installer_folders.h"
#include "platform/platform.h"

namespace qblx::wine {
namespace {

// One run of the installer with its output.
struct InstallerRun {
  // Empty when the installer could not be started or still ran after RunInstaller's minute.
  std::optional<DWORD> exitCode;
  std::string out, err;
};

// Starts the installer from the package folder with standard output and error going to files
// there. It waits up to 60 seconds, then reads both files. If the start fails, the result stays
// empty, so the exit-code checks fail rather than the run hanging.
InstallerRun RunInstaller(const InstallerFolders& f, const std::vector<std::wstring>& arguments) {
  const std::wstring outFile = f.package + L"out.txt", errFile = f.package + L"err.txt";
  ProgramRun run;
  run.CaptureOutput(outFile, errFile);
  InstallerRun result;
  if (!run.Start(f.package + L"Quorbelix Installer.exe", arguments)) return result;
  result.exitCode = run.WaitForExit(60000);
  result.out = ReadFileBytes(outFile);
  result.err = ReadFileBytes(errFile);
  return result;
}

// Keeps only the low byte of each wide character.
std::string Narrow(const std::wstring& s) {
  std::string out;
  for (wchar_t c : s) out += char(c);  // the scenarios' paths are ASCII
  return out;
}

// The jaPBe scenario expects only the first five names; the IDE gets all six.
constexpr const char* kToolNames[] = {
    "Quorbelix Debug Start", "Quorbelix Debug Stop",  "Quorbelix Compile Start",
    "Quorbelix Compile Stop", "Quorbelix Lumenscopia", "Quorbelix Lumenscopia AutoCompleteOnBackslash"};

// What an installation into the PureBasic IDE leaves, whether run once or twice.
void ExpectPureBasicInstalled(const InstallerFolders& f) {
  // The replacement from the package now sits where the IDE's debugger was.
  const std::string package = ReadFileBytes(f.package + L"PBDebugger.exe");
  EXPECT_EQ(ReadFileBytes(f.pb + L"Compilers\\PBDebugger.exe"), package);
  EXPECT_EQ(ReadFileBytes(f.pb + L"Compilers\\_PBDebugger.exe"), ReadFileBytes(WindowsPath(Env(L"QBLX_STAND_IN"))));
  EXPECT_EQ(ReadFileBytes(f.pb + L"Quorbelix.exe"), ReadFileBytes(f.package + L"Quorbelix.exe"));
  EXPECT_EQ(ReadFileBytes(f.pb + L"Quorbelix Lumenscopia.exe"), ReadFileBytes(f.package + L"Quorbelix Lumenscopia.exe"));
  EXPECT_EQ(ReadFileBytes(f.pb + L"Residents\\Quorbelix.res"), "resident stand-in");
  // The icon's bytes must equal ViewerIcon(), since the package folder holds no icon file.
  EXPECT_EQ(ReadFileBytes(f.pb + L"Quorbelix Lumenscopia.ico"), ViewerIcon());

  const std::string tools = ReadFileBytes(f.prefs + L"Tools.prefs");
  // The file must still begin with the UTF-8 byte order mark.
  EXPECT_EQ(tools.rfind("\xEF\xBB\xBF", 0), 0u);
  EXPECT_NE(tools.find(kUserTool), std::string::npos) << tools;
  // That is the user's one tool plus the six of kToolNames. Exactly one count line is allowed, so
  // a second group header or count line fails the check.
  EXPECT_EQ(CountLines(tools, "ToolCount = 7"), 1u) << tools;
  for (const char* name : kToolNames) EXPECT_EQ(CountLines(tools, std::string("MenuItemName = ") + name), 1u) << name;
  // Numbering continues from the user's [Tool_0], so the sixth added tool is [Tool_6].
  EXPECT_EQ(CountLines(tools, "[Tool_6]"), 1u);

  const std::string prefs = ReadFileBytes(f.prefs + L"PureBasic.prefs");
  // The groups before the four edited ones keep their lines (the writer
  // drops blank lines).
  std::vector<std::string> before = TextLines(std::string(kPureBasicPrefs + 3, std::string_view(kPureBasicPrefs).find("[Folding]") - 3));
  // Compares the fixture text after its three-byte mark, up to "[Folding]": its header comment and
  // the [Global] and [Editor] groups. Blank lines are dropped on both sides. The written lines are
  // cut to the fixture's count, so only that prefix is compared; a file with fewer lines keeps its
  // length and fails.
  std::erase(before, std::string());
  std::vector<std::string> now = TextLines(prefs.substr(3));
  std::erase(now, std::string());
  now.resize(std::min(now.size(), before.size()));
  EXPECT_EQ(now, before);
  const struct {
    std::string line;
    size_t count;
  } lines[] = {
      {"W1 = MyMacro", 1}, {"Count = 22", 1}, {"Keyword_0 = If", 1}, {"NbKeywords = 12", 1},
      {"Start_1 = Procedure", 1}, {"StartWords = 7", 1}, {"EndWords = 7", 1}, {"ItemCount = 3", 1},
      {"Icon_3 = External:" + Narrow(f.pb) + "Quorbelix Lumenscopia.ico", 1},
      {"Action_3 = Tool:Quorbelix Lumenscopia", 1},
  };
  // Each count grows by what installation adds. Custom words go from 1 to 22, indentation keywords
  // from 2 to 12, folding starts and ends from 2 to 7, and toolbar items from 2 to 3. Each
  // original entry must stay exactly once.
  for (const auto& l : lines) EXPECT_EQ(CountLines(prefs, l.line), l.count) << l.line << "\n" << prefs;
  // Class: a keyword, a folding start and an indentation keyword, once each.
  const std::vector<std::string> all = TextLines(prefs);
  // The space before "Class" keeps lines ending in "EndClass" out of the count.
  EXPECT_EQ(std::count_if(all.begin(), all.end(),
                          [](const std::string& l) { return l.size() > 8 && l.substr(l.size() - 8) == " = Class"; }),
            3);
}

// Install, install again with an upper-case switch and an explicit IDE choice, then uninstall, all
// on one layout. The second run must leave both preference files byte for byte as the first run
// left them.
TEST(InstallerUnattended, InstallTwiceThenUninstallThePureBasicIde) {
  const InstallerFolders f;
  const std::wstring prefsArg = L"/prefs:" + f.prefs;

  InstallerRun first = RunInstaller(f, {L"/install", prefsArg});
  EXPECT_EQ(first.exitCode, 0u) << first.err;
  EXPECT_EQ(first.out, "Quorbelix Installer: Install Complete!\n");
  EXPECT_EQ(first.err, "");
  ExpectPureBasicInstalled(f);
  // These are snapshots from the first run, compared after the second.
  const std::string tools = ReadFileBytes(f.prefs + L"Tools.prefs");
  const std::string prefs = ReadFileBytes(f.prefs + L"PureBasic.prefs");

  // The second run finds the debugger swapped, goes on, and writes the same.
  InstallerRun second = RunInstaller(f, {L"/INSTALL", L"/ide:purebasic", prefsArg});
  EXPECT_EQ(second.exitCode, 0u) << second.err;
  EXPECT_EQ(second.out, "Quorbelix Installer: Install Complete!\n");
  // The warning goes to standard error while the exit code stays 0. Narrow(f.pb) ends in a
  // backslash, so the folder in the message is pb followed by Compilers and a backslash.
  EXPECT_EQ(second.err, "Quorbelix Installer: Warning! \"_PBDebugger.exe\" already exsists in \"" + Narrow(f.pb) +
                            "Compilers\\\". This should only happen If you already installed Quorbelix For the "
                            "jaPBe IDE!\n");
  ExpectPureBasicInstalled(f);
  // Installing again must add nothing and reorder nothing.
  EXPECT_EQ(ReadFileBytes(f.prefs + L"Tools.prefs"), tools);
  EXPECT_EQ(ReadFileBytes(f.prefs + L"PureBasic.prefs"), prefs);

  // Like the first install, this run has no /ide and acts on the IDE's files.
  InstallerRun removal = RunInstaller(f, {L"/uninstall", prefsArg});
  EXPECT_EQ(removal.exitCode, 0u) << removal.err;
  EXPECT_EQ(removal.out, "Quorbelix Installer: Uninstall Complete!\n");
  // The question about the replacement debugger shows up in standard error, and the swap is still
  // reversed.
  EXPECT_NE(removal.err.find("Do you want to uninstall \"PBDebugger.exe\""), std::string::npos) << removal.err;
  EXPECT_EQ(ReadFileBytes(f.pb + L"Compilers\\PBDebugger.exe"), ReadFileBytes(WindowsPath(Env(L"QBLX_STAND_IN"))));
  for (const wchar_t* gone : {L"Compilers\\_PBDebugger.exe", L"Quorbelix.exe", L"Quorbelix Lumenscopia.exe",
                              L"Quorbelix Lumenscopia.ico", L"Residents\\Quorbelix.res"})
    EXPECT_FALSE(FileExists(f.pb + gone)) << Narrow(gone);
  // The user's own tool and settings as they were.
  EXPECT_EQ(ReadFileBytes(f.prefs + L"Tools.prefs"), kToolsPrefs);
  // No trace of the installer's entries may remain, and each original count and entry must be back
  // once.
  const std::string after = ReadFileBytes(f.prefs + L"PureBasic.prefs");
  EXPECT_EQ(after.find("Quorbelix"), std::string::npos) << after;
  for (const char* line : {"W1 = MyMacro", "Count = 1", "NbKeywords = 2", "StartWords = 2", "EndWords = 2",
                           "ItemCount = 2", "Icon_2 = Separator", "Keyword_1 = EndIf"})
    EXPECT_EQ(CountLines(after, line), 1u) << line << "\n" << after;
}

// Checks the replacement in pb: it runs the IDE's own debugger, takes it along when killed, and
// refuses to run alone.
TEST(InstallerUnattended, ReplacementDebuggerStartsTheIdesOwn) {
  const InstallerFolders f;
  ASSERT_EQ(RunInstaller(f, {L"/install", L"/prefs:" + f.prefs}).exitCode, 0u);

  // The IDE's debugger runs as "_PBDebugger.exe" with the arguments as written.
  const std::wstring log = f.package + L"debugger-line.txt";
  ProgramRun debugger;
  // The double space and trailing backslash test that the replacement passes the line on character
  // for character after the quoted path of _PBDebugger.exe.
  ASSERT_TRUE(debugger.StartWithLine(f.pb + L"Compilers\\PBDebugger.exe", L"1500  7 \"two words\" tail\\",
                                     {{L"QBLX_STAND_IN_LOG", log}}));
  auto platform = CreateSystemPlatform();
  bool seen = false;
  // Polls every 20 ms for up to 10 seconds until a process of that name appears.
  for (const ULONGLONG deadline = ::GetTickCount64() + 10000; !seen && ::GetTickCount64() < deadline; ::Sleep(20))
    seen = platform->FindProcessId(u"_PBDebugger.exe", false) != 0;
  EXPECT_TRUE(seen);
  // The replacement must end with exit code 7.
  EXPECT_EQ(debugger.WaitForExit(30000), 7u);
  const std::string line = ReadFileBytes(log);
  // The log's bytes are read as wide characters of two bytes each, so the byte count is halved.
  // The first argument is the full quoted path of the renamed debugger.
  EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(line.data()), line.size() / 2),
            L"\"" + f.pb + L"Compilers\\_PBDebugger.exe\" 1500  7 \"two words\" tail\\");

  // Ended by force, it takes the IDE's debugger with it.
  ProgramRun ended;
  ASSERT_TRUE(ended.StartWithLine(f.pb + L"Compilers\\PBDebugger.exe", L"60000"));
  seen = false;
  for (const ULONGLONG deadline = ::GetTickCount64() + 10000; !seen && ::GetTickCount64() < deadline; ::Sleep(20))
    seen = platform->FindProcessId(u"_PBDebugger.exe", false) != 0;
  ASSERT_TRUE(seen);
  // Only the replacement is ended, by its process id, with exit code 9. Its child is never killed
  // directly.
  HANDLE replacement = ::OpenProcess(PROCESS_TERMINATE, FALSE, ended.processId());
  ASSERT_NE(replacement, nullptr);
  ::TerminateProcess(replacement, 9);
  ::CloseHandle(replacement);
  EXPECT_EQ(ended.WaitForExit(10000), 9u);
  // Polls until no process of that name is left.
  bool gone = false;
  for (const ULONGLONG deadline = ::GetTickCount64() + 10000; !gone && ::GetTickCount64() < deadline; ::Sleep(20))
    gone = platform->FindProcessId(u"_PBDebugger.exe", false) == 0;
  EXPECT_TRUE(gone) << "the IDE's debugger outlived the replacement";

  // Without the IDE's debugger beside it: a message and exit code 1.
  ProgramRun orphan;
  // It is started from the package folder, where no _PBDebugger.exe lies beside it.
  ASSERT_TRUE(orphan.Start(f.package + L"PBDebugger.exe", {L"x"}));
  const ProgramRun::Outcome outcome = orphan.RunToEnd(30000);
  // RunToEnd answers each box with OK, and exactly one box must appear before the exit.
  ASSERT_EQ(outcome.boxes.size(), 1u);
  EXPECT_EQ(outcome.boxes[0].title, L"Quorbelix - Debugger");
  EXPECT_EQ(outcome.boxes[0].icon, BoxIcon::Error);
  EXPECT_NE(outcome.boxes[0].text.find(L"\"_PBDebugger.exe\" is missing"), std::wstring::npos);
  EXPECT_EQ(outcome.exitCode, 1u);

  // Uninstalling with /keep-debugger leaves the swap; without, it reverses it.
  InstallerRun kept = RunInstaller(f, {L"/uninstall", L"/keep-debugger", L"/prefs:" + f.prefs});
  EXPECT_EQ(kept.exitCode, 0u) << kept.err;
  // /keep-debugger must leave the replacement in place and the original under its underscored
  // name.
  EXPECT_EQ(ReadFileBytes(f.pb + L"Compilers\\PBDebugger.exe"), ReadFileBytes(f.package + L"PBDebugger.exe"));
  EXPECT_TRUE(FileExists(f.pb + L"Compilers\\_PBDebugger.exe"));
  // A later plain uninstall still reverses the swap.
  InstallerRun removal = RunInstaller(f, {L"/uninstall", L"/prefs:" + f.prefs});
  EXPECT_EQ(removal.exitCode, 0u) << removal.err;
  EXPECT_EQ(ReadFileBytes(f.pb + L"Compilers\\PBDebugger.exe"), ReadFileBytes(WindowsPath(Env(L"QBLX_STAND_IN"))));
  EXPECT_FALSE(FileExists(f.pb + L"Compilers\\_PBDebugger.exe"));
}

TEST(InstallerUnattended, InstallTwiceThenUninstallJapbe) {
  const InstallerFolders f;
  // The folder is passed without its last character, a backslash.
  const std::wstring folderArg = L"/folder:" + f.japbe.substr(0, f.japbe.size() - 1);  // gets its backslash

  // The fixture's two words plus the 21 the installer adds, 23 in all.
  std::vector<std::string> words = {"AnotherWord", "MyKeyword", "Singleton", "Class", "EndClass", "Abstract",
                                    "Private", "BeginPrivate", "EndPrivate", "Protect", "BeginProtect",
                                    "EndProtect", "Public", "BeginPublic", "EndPublic", "Method", "Parent",
                                    "MethodReturn", "EndMethod", "This", "NewObject", "FreeObject", "_"};
  // std::sort orders by byte value. "_" comes after every upper-case letter, and all the other
  // words start with one, so "_" sorts last. The installer must write the words in this order.
  std::sort(words.begin(), words.end());
  // A count line comes first, as in kJapbeKeywords, then each word ends with CR LF.
  std::string keywords = "23\r\n";
  for (const std::string& w : words) keywords += w + "\r\n";

  // Two rounds check that a second installation rewrites the same files instead of adding entries
  // twice.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first installation" : "second installation");
    InstallerRun run = RunInstaller(f, {L"/install", L"/ide:japbe", folderArg});
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(run.out, "Quorbelix Installer: Install Complete!\n");
    EXPECT_EQ(ReadFileBytes(f.japbe + L"Quorbelix.exe"), ReadFileBytes(f.package + L"Quorbelix.exe"));
    EXPECT_TRUE(FileExists(f.japbe + L"Quorbelix Lumenscopia.exe"));
    // The japbe folder gets no toolbar icon.
    EXPECT_FALSE(FileExists(f.japbe + L"Quorbelix Lumenscopia.ico"));
    // The debugger swap happens in pb, the installation that jaPBe.pref points to.
    EXPECT_EQ(ReadFileBytes(f.pb + L"Compilers\\PBDebugger.exe"), ReadFileBytes(f.package + L"PBDebugger.exe"));
    EXPECT_EQ(ReadFileBytes(f.japbe + L"Syntax\\jaPBe_Keywords.pref"), keywords);
    const std::string folding = ReadFileBytes(f.japbe + L"Syntax\\jaPBe_FoldingKeywords.pref");
    // The fixture's one entry plus ten added. The fixture's MyBlock entry must survive once.
    EXPECT_EQ(TextLines(folding).front(), "11");
    EXPECT_EQ(CountLines(folding, "Class|1|0|0||0"), 1u);
    EXPECT_EQ(CountLines(folding, "EndMethod|-1|0|0||0"), 1u);
    EXPECT_EQ(CountLines(folding, "MyBlock|1|0|0||0"), 1u);
    const std::string indentation = ReadFileBytes(f.japbe + L"Syntax\\jaPBe_Indentation.pref");
    // The indentation file has no count line. The fixture's line stays first and ten lines follow,
    // 11 in all.
    EXPECT_EQ(indentation.rfind(kJapbeIndentation, 0), 0u);
    EXPECT_EQ(TextLines(indentation).size(), 11u);
    EXPECT_EQ(CountLines(indentation, "EndClass 0 1 "), 1u);
    const std::string tools = ReadFileBytes(f.japbe + L"jaPBe-Tools");
    // Notepad plus the first five of kToolNames; the sixth is not added here.
    EXPECT_EQ(CountLines(tools, "ToolCount = 6"), 1u) << tools;
    EXPECT_EQ(CountLines(tools, "MenuItemName = Notepad"), 1u);
    EXPECT_EQ(CountLines(tools, "[Tool_6]"), 1u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(CountLines(tools, std::string("MenuItemName = ") + kToolNames[i]), 1u);
  }

  InstallerRun removal = RunInstaller(f, {L"/uninstall", L"/ide:japbe", folderArg});
  EXPECT_EQ(removal.exitCode, 0u) << removal.err;
  EXPECT_EQ(removal.out, "Quorbelix Installer: Uninstall Complete!\n");
  // Uninstalling must restore all three syntax files to the fixture text byte for byte.
  EXPECT_EQ(ReadFileBytes(f.japbe + L"Syntax\\jaPBe_Keywords.pref"), kJapbeKeywords);
  EXPECT_EQ(ReadFileBytes(f.japbe + L"Syntax\\jaPBe_FoldingKeywords.pref"), kJapbeFolding);
  EXPECT_EQ(ReadFileBytes(f.japbe + L"Syntax\\jaPBe_Indentation.pref"), kJapbeIndentation);
  const std::string tools = ReadFileBytes(f.japbe + L"jaPBe-Tools");
  EXPECT_EQ(tools.find("Quorbelix"), std::string::npos) << tools;
  EXPECT_EQ(CountLines(tools, "ToolCount = 1"), 1u);
  EXPECT_EQ(CountLines(tools, "MenuItemName = Notepad"), 1u);
  EXPECT_FALSE(FileExists(f.japbe + L"Quorbelix.exe"));
  EXPECT_FALSE(FileExists(f.japbe + L"Quorbelix Lumenscopia.exe"));
  EXPECT_FALSE(FileExists(f.pb + L"Compilers\\_PBDebugger.exe"));
}

// The program asks for administrator rights and the common controls of
// version 6, and carries its icon; under Wine it runs all the same.
TEST(InstallerUnattended, ProgramCarriesManifestAndIcon) {
  const std::wstring program = WindowsPath(Env(L"QBLX_INSTALLER"));
  // Loaded as a data file, so its resources can be read without running its code.
  const HMODULE module = ::LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  // Resource 1 of the manifest type is the one Windows applies to an executable when it starts.
  const HRSRC manifest = ::FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
  ASSERT_NE(manifest, nullptr);
  // The pointer is valid only while the module is loaded, so the bytes are copied into text before
  // FreeLibrary.
  const char* bytes = static_cast<const char*>(::LockResource(::LoadResource(module, manifest)));
  const std::string text(bytes, ::SizeofResource(module, manifest));
  EXPECT_NE(text.find("level=\"requireAdministrator\""), std::string::npos) << text;
  EXPECT_NE(text.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos);
  EXPECT_NE(::FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14)), nullptr);  // RT_GROUP_ICON
  ::FreeLibrary(module);
}

// An unknown switch fails the whole run, even after a valid /install.
TEST(InstallerUnattended, UnknownArgumentEndsWithCodeTwo) {
  const InstallerFolders f;
  InstallerRun run = RunInstaller(f, {L"/install", L"/fast"});
  EXPECT_EQ(run.exitCode, 2u);
  EXPECT_EQ(run.out, "");
  // Nothing reaches standard output, and standard error must begin with the message followed by
  // the usage text.
  EXPECT_EQ(run.err.rfind("Quorbelix Installer: unknown argument: /fast\nUsage:", 0), 0u) << run.err;
}

}  // namespace
}  // namespace qblx::wine
