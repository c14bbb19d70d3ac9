/*
 * Builds and takes apart the names of the files the preprocessor writes beside its sources, by
 * putting a marker between the base name and the extension. MarkerCopySource undoes MarkerCopyName
 * for names that IsMarkerCopy accepts.
 */
#include "preprocessor/file_names.h"

namespace qblx {

namespace {
// The marker is compared exactly, letter case included, by IsMarkerCopy.
constexpr StrView kIncludeMarker = u"_QBLX_INCLUDE";
}

Str FileBaseName(StrView path) {
  const Str file = FilePart(path);
  const size_t dot = file.find_last_of(u'.');
  // Splits at the last dot: "name.tar.pb" gives "name.tar", and a name without a dot is returned
  // whole.
  return dot == Str::npos ? file : file.substr(0, dot);
}

Str FileExtension(StrView path) {
  const Str file = FilePart(path);
  const size_t dot = file.find_last_of(u'.');
  return dot == Str::npos ? Str() : file.substr(dot + 1);
}

Str MarkedName(StrView path, StrView marker) {
  // The dot is added even without an extension, so "Shapes" gives "Shapes_QBLX_INCLUDE.".
  return FolderPart(path) + FileBaseName(path) + Str(marker) + u"." + FileExtension(path);
}

Str MarkerCopyName(StrView path) { return MarkedName(path, kIncludeMarker); }

bool IsMarkerCopy(StrView path) {
  const Str base = FileBaseName(path);
  return base.size() >= kIncludeMarker.size() &&
         StrView(base).substr(base.size() - kIncludeMarker.size()) == kIncludeMarker;
}

Str MarkerCopySource(StrView path) {
  // The inverse of MarkerCopyName: "Shapes_QBLX_INCLUDE." belongs to "Shapes".
  const Str base = FileBaseName(path);
  const Str ext = FileExtension(path);
  // Expects a name accepted by IsMarkerCopy; an empty extension adds no dot, so
  // "Shapes_QBLX_INCLUDE." gives back "Shapes".
  return FolderPart(path) + base.substr(0, base.size() - kIncludeMarker.size()) +
         (ext.empty() ? Str() : u"." + ext);
}

Str StandaloneDestination(StrView source) { return MarkedName(source, u"_QBLX"); }

}  // namespace qblx
