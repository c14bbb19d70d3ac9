// The system's own platform: files, paths, text in the ANSI code page and the
// process lookup, on the system the tests run on (Linux, or Windows under Wine).
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/platform.h"
#include "support/failing_write.h"
#include "support/test_util.h"

namespace qblx {
namespace {

// The running test program's own path, found without the platform under test, for the process
// lookup checks.
Str OwnProgramPath() {
#ifdef _WIN32
  wchar_t path[MAX_PATH] = {};
  const DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  // n is the number of characters copied into the buffer.
  return Str(reinterpret_cast<const char16_t*>(path), n);
#else
  return std::filesystem::read_symlink("/proc/self/exe").u16string();
#endif
}

// Checks the rule of replacing through a temporary file: the old contents survive a failure and no
// temporary file remains.
TEST(SystemPlatform, ReplaceFileSwapsContentsAndRefusesFolders) {
  auto platform = CreateSystemPlatform();
  TempFolder folder;
  folder.Write("a.pb", "old");
  ASSERT_TRUE(platform->ReplaceFile(folder.File("a.pb"), "new\r\n"));
  EXPECT_EQ(folder.Read("a.pb"), "new\r\n");
  // Writing empty contents still creates the file.
  ASSERT_TRUE(platform->ReplaceFile(folder.File("fresh.pb"), ""));
  EXPECT_TRUE(folder.Exists("fresh.pb"));

  // A write that fails once its temporary file exists keeps the old bytes.
  {
    FailingWrites failing(folder.path() / "a.pb");
    EXPECT_FALSE(platform->ReplaceFile(folder.File("a.pb"), "longer than the limit\r\n"))
        << "a failed write reported as success";
  }
  EXPECT_EQ(folder.Read("a.pb"), "new\r\n") << "a failed write lost the old bytes";

  // A folder in the way is left alone, and no temporary file stays behind.
  std::filesystem::create_directory(folder.path() / "dir.pb");
  EXPECT_FALSE(platform->ReplaceFile(folder.File("dir.pb"), "x"));
  // The folder is still there and still reports -2.
  EXPECT_EQ(platform->FileSize(folder.File("dir.pb")), -2);
  // A missing parent folder leaves nowhere to create the temporary file, so the replace fails.
  EXPECT_FALSE(platform->ReplaceFile(folder.File("missing/b.pb"), "x"));
  // Only these three names remain after the failures above, so none of them left a temporary file
  // behind.
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"a.pb", "dir.pb", "fresh.pb"}))
      << "a temporary file was left behind";
}

TEST(SystemPlatform, FileSizeReadAndCopy) {
  auto platform = CreateSystemPlatform();
  TempFolder folder;
  // An embedded null and a CR LF pair check that reads and sizes are byte-exact.
  folder.Write("a.pb", std::string("x\0y\r\n", 5));
  EXPECT_EQ(platform->FileSize(folder.File("a.pb")), 5);
  EXPECT_EQ(platform->FileSize(folder.File("none.pb")), -1);
  EXPECT_EQ(platform->FileSize(u""), -1);
  // A "*" is not a pattern for FileSize; no file of that literal name exists.
  EXPECT_EQ(platform->FileSize(Str(folder.File("a.pb")) + u"*"), -1);
  // An empty file name names the folder itself, hence -2.
  EXPECT_EQ(platform->FileSize(folder.File("")), -2);

  // Preset with stale text to show that a successful read replaces it.
  std::string bytes = "stale";
  ASSERT_TRUE(platform->ReadWholeFile(folder.File("a.pb"), bytes));
  EXPECT_EQ(bytes, std::string("x\0y\r\n", 5));
  EXPECT_FALSE(platform->ReadWholeFile(folder.File("none.pb"), bytes));
  EXPECT_FALSE(platform->ReadWholeFile(folder.File(""), bytes));

  folder.Write("b.pb", "older");
  ASSERT_TRUE(platform->CopyFile(folder.File("a.pb"), folder.File("b.pb")));
  EXPECT_EQ(folder.Read("b.pb"), folder.Read("a.pb"));
  ASSERT_TRUE(platform->DeleteFile(folder.File("b.pb")));
  EXPECT_FALSE(folder.Exists("b.pb"));
  // A second delete fails because the file is already gone.
  EXPECT_FALSE(platform->DeleteFile(folder.File("b.pb")));

  // A rename never replaces an existing file.
  folder.Write("c.pb", "c");
  EXPECT_FALSE(platform->RenameFile(folder.File("a.pb"), folder.File("c.pb")));
  EXPECT_EQ(folder.Read("c.pb"), "c");
  ASSERT_TRUE(platform->RenameFile(folder.File("a.pb"), folder.File("d.pb")));
  EXPECT_FALSE(folder.Exists("a.pb"));
  EXPECT_EQ(folder.Read("d.pb"), std::string("x\0y\r\n", 5));

  ASSERT_TRUE(platform->CreateFolder(folder.File("sub")));
  EXPECT_EQ(platform->FileSize(folder.File("sub")), -2);
  // CreateFolder refuses an existing folder and a folder whose parent is missing.
  EXPECT_FALSE(platform->CreateFolder(folder.File("sub")));
  EXPECT_FALSE(platform->CreateFolder(folder.File("none/sub")));
}

