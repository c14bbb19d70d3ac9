/*
 * Converts between file URIs and this system's paths. PathFromUri matches the scheme without
 * regard to case, accepts only an empty or "localhost" host, percent-decodes bytes up to a query
 * or fragment, and reads them as UTF-8. On Windows it also drops the slash before a drive and
 * turns slashes into backslashes. UriFromPath goes the other way and percent-encodes every UTF-8
 * byte outside letters, digits and "-._~/".
 */
#include "lsp/uri.h"

#include <cctype>

namespace qblx::lsp {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsUnreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

}  // namespace

Str PathFromUri(std::string_view uri, bool windows) {
  static constexpr std::string_view kScheme = "file://";
  if (uri.size() < kScheme.size()) return Str();
  for (size_t i = 0; i < kScheme.size(); ++i)
    if (char(std::tolower(static_cast<unsigned char>(uri[i]))) != kScheme[i]) return Str();
  uri.remove_prefix(kScheme.size());
  // "file://host/path": only the local host (empty or "localhost") is a file.
  const size_t slash = uri.find('/');
  if (slash == std::string_view::npos) return Str();
  const std::string_view host = uri.substr(0, slash);
  if (!host.empty() && host != "localhost") return Str();
  uri.remove_prefix(slash);
  std::string bytes;
  for (size_t i = 0; i < uri.size(); ++i) {
    // A "%" needs two characters after it, which must both be hex digits; otherwise the URI is
    // broken and the result is "".
    if (uri[i] == '%' && i + 2 < uri.size()) {
      const int hi = HexValue(uri[i + 1]), lo = HexValue(uri[i + 2]);
      if (hi < 0 || lo < 0) return Str();
      bytes += char(hi * 16 + lo);
      i += 2;
    } else if (uri[i] == '%') {
      return Str();
    } else if (uri[i] == '?' || uri[i] == '#') {
      // The query or fragment is dropped, not decoded.
      break;
    } else {
      bytes += uri[i];
    }
  }
  Str path = FromUtf8(bytes);
  if (windows) {
    // "/c:/a" becomes "c:\a".
    if (path.size() >= 3 && path[0] == u'/' && path[2] == u':') path.erase(0, 1);
    for (char16_t& c : path)
      if (c == u'/') c = u'\\';
  }
  return path;
}

std::string UriFromPath(StrView path, bool windows) {
  Str text(path);
  if (windows) {
    for (char16_t& c : text)
      if (c == u'\\') c = u'/';
    if (text.size() >= 2 && text[1] == u':') text.insert(text.begin(), u'/');
  }
  const std::string bytes = ToUtf8(text);
  std::string uri = "file://";
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (unsigned char c : bytes) {
    if (IsUnreserved(c)) {
      uri += char(c);
    } else {
      uri += '%';
      // High nibble, then low: a space, byte 0x20, is written "%20".
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

}  // namespace qblx::lsp
