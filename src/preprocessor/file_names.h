// Names of the files the preprocessor writes beside its sources.
#pragma once

#include "text/text.h"

namespace qblx {

// The file name without folder and without extension: C:\a.b\name.tar.pb
// gives name.tar.
Str FileBaseName(StrView path);
// The text after the last "." of the file part ("" when it has none).
Str FileExtension(StrView path);
// Folder part + base name + `marker` + "." + extension.
Str MarkedName(StrView path, StrView marker);
// C:\lib\Shapes.pbi gives C:\lib\Shapes_QBLX_INCLUDE.pbi.
Str MarkerCopyName(StrView path);
// A marker copy: its base name ends in exactly "_QBLX_INCLUDE".
bool IsMarkerCopy(StrView path);
// The source of a marker copy: the marker removed from the base name.
Str MarkerCopySource(StrView path);
// The translation of a file translated by hand: Game.pb gives Game_QBLX.pb.
Str StandaloneDestination(StrView source);

}  // namespace qblx
