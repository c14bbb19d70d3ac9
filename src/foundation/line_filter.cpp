#include "foundation/line_filter.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qblx {

uint32_t NeedleSet::Matching(uint32_t candidates, StrView text, size_t at) const {
  uint32_t found = 0;
  while (candidates != 0) {
    const uint32_t bit = candidates & (~candidates + 1);
    candidates &= candidates - 1;
    const Needle& needle = needles_[std::countr_zero(bit)];
    if (text.size() - at < needle.length) continue;
    size_t k = 2;
    while (k < needle.length && Fold(text[at + k]) == needle.text[k]) ++k;
    if (k >= needle.length) found |= bit;
  }
  return found;
}

#if defined(__SSE2__)
// Inlined into the scan, whose loop runs it for every block of a line.
inline __attribute__((always_inline)) uint32_t NeedleSet::CandidateBits(
    const char16_t* data, size_t at, bool wide, uint32_t pending) const {
  // The characters packed into bytes, with bit 0x20 set. A character beyond
  // a byte becomes 0 or 255: at worst a false candidate, which the full
  // comparison drops.
  auto load = [&](size_t from) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
  };
  const __m128i caseBit = _mm_set1_epi8(0x20);
  const __m128i first = load(at);
  const __m128i second = load(at + 1);
  const __m128i here = _mm_or_si128(_mm_packus_epi16(first, wide ? load(at + 8) : first), caseBit);
  const __m128i next =
      _mm_or_si128(_mm_packus_epi16(second, wide ? load(at + 9) : second), caseBit);
  __m128i hits = _mm_setzero_si128();
  for (; pending != 0; pending &= pending - 1) {
    const Needle& needle = needles_[std::countr_zero(pending)];
    __m128i match =
        _mm_cmpeq_epi8(here, _mm_load_si128(reinterpret_cast<const __m128i*>(needle.lanes[0])));
    if (needle.length > 1)
      match = _mm_and_si128(
          match,
          _mm_cmpeq_epi8(next, _mm_load_si128(reinterpret_cast<const __m128i*>(needle.lanes[1]))));
    hits = _mm_or_si128(hits, match);
  }
  const uint32_t bits = uint32_t(_mm_movemask_epi8(hits));
  return wide ? bits : bits & 0xFFu;
}
#endif

uint32_t NeedleSet::Scan(StrView text, uint32_t wanted, bool anyIsEnough) const {
  wanted &= all_;
  uint32_t found = 0;
  if (text.empty() || wanted == 0) return 0;
  const char16_t* const data = text.data();
  const size_t size = text.size();
  auto done = [&] { return found != 0 && (anyIsEnough || found == wanted); };
  // A position is a candidate when its character and the next one are a
  // needle's first two; candidates are rare and are then compared in full.
  auto lookAt = [&](size_t at) {
    const uint32_t candidates =
        first_[Slot(data[at])] & second_[Slot(data[at + 1])] & wanted & ~found;
    if (candidates != 0) found |= Matching(candidates, text, at);
  };
#if defined(__SSE2__)
  if (size >= 9) {
    // Sixteen or eight positions at a time, the last block overlapping the
    // one before.
    const bool wide = size >= 17;
    const size_t width = wide ? 16 : 8;
    for (size_t i = 0; i + 1 < size; i += width) {
      if (i + width + 1 > size) i = size - width - 1;
      for (uint32_t bits = CandidateBits(data, i, wide, wanted & ~found); bits != 0;
           bits &= bits - 1)
        lookAt(i + size_t(std::countr_zero(bits)));
      if (done()) return found;
    }
    return found | (first_[Slot(data[size - 1])] & single_ & wanted);
  }
#endif
  for (size_t i = 0; i + 1 < size; ++i) {
    lookAt(i);
    if (done()) return found;
  }
  return found | (first_[Slot(data[size - 1])] & single_ & wanted);
}

uint32_t NeedleSet::FindAll(StrView text) const {
  if (!automatonHoldsAll_) return Find(text, all_);
  const uint64_t(*const accepts)[2] = accepts_;
  // Characters that no needle holds leave the state empty, as it starts:
  // the leading ones (the indentation, mostly) are passed over.
  size_t first = 0;
  while (first < text.size()) {
    const uint64_t* accepted = accepts[text[first] < 0x7F ? text[first] : 0x7F];
    if ((accepted[0] | accepted[1]) != 0) break;
    ++first;
  }
  const uint64_t start0 = starts_[0], start1 = starts_[1];
  uint64_t state0 = 0, state1 = 0;
  uint64_t seen0 = 0, seen1 = 0;  // every bit the state has held
  for (const char16_t c : text.substr(first)) {
    const uint32_t slot = c < 0x7F ? uint32_t(c) : 0x7Fu;
    state0 = ((state0 << 1) | start0) & accepts[slot][0];
    state1 = ((state1 << 1) | start1) & accepts[slot][1];
    seen0 |= state0;
    seen1 |= state1;
  }
  uint32_t found = 0;
  for (uint64_t ends = seen0 & ends_[0]; ends != 0; ends &= ends - 1)
    found |= endingAt_[0][std::countr_zero(ends)];
  for (uint64_t ends = seen1 & ends_[1]; ends != 0; ends &= ends - 1)
    found |= endingAt_[1][std::countr_zero(ends)];
  return found;
}

uint32_t NeedleSet::Find(StrView text, uint32_t wanted) const { return Scan(text, wanted, false); }

bool NeedleSet::Any(StrView text, uint32_t wanted) const { return Scan(text, wanted, true) != 0; }

}  // namespace qblx
