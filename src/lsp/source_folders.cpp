#include "lsp/source_folders.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "preprocessor/file_names.h"

namespace qblx::lsp {
namespace fs = std::filesystem;

fs::path NativePath(StrView path) {
#ifdef _WIN32
  return fs::path(std::wstring(path.begin(), path.end()));
#else
  return fs::path(ToUtf8(path));
#endif
}

Str FromNative(const fs::path& path) {
#ifdef _WIN32
  const std::wstring wide = path.wstring();
  return Str(wide.begin(), wide.end());
#else
  return FromUtf8(path.string());
#endif
}

namespace {

// The last write time of a file or folder (a folder's changes when an
// entry is added or removed).
std::optional<int64_t> TimeOf(const fs::path& path) {
#ifdef _WIN32
  // The C runtime's stat, under the standard library's, cannot read every
  // folder's time; the file system's own attributes can.
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  return int64_t((uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) |
                 data.ftLastWriteTime.dwLowDateTime);
#else
  std::error_code error;
  const fs::file_time_type time = fs::last_write_time(path, error);
  if (error) return std::nullopt;
  return int64_t(time.time_since_epoch().count());
#endif
}

}  // namespace

bool IsSourceName(StrView path) {
  return EndsWithNoCase(path, u".pb") || EndsWithNoCase(path, u".pbi");
}

SourceListing ListSources(const std::vector<Str>& roots) {
  SourceListing listing;
  for (const Str& root : roots) {
    const fs::path base = NativePath(root);
    std::error_code error;
    if (!fs::is_directory(base, error)) {
      if (IsSourceName(root) && fs::is_regular_file(base, error))
        if (const auto time = TimeOf(base)) listing.files.push_back(Stamped{root, *time});
      continue;
    }
    if (const auto time = TimeOf(base)) listing.folders.push_back(Stamped{root, *time});
    fs::recursive_directory_iterator it(base, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
      const fs::directory_entry& entry = *it;
      const Str name = FromNative(entry.path().filename());
      std::error_code kindError;
      if (entry.is_directory(kindError)) {
        // A link to a folder is listed but not entered (the iterator follows
        // none); a hidden folder is neither.
        if (name.starts_with(u'.') || entry.is_symlink(kindError)) {
          it.disable_recursion_pending();
          continue;
        }
        if (const auto time = TimeOf(entry.path()))
          listing.folders.push_back(Stamped{FromNative(entry.path()), *time});
        continue;
      }
      // The translation's own files (File_QBLX.pb, the _QBLX_INCLUDE
      // copies) are no sources: a rename must not edit them.
      if (!IsSourceName(name) || IsMarkerCopy(name) || EndsWithNoCase(FileBaseName(name), u"_QBLX") ||
          !entry.is_regular_file(kindError))
        continue;
      if (const auto time = TimeOf(entry.path()))
        listing.files.push_back(Stamped{FromNative(entry.path()), *time});
    }
  }
  std::sort(listing.files.begin(), listing.files.end(),
            [](const Stamped& a, const Stamped& b) { return a.path < b.path; });
  listing.files.erase(std::unique(listing.files.begin(), listing.files.end(),
                                  [](const Stamped& a, const Stamped& b) { return a.path == b.path; }),
                      listing.files.end());
  return listing;
}

std::optional<int64_t> ModificationTime(StrView path) { return TimeOf(NativePath(path)); }

}  // namespace qblx::lsp
