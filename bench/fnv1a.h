// FNV-1a, 64 bits: a small, stable digest of a translation's output bytes,
// the same on every platform and build.
#pragma once

#include <cstdint>
#include <string_view>

namespace qblx::bench {

inline uint64_t Fnv1a64(std::string_view bytes, uint64_t hash = 0xcbf29ce484222325ull) {
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

}  // namespace qblx::bench
