#include "preprocessor/long_path.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "support/test_util.h"

namespace qblx {
namespace {

// A Windows disk in memory: every folder and file with the name it is stored
// under, found by its path in any letter case, plus short 8.3 aliases.
class WindowsDisk : public FakePlatform {
 public:
  void Add(StrView path, bool folder) {
    for (size_t i = 3; i <= path.size(); ++i) {
      if (i < path.size() && path[i] != u'\\') continue;
      const StrView prefix = path.substr(0, i);
      stored_[Lower(prefix)] = FilePart(prefix);
      if (i < path.size() || folder) folders_.insert(Lower(prefix));
    }
  }
  void Alias(StrView shortPath, StrView longName) { stored_[Lower(shortPath)] = Str(longName); }

  char16_t Separator() const override { return u'\\'; }
  std::optional<Str> StoredName(StrView path) override {
    const auto it = stored_.find(Lower(path));
    if (it == stored_.end()) return std::nullopt;
    return it->second;
  }
  int64_t FileSize(StrView path) override {
    if (folders_.count(Lower(path))) return -2;
    return stored_.count(Lower(path)) ? 10 : -1;
  }

 private:
  std::map<Str, Str> stored_;
  std::set<Str> folders_;
};

TEST(ResolveLongPath, RebuildsWindowsPathsWithStoredNames) {
  WindowsDisk disk;
  disk.Add(u"C:\\Users\\Anna Maria\\AppData\\Local\\Temp\\PB_EditorOutput.pb", false);
  disk.Alias(u"C:\\Users\\ANNAMA~1", u"Anna Maria");
  disk.Add(u"\\\\server\\share\\Projects\\Game.pb", false);

  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      // Short names expanded, letter case taken from the disk, drive kept.
      {"c:\\USERS\\annama~1\\appdata\\local\\TEMP\\pb_editoroutput.pb",
       "c:\\Users\\Anna Maria\\AppData\\Local\\Temp\\PB_EditorOutput.pb"},
      // An existing folder ends in a backslash, written with one or not.
      {"C:\\Users\\annama~1\\AppData\\Local\\Temp", "C:\\Users\\Anna Maria\\AppData\\Local\\Temp\\"},
      {"C:\\users\\anna maria\\", "C:\\Users\\Anna Maria\\"},
      // The walk stops at an empty field.
      {"C:\\users\\\\AppData", "C:\\Users\\"},
      // A network path keeps \\server\share and resolves what follows.
      {"\\\\server\\share\\projects\\game.pb", "\\\\server\\share\\Projects\\Game.pb"},
      {"\\\\server\\share", "\\\\server\\share\\"},
      // What is not on disk stays as written, from that component on.
      {"C:\\users\\NoSuch\\sub\\File.pb", "C:\\Users\\NoSuch\\sub\\File.pb"},
      {"C:\\users\\NoSuch\\", "C:\\Users\\NoSuch\\"},
      {"C:\\USERS\\*", "C:\\Users\\*"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveLongPath(disk, U(c.in)), U(c.out)) << c.in;
}

TEST(ResolveLongPath, PosixPathsKeepTheRoot) {
  FakePlatform platform;
  if (platform.Separator() != u'/') GTEST_SKIP() << "the system writes Windows paths";
  TempFolder folder;
  folder.Write("sub/Game.pb", "x");
  const Str root = folder.File("");  // ends in "/"
  const struct {
    Str in;
    Str out;
  } cases[] = {
      {root + u"sub", root + u"sub/"},
      {root + u"sub/Game.pb", root + u"sub/Game.pb"},
      {root + u"missing/x//y.pb", root + u"missing/x//y.pb"},
      {u"/", u"/"},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveLongPath(platform, c.in), c.out) << ToUtf8(c.in);
}

}  // namespace
}  // namespace qblx
