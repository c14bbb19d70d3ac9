#include "preprocessor/long_path.h"

#include "platform/platform.h"

namespace qblx {
namespace {

// A name holding a wildcard would make a directory search report some other
// file, so such a component is never looked up.
bool HasWildcard(StrView field) { return field.find_first_of(u"*?") != StrView::npos; }

}  // namespace

Str ResolveLongPath(Platform& platform, StrView path) {
  if (path.empty()) return Str();
  const char16_t sep = platform.Separator() == u'/' ? u'/' : u'\\';

  // `result` is the part resolved so far, `next` the start of the next field
  // (npos when there is none).
  Str result;
  size_t next = StrView::npos;
  if (sep == u'\\' && path.size() >= 2 && path[0] == u'\\' && path[1] == u'\\') {
    // A network path: \\server\share is taken over as written.
    const size_t serverEnd = path.find(sep, 2);
    const size_t shareEnd = serverEnd == StrView::npos ? StrView::npos : path.find(sep, serverEnd + 1);
    result = Str(path.substr(0, shareEnd));
    if (shareEnd != StrView::npos) next = shareEnd + 1;
  } else {
    // The first field: a drive, a relative name, or the empty text before the
    // root of an absolute path.
    const size_t firstEnd = path.find(sep);
    result = Str(path.substr(0, firstEnd));
    if (firstEnd != StrView::npos) next = firstEnd + 1;
  }

  while (next != StrView::npos && next < path.size()) {
    const size_t end = path.find(sep, next);
    const StrView field = path.substr(next, end == StrView::npos ? StrView::npos : end - next);
    if (field.empty()) break;
    Str candidate = result + sep + Str(field);
    const std::optional<Str> stored =
        HasWildcard(field) ? std::nullopt : platform.StoredName(candidate);
    if (!stored || stored->empty()) {
      // Not on disk: keep this component and the rest of the path as written.
      result += sep;
      result += path.substr(next);
      return result;
    }
    result += sep;
    result += *stored;
    next = end == StrView::npos ? StrView::npos : end + 1;
  }

  if (result.empty()) return Str(1, sep);  // the root alone
  if (result.back() != sep && platform.FileSize(result) == -2) result += sep;
  return result;
}

}  // namespace qblx
