// Lookups outside the source: registry values, the application-data folder,
// the PureBasic folder and the text of constants in include paths. An empty
// result means "not found"; none of them shows a message.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "text/text.h"

namespace qblx {

struct RunContext;

Str ReadRegistryValue(Platform& platform, RegistryRoot root, StrView keyPath, StrView valueName);
Str AppDataFolder(Platform& platform);
Str PureBasicFolder(Platform& platform);
// The text a constant stands for in an include path: the compiler's
// constants of the file at hand (#PB_Compiler_Home, _File, _FilePath,
// _Filename, and _Line for the zero-based `line` of the statement when
// known), else the first constant of the source of that name, else the name.
Str IncludeConstantValue(RunContext& ctx, StrView name, int64_t line = -1);

}  // namespace qblx