TEST(SystemPlatform, PathsAndFolders) {
  auto platform = CreateSystemPlatform();
  TempFolder folder;
  folder.Write("Mixed Case.pb", "");
  const Str separator(1, platform->Separator());

  const auto before = std::filesystem::current_path();
  ASSERT_TRUE(platform->SetCurrentFolder(folder.path().u16string()));
  const Str full = platform->FullPathName(u"Mixed Case.pb");
  // The process cwd is restored right after the one call that needs it, before any check runs.
  std::filesystem::current_path(before);
  // The relative name must come back as the full name in the temporary folder.
  EXPECT_EQ(full, folder.File("Mixed Case.pb"));
  EXPECT_EQ(platform->FullPathName(u""), u"");

  EXPECT_EQ(platform->StoredName(folder.File("Mixed Case.pb")), Str(u"Mixed Case.pb"));
  EXPECT_EQ(platform->StoredName(folder.File("none.pb")), std::nullopt);

  const Str temp = platform->TempFolder();
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(temp.back(), platform->Separator());
  // The temporary folder, trailing separator included, still names a folder.
  EXPECT_EQ(platform->FileSize(temp), -2);
}

TEST(SystemPlatform, AnsiTextRoundTripsEveryByte) {
  auto platform = CreateSystemPlatform();
  std::string bytes;
  // Byte 0 is left out; each of the other 255 bytes must map to a single character and back.
  for (int b = 1; b < 256; ++b) bytes += char(b);
  const Str text = platform->AnsiToText(bytes);
  EXPECT_EQ(text.size(), bytes.size());
  std::string back;
  platform->AppendAnsi(back, text);
  EXPECT_EQ(back, bytes);
}

TEST(SystemPlatform, FindProcessIdFindsThisProgram) {
  auto platform = CreateSystemPlatform();
  const Str path = OwnProgramPath();
  ASSERT_FALSE(path.empty());
#ifdef _WIN32
  const uint32_t self = uint32_t(::GetCurrentProcessId());
#else
  const uint32_t self = uint32_t(::getpid());
#endif
  // Upper-cases the ASCII letters to show that the lookup ignores case.
  Str shouted = FilePart(path);
  for (char16_t& c : shouted)
    if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
  // Compared without letter case and surrounding blanks. Another run of a
  // program of the same name may come first.
  EXPECT_NE(platform->FindProcessId(u"  " + shouted + u" ", false), 0u);
  EXPECT_EQ(platform->FindProcessId(path, true), self);
  // A bare file name never matches when full paths are compared.
  EXPECT_EQ(platform->FindProcessId(FilePart(path), true), 0u);
  EXPECT_EQ(platform->FindProcessId(u"no such program.exe", false), 0u);
}

#ifdef _WIN32
TEST(SystemPlatform, WindowsFilesAndFolders) {
  auto platform = CreateSystemPlatform();
  TempFolder folder;
  folder.Write("Mixed Case.pb", "abc");
  // Another program may hold the file open for writing while it is read.
  const Str path = folder.File("Mixed Case.pb");
  // Held open for writing, with read and write sharing, while the platform reads the file.
  const HANDLE open = ::CreateFileW(reinterpret_cast<const wchar_t*>(path.c_str()), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                    nullptr);
  ASSERT_NE(open, INVALID_HANDLE_VALUE);
  std::string bytes;
  EXPECT_TRUE(platform->ReadWholeFile(path, bytes));
  ::CloseHandle(open);
  EXPECT_EQ(bytes, "abc");

  // The stored letter case; a pattern is not a name.
  EXPECT_EQ(platform->StoredName(folder.File("MIXED case.PB")), Str(u"Mixed Case.pb"));
  // Wildcard characters give nothing rather than a match.
  EXPECT_EQ(platform->StoredName(folder.File("Mixed*.pb")), std::nullopt);
  EXPECT_EQ(platform->StoredName(folder.File("Mixed Case.p?")), std::nullopt);

  // Full paths end at 259 characters.
  const Str longName(300, u'n');
  EXPECT_EQ(platform->FullPathName(u"C:\\" + longName), u"");
  // The ".." is resolved, dropping the "a" folder.
  EXPECT_EQ(platform->FullPathName(u"C:\\a\\..\\b.pb"), u"C:\\b.pb");

  const Str appData = platform->AppDataFolder();
  ASSERT_FALSE(appData.empty());
  EXPECT_EQ(appData.back(), u'\\');
  // The application-data folder must exist as a folder.
  EXPECT_EQ(platform->FileSize(appData), -2);
}
#endif

}  // namespace
}  // namespace qblx
