// Object creation (NewObject.Class(arguments)) and release (*obj = FreeObject).
#pragma once

#include <cstdint>

namespace qblx {

struct RunContext;

// `level` is passed by the driver and not used.
void TranslateNewObject(RunContext& ctx, int64_t level);
void TranslateFreeObject(RunContext& ctx);

}  // namespace qblx
