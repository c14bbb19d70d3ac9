// A quick look at a line's text before a pass tokenizes it: which of a few
// ASCII needles occur in it, found in one scan without copying the text.
// Letters compare ignoring case, every other character exactly.
//
// Every word token is a piece of its line's text, so a line that holds none
// of the words a pass could react to (in the state the pass is in at that
// line) cannot change the pass's output or state, and the pass skips it. A
// needle that is only part of a word ("method" in "EndMethod") just lets a
// few more lines through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

#include "foundation/text.h"

namespace qblx {

class NeedleSet {
 public:
  static constexpr size_t kMaxNeedles = 32;
  static constexpr size_t kMaxLength = 15;

  // Needle i (in the order given) answers to bit 1 << i. Each is ASCII, not
  // empty and at most kMaxLength characters long; anything else fails (at
  // compile time for a constexpr set), since a needle left out would make a
  // pass skip lines it needs.
  constexpr NeedleSet(std::initializer_list<std::string_view> needles) {
    if (needles.size() > kMaxNeedles) throw std::length_error("too many needles");
    for (std::string_view needle : needles) {
      if (needle.empty() || needle.size() > kMaxLength)
        throw std::length_error("needle empty or too long");
      Needle& n = needles_[count_];
      n.length = uint8_t(needle.size());
      for (size_t k = 0; k < needle.size(); ++k) {
        if (uint8_t(needle[k]) >= 128) throw std::invalid_argument("needle not ASCII");
        n.text[k] = Fold(char16_t(needle[k]));
      }
      const uint32_t bit = uint32_t(1) << count_;
      const char16_t first = n.text[0];
      first_[first] |= bit;
      if (first >= u'a' && first <= u'z') first_[first - 32] |= bit;
      all_ |= bit;
      ++count_;
    }
  }

  // The bits of all needles.
  constexpr uint32_t All() const { return all_; }

  // The bits among `wanted` of the needles that occur in `text`.
  uint32_t Find(StrView text, uint32_t wanted) const;
  // Whether any needle among `wanted` occurs in `text`.
  bool Any(StrView text, uint32_t wanted) const;
  bool Any(StrView text) const { return Any(text, all_); }

 private:
  struct Needle {
    char16_t text[kMaxLength] = {};
    uint8_t length = 0;
  };

  static constexpr char16_t Fold(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
  }
  bool Matches(uint32_t bit, StrView text, size_t at) const;

  Needle needles_[kMaxNeedles] = {};
  uint32_t first_[128] = {};
  uint32_t all_ = 0;
  size_t count_ = 0;
};

}  // namespace qblx
