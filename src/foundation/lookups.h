// Lookups outside the source: registry values, the application-data folder,
// the PureBasic folder and the text of constants in include paths. An empty
// result means "not found"; none of them shows a message.
#pragma once

#include "platform/platform.h"
#include "text/text.h"

namespace qblx {

struct RunContext;

Str ReadRegistryValue(Platform& platform, RegistryRoot root, StrView keyPath, StrView valueName);
Str AppDataFolder(Platform& platform);
Str PureBasicFolder(Platform& platform);
Str IncludeConstantValue(RunContext& ctx, StrView name);

}  // namespace qblx
