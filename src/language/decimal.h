// Whole numbers in the texts the IDE hands over (environment variables,
// settings values), read leniently the way the IDE's own programs read them.
#pragma once

#include <cstdint>

#include "text/text.h"

namespace qblx {

// Leading blanks skipped, an optional sign, then the digits up to the first
// other character; 0 when there are none. Values beyond 2^40 stop growing
// instead of overflowing.
int64_t LeadingDecimal(StrView text);

}  // namespace qblx
