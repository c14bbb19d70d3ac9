// The platform of the Linux command line: message boxes become lines on the
// console (information on standard output, the rest on standard error) and
// are answered with their default button; there is no registry.
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/box_line.h"
#include "platform/platform.h"
#include "text/text.h"

// The process environment, handed to posix_spawnp so that xdg-open inherits it.
extern char** environ;

namespace qblx {
namespace {

// Paths go to the system as UTF-8 bytes.
std::string Native(StrView path) { return ToUtf8(path); }

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    // A short write moves the view on and writes the rest. Any error, EINTR included, ends with
    // false.
    if (n < 0) return false;
    bytes.remove_prefix(size_t(n));
  }
  return true;
}

// Splits a path at "/" and "\" and resolves "." and ".." lexically.
Str NormalizedAbsolute(StrView path, StrView cwd) {
  Str full;
  // An empty or relative path is put after the cwd and a slash. For example "a/../b.pb" with cwd
  // "/w" becomes "/w/a/../b.pb", and the loop below reduces it to "/w/b.pb".
  if (path.empty() || (path[0] != u'/' && path[0] != u'\\')) {
    full = Str(cwd);
    full += u'/';
  }
  full += path;
  std::vector<Str> parts;
  Str part;
  auto flush = [&] {
    if (part == u"..") {
      // A ".." at the root is dropped, so "/.." gives "/".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != u".") {
      parts.push_back(part);
    }
    part.clear();
  };
  for (char16_t c : full) {
    if (c == u'/' || c == u'\\') flush();
    else part += c;
  }
  // Read before the last flush. A trailing separator is kept, so "x/" in "/w" becomes "/w/x/".
  const bool trailing = !full.empty() && (full.back() == u'/' || full.back() == u'\\');
  flush();
  Str out;
  for (const auto& p : parts) out += u"/" + p;
  // No parts left means the root, "/".
  if (out.empty() || trailing) out += u'/';
  return out;
}

class PosixPlatform final : public Platform {
 public:
  BoxAnswer MessageBox(StrView title, StrView text, BoxIcon icon, BoxButtons buttons) override {
    const std::string line = ToUtf8(BoxLine(title, text)) + "\n";
    // Information and plain boxes go to standard output, all other icons to standard error.
    std::fputs(line.c_str(), icon == BoxIcon::Information || icon == BoxIcon::None ? stdout : stderr);
    // Flushes every output stream, so the line is out before anything the program prints next.
    std::fflush(nullptr);
    // Each box gets its default answer: Ok for Ok and OkCancel, Yes for YesNo and YesNoCancel.
    switch (buttons) {
      case BoxButtons::Ok:
      case BoxButtons::OkCancel: return BoxAnswer::Ok;
      default: return BoxAnswer::Yes;
    }
  }

  // No dialog exists here; "" is the same answer as a cancelled dialog.
  Str OpenFileDialog(StrView, StrView, StrView, int) override { return Str(); }

  // The ANSI code page is fixed to 1252 rather than taken from the locale.
  Str AnsiToText(std::string_view bytes) override { return FromCp1252(bytes); }
  void AppendAnsi(std::string& out, StrView text) override { AppendCp1252(out, text); }

