#include "foundation/line_filter.h"

#include <bit>

namespace qblx {

bool NeedleSet::Matches(uint32_t bit, StrView text, size_t at) const {
  const Needle& needle = needles_[std::countr_zero(bit)];
  if (text.size() - at < needle.length) return false;
  for (size_t k = 1; k < needle.length; ++k)
    if (Fold(text[at + k]) != needle.text[k]) return false;
  return true;
}

uint32_t NeedleSet::Find(StrView text, uint32_t wanted) const {
  wanted &= all_;
  uint32_t found = 0;
  const size_t size = text.size();
  for (size_t i = 0; i < size && found != wanted; ++i) {
    const char16_t c = text[i];
    if (c >= 128) continue;
    // The needles starting with this character that are still looked for;
    // usually none.
    uint32_t candidates = first_[c] & wanted & ~found;
    while (candidates != 0) {
      const uint32_t bit = candidates & (~candidates + 1);
      candidates &= candidates - 1;
      if (Matches(bit, text, i)) found |= bit;
    }
  }
  return found;
}

bool NeedleSet::Any(StrView text, uint32_t wanted) const {
  wanted &= all_;
  const size_t size = text.size();
  for (size_t i = 0; i < size; ++i) {
    const char16_t c = text[i];
    if (c >= 128) continue;
    uint32_t candidates = first_[c] & wanted;
    while (candidates != 0) {
      const uint32_t bit = candidates & (~candidates + 1);
      candidates &= candidates - 1;
      if (Matches(bit, text, i)) return true;
    }
  }
  return false;
}

}  // namespace qblx
