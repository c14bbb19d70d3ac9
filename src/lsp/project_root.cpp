/*
 * Finds the project folder around a workspace folder by climbing from it, and reads the source
 * list out of PureBasic project files. ProjectFileSources scans the XML text tag by tag, skips
 * comments, and takes the name attribute of each file element through Attribute and DecodeXml. It
 * resolves each name against the project folder and drops repeats. FindProjectRoot checks each
 * folder up to the root for a version-control folder or a .pbp file, gathering what every project
 * file there names; file-system errors count as absence.
 */
#include "lsp/project_root.h"

#include <filesystem>
#include <system_error>

#include "lsp/source_folders.h"

namespace qblx::lsp {
namespace fs = std::filesystem;
namespace {

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.' || c == ':';
}

// An attribute value with its entity and character references decoded;
// an unknown or broken reference stays as written.
std::string DecodeXml(std::string_view value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    // Text between '&' and ';' longer than 9 characters is not taken as a reference and is copied
    // as written.
    const size_t end = value[i] == '&' ? value.find(';', i) : std::string_view::npos;
    if (end == std::string_view::npos || end - i > 10) {
      out += value[i];
      continue;
    }
    const std::string_view name = value.substr(i + 1, end - i - 1);
    // A code of 0 marks an unknown or broken reference, so "&#0;" is also left as written.
    uint32_t code = 0;
    if (name == "amp") code = '&';
    else if (name == "lt") code = '<';
    else if (name == "gt") code = '>';
    else if (name == "quot") code = '"';
    else if (name == "apos") code = '\'';
    else if (name.size() > 1 && name[0] == '#') {
      const bool hex = name[1] == 'x' || name[1] == 'X';
      for (const char c : name.substr(hex ? 2 : 1)) {
        const int digit = c >= '0' && c <= '9'                ? c - '0'
                          : hex && c >= 'a' && c <= 'f'       ? c - 'a' + 10
                          : hex && c >= 'A' && c <= 'F'       ? c - 'A' + 10
                                                              : -1;
        // Checking before the multiplication keeps code within uint32: at most 0x10FFFF * 16 + 15.
        if (digit < 0 || code > 0x10FFFF) {
          code = 0;
          break;
        }
        code = code * (hex ? 16 : 10) + uint32_t(digit);
      }
      if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0;
    }
    if (code == 0) {
      out += value[i];
      continue;
    }
    // The code point as UTF-8.
    if (code < 0x80) {
      out += char(code);
    } else if (code < 0x800) {
      // "&#252;" gives 0xFC, which becomes the bytes 0xC3 0xBC.
      out += char(0xC0 | (code >> 6));
      out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += char(0xE0 | (code >> 12));
      out += char(0x80 | ((code >> 6) & 0x3F));
      out += char(0x80 | (code & 0x3F));
    } else {
      out += char(0xF0 | (code >> 18));
      out += char(0x80 | ((code >> 12) & 0x3F));
      out += char(0x80 | ((code >> 6) & 0x3F));
      out += char(0x80 | (code & 0x3F));
    }
    // Continues after the ';'.
    i = end;
  }
  return out;
}

// The value of attribute `name` within the text of one start tag.
std::optional<std::string> Attribute(std::string_view tag, std::string_view name) {
  size_t i = 0;
  while (i < tag.size()) {
    while (i < tag.size() && !IsNameChar(tag[i])) ++i;
    const size_t start = i;
    while (i < tag.size() && IsNameChar(tag[i])) ++i;
    const std::string_view found = tag.substr(start, i - start);
    while (i < tag.size() && (tag[i] == ' ' || tag[i] == '\t' || tag[i] == '\r' || tag[i] == '\n')) ++i;
    // An attribute without '=' is passed over, and the scan goes on from where its name ended.
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && (tag[i] == ' ' || tag[i] == '\t' || tag[i] == '\r' || tag[i] == '\n')) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    const size_t close = tag.find(tag[i], i + 1);
    // An unclosed quote ends the search with nothing.
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view value = tag.substr(i + 1, close - i - 1);
    i = close + 1;
    // The name is compared case-sensitively, and values are skipped whole, so text inside another
    // attribute's value is never taken for a name.
    if (found == name) return DecodeXml(value);
  }
  return std::nullopt;
}

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

}  // namespace

std::vector<Str> ProjectFileSources(std::string_view xml, StrView projectFolder) {
  std::vector<Str> out;
  const fs::path base = NativePath(projectFolder);
  size_t at = 0;
  while ((at = xml.find('<', at)) != std::string_view::npos) {
    // Comments are skipped whole, so a file element inside one is ignored; an unclosed comment
    // ends the scan.
    if (xml.substr(at, 4) == "<!--") {
      const size_t end = xml.find("-->", at + 4);
      if (end == std::string_view::npos) break;
      at = end + 3;
      continue;
    }
    const size_t end = xml.find('>', at);
    if (end == std::string_view::npos) break;
    const std::string_view tag = xml.substr(at + 1, end - at - 1);
    at = end + 1;
    if (tag.substr(0, 4) != "file" || (tag.size() > 4 && IsNameChar(tag[4]))) continue;
    std::optional<std::string> name = Attribute(tag.substr(4), "name");
    // Empty names and names holding a NUL byte are skipped.
    if (!name || name->empty() || name->find('\0') != std::string::npos) continue;
#ifndef _WIN32
    // Projects written on Windows separate folders with backslashes.
    for (char& c : *name)
      if (c == '\\') c = '/';
#endif
    fs::path path = NativePath(FromUtf8(*name));
    // lexically_normal then resolves "..": "../tools/Tool.pb" under /p/app gives /p/tools/Tool.pb.
    if (path.is_relative()) path = base / path;
    const Str full = FromNative(path.lexically_normal());
    bool known = false;
    for (const Str& seen : out) known = known || seen == full;
    if (!known) out.push_back(full);
  }
  return out;
}

std::optional<ProjectRoot> FindProjectRoot(Platform& system, StrView folder) {
  // An empty folder has no project.
  if (folder.empty()) return std::nullopt;
  fs::path dir = NativePath(folder).lexically_normal();
  // A trailing separator leaves an empty file name, so "/p/app/" is cut to "/p/app" before
  // climbing.
  if (!dir.has_filename() && dir.has_parent_path()) dir = dir.parent_path();
  for (;;) {
    ProjectRoot root;
    bool found = Exists(dir / ".git") || Exists(dir / ".hg") || Exists(dir / ".svn");
    std::error_code error;
    for (fs::directory_iterator it(dir, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
      const Str name = FromNative(it->path().filename());
      std::error_code kindError;
      // The .pbp ending is compared without regard to case; folders with that ending are skipped.
      if (!EndsWithNoCase(name, u".pbp") || !it->is_regular_file(kindError)) continue;
      // The folder counts as the root even when the project file cannot be read.
      found = true;
      std::string bytes;
      if (!system.ReadWholeFile(FromNative(it->path()), bytes)) continue;
      // A UTF-8 byte order mark is dropped before scanning.
      if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
      // Only names that IsSourceName accepts become sources.
      for (Str& source : ProjectFileSources(bytes, FromNative(dir)))
        if (IsSourceName(source)) root.sources.push_back(std::move(source));
    }
    if (found) {
      root.folder = FromNative(dir);
      return root;
    }
    const fs::path parent = dir.parent_path();
    // The climb stops at the root, whose parent is itself or empty.
    if (parent.empty() || parent == dir) return std::nullopt;
    dir = parent;
  }
}

}  // namespace qblx::lsp