  bool ReadWholeFile(StrView path, std::string& bytes) override {
    bytes.clear();
    // O_CLOEXEC keeps the descriptor out of programs spawned while the file is open.
    const int fd = ::open(Native(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // A folder can be opened read-only on Linux, so fstat is what rejects it.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
      ::close(fd);
      return false;
    }
    // Read straight into the result; a file that grows meanwhile is read on
    // in further steps.
    size_t filled = 0;
    // Sized from fstat first. A reported size of zero, as for files in /proc, falls back to
    // growing the buffer.
    bytes.resize(st.st_size > 0 ? size_t(st.st_size) : 0);
    for (;;) {
      // A full buffer grows by 65536 bytes. A 10-byte file reads 10 bytes, grows to 65546, reads 0
      // and is trimmed back to 10.
      if (filled == bytes.size()) bytes.resize(bytes.size() + (1 << 16));
      const ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
      if (n < 0) {
        ::close(fd);
        bytes.clear();
        return false;
      }
      if (n == 0) break;
      filled += size_t(n);
    }
    bytes.resize(filled);
    ::close(fd);
    return true;
  }

  bool ReplaceFile(StrView path, std::string_view bytes) override {
    bool given = false;
    // One piece carries all the bytes and fill returns false at once, so the piecewise writer runs
    // a single step.
    return ReplaceFileInPieces(path, [&](std::string& piece) {
      if (!given) piece.assign(bytes);
      given = true;
      return false;
    });
  }

  bool ReplaceFileInPieces(StrView path,
                           const std::function<bool(std::string&)>& fill) override {
    const std::string target = Native(path);
    struct stat st {};
    // The old mode is read before anything is written, so it can be copied onto the temporary
    // file.
    const bool existed = ::stat(target.c_str(), &st) == 0;
    if (existed && S_ISDIR(st.st_mode)) return false;
    // The temporary file sits beside the target, so rename stays on one file system and swaps the
    // file in one step. The pid keeps two processes writing the same file apart.
    const std::string temp = target + ".qblx-tmp" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // The new contents keep the permissions of the file they replace.
    if (existed) (void)::fchmod(fd, st.st_mode & 07777);
    bool ok = true;
    std::string piece;
    for (bool more = true; more && ok;) {
      piece.clear();
      more = fill(piece);
      // A failed write ends the loop, so fill is asked for no more pieces.
      ok = WriteAll(fd, piece);
    }
    // close is checked because a write error may only show there. Any failure removes the
    // temporary file and leaves the target as it was.
    if (::close(fd) != 0 || !ok || ::rename(temp.c_str(), target.c_str()) != 0) {
      ::unlink(temp.c_str());
      return false;
    }
    return true;
  }

  int64_t FileSize(StrView path) override {
    if (path.empty()) return -1;
    struct stat st {};
    if (::stat(Native(path).c_str(), &st) != 0) return -1;
    // A folder answers -2, so callers can tell it from a missing name (-1).
    if (S_ISDIR(st.st_mode)) return -2;
    return int64_t(st.st_size);
  }

  // A file or folder without any write permission counts as read-only even
  // for the superuser, whom access() would let write it.
  WriteAccess CanWrite(StrView path) override {
    const std::string native = Native(path);
    struct stat st {};
    if (path.empty() || ::stat(native.c_str(), &st) != 0) return WriteAccess::Missing;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return WriteAccess::ReadOnly;
    if (::access(native.c_str(), W_OK) == 0) return WriteAccess::Writable;
    // access sets errno. EROFS means a read-only file system; any other error is taken as this
    // user lacking permission.
    return errno == EROFS ? WriteAccess::ReadOnly : WriteAccess::Denied;
  }

  bool CopyFile(StrView from, StrView to) override {
    std::string bytes;
    return ReadWholeFile(from, bytes) && ReplaceFile(to, bytes);
  }

  bool DeleteFile(StrView path) override { return ::unlink(Native(path).c_str()) == 0; }

  bool RenameFile(StrView from, StrView to) override {
    // link + unlink refuses an existing target, as the Windows rename does.
    const std::string source = Native(from), target = Native(to);
    // link fails when the target name exists. Only after it succeeds is the source name removed.
    if (::link(source.c_str(), target.c_str()) != 0) return false;
    ::unlink(source.c_str());
    return true;
  }

  bool CreateFolder(StrView path) override { return ::mkdir(Native(path).c_str(), 0755) == 0; }

  Str FullPathName(StrView path) override {
    if (path.empty()) return Str();
    char cwd[4096];
    // A cwd longer than the 4096-byte buffer yields "".
    if (!::getcwd(cwd, sizeof cwd)) return Str();
    // Works purely on text: symlinks are not resolved and the file need not exist.
    return NormalizedAbsolute(path, FromUtf8(cwd));
  }

  std::optional<Str> StoredName(StrView path) override {
    struct stat st {};
    if (path.empty() || ::stat(Native(path).c_str(), &st) != 0) return std::nullopt;
    // Linux names keep their case, so once stat finds the file, the given last component is the
    // stored name.
    Str name = FilePart(path);
    if (name.empty()) return std::nullopt;
    return name;
  }

  Str TempFolder() override {
    Str folder = GetEnv(u"TMPDIR");
    if (folder.empty()) folder = u"/tmp";
    if (folder.back() != u'/') folder += u'/';
    return folder;
  }

  bool SetCurrentFolder(StrView path) override { return ::chdir(Native(path).c_str()) == 0; }

  bool OpenDocument(StrView path) override {
    const std::string file = Native(path);
    char opener[] = "xdg-open";
    char* argv[] = {opener, const_cast<char*>(file.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH. The child is not waited for, so true means only that xdg-open
    // started.
    return ::posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) == 0;
  }

  char16_t Separator() const override { return u'/'; }

  Str GetEnv(StrView name) override {
    const char* value = std::getenv(Native(name).c_str());
    // An unset variable and an empty one both give "".
    return value ? FromUtf8(value) : Str();
  }

  Str AppDataFolder() override {
    Str folder = GetEnv(u"XDG_CONFIG_HOME");
    if (folder.empty()) {
      folder = GetEnv(u"HOME");
      if (folder.empty()) return Str();
      if (folder.back() != u'/') folder += u'/';
      // For example HOME "/home/u" gives "/home/u/.config/".
      folder += u".config";
    }
    if (folder.back() != u'/') folder += u'/';
    return folder;
  }

  std::optional<RegistryData> QueryRegistry(RegistryRoot, StrView, StrView) override {
    return std::nullopt;
  }

  uint32_t FindProcessId(StrView name, bool byFullPath) override {
    const Str wanted = Lower(TrimBlanks(name));
    DIR* dir = ::opendir("/proc");
    if (!dir) return 0;
    uint32_t found = 0;
    while (dirent* entry = ::readdir(dir)) {
      char* end = nullptr;
      const unsigned long pid = std::strtoul(entry->d_name, &end, 10);
      // Only entries whose whole name is a positive number are processes; "self" and other names
      // fail the check.
      if (pid == 0 || *end != '\0') continue;
      char target[4096];
      const std::string link = "/proc/" + std::string(entry->d_name) + "/exe";
      // readlink adds no terminating null, so its byte count is used. Unreadable links, such as
      // those of other users' processes, are skipped.
      const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
      if (n <= 0) continue;
      Str program = FromUtf8(std::string_view(target, size_t(n)));
      // When matching by name only, "/usr/bin/x" is compared as "x".
      if (!byFullPath) program = FilePart(program);
      if (Lower(TrimBlanks(program)) == wanted) {
        // The first match in readdir order wins.
        found = uint32_t(pid);
        break;
      }
    }
    ::closedir(dir);
    return found;
  }

  void SleepMs(int milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }

  int64_t NowMs() override {
    using namespace std::chrono;
    // Based on steady_clock, so the value is only good for differences, not for the time of day.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }

  // No keyboard state is available here, so no key ever counts as held.
  bool IsKeyDown(int) override { return false; }
};

}  // namespace

std::unique_ptr<Platform> CreateSystemPlatform() { return std::make_unique<PosixPlatform>(); }

}  // namespace qblx
