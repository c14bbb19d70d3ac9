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

#include "text/text.h"

namespace qblx {

class NeedleSet {
 public:
  static constexpr size_t kMaxNeedles = 32;
  static constexpr size_t kMaxLength = 15;

  // Needle i (in the order given) answers to bit 1 << i. Each is printable
  // ASCII, not empty and at most kMaxLength characters long; anything else
  // fails (at compile time for a constexpr set), since a needle left out
  // would make a pass skip lines it needs.
  constexpr NeedleSet(std::initializer_list<std::string_view> needles) {
    if (needles.size() > kMaxNeedles) throw std::length_error("too many needles");
    for (std::string_view needle : needles) {
      if (needle.empty() || needle.size() > kMaxLength)
        throw std::length_error("needle empty or too long");
      Needle& n = needles_[count_];
      n.length = uint8_t(needle.size());
      for (size_t k = 0; k < needle.size(); ++k) {
        if (needle[k] < 0x20 || needle[k] >= 0x7F)
          throw std::invalid_argument("needle not printable ASCII");
        n.text[k] = Fold(char16_t(needle[k]));
      }
      const uint32_t bit = uint32_t(1) << count_;
      Mark(first_, n.text[0], bit);
      PlaceInAutomaton(n);
      if (n.length == 1) {
        for (uint32_t& entry : second_) entry |= bit;
        single_ |= bit;
      } else {
        Mark(second_, n.text[1], bit);
      }
      for (size_t lane = 0; lane < 16; ++lane) {
        n.lanes[0][lane] = uint8_t(n.text[0] | 0x20);
        n.lanes[1][lane] = uint8_t(n.text[n.length > 1 ? 1 : 0] | 0x20);
      }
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
  // The bits among `wanted` of the needles found up to where the scan finds
  // the first one (0 when none occurs).
  uint32_t FindFirst(StrView text, uint32_t wanted) const { return Scan(text, wanted, true); }
  // The bits of all needles that occur in `text`, found by one pass of a
  // shift-and automaton over it: a few operations per character and no
  // branch, where the vector scan's work grows with the needles wanted.
  uint32_t FindAll(StrView text) const;
  // Whether FindAll runs the automaton (the needles fit its 128 positions)
  // rather than the vector scan.
  constexpr bool FindsAllInOnePass() const { return automatonHoldsAll_; }

 private:
  struct Needle {
    // Its first and second characters with bit 0x20 set, sixteen times each:
    // the vector scan compares the text so (letters then match in either
    // case; other characters may give a false candidate, which the full
    // comparison drops).
    alignas(16) uint8_t lanes[2][16] = {};
    char16_t text[kMaxLength] = {};
    uint8_t length = 0;
  };

  static constexpr char16_t Fold(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
  }
  // The table entry of a character: every character outside printable ASCII
  // shares the last entry, which no needle character uses.
  static constexpr size_t Slot(char16_t c) { return c < 0x7F ? c : 0x7F; }
  static constexpr void Mark(uint32_t (&table)[128], char16_t folded, uint32_t bit) {
    table[folded] |= bit;
    if (folded >= u'a' && folded <= u'z') table[folded - 32] |= bit;
  }
  // Gives the needle its positions in the automaton: a run of bits in one of
  // its words, one bit per character.
  constexpr void PlaceInAutomaton(Needle& needle) {
    size_t word = 0;
    while (word < 2 && placed_[word] + needle.length > 64) ++word;
    if (word == 2) {
      automatonHoldsAll_ = false;
      return;
    }
    const size_t first = placed_[word];
    placed_[word] += needle.length;
    for (size_t k = 0; k < needle.length; ++k) {
      const uint64_t position = uint64_t(1) << (first + k);
      const char16_t c = needle.text[k];
      accepts_[c][word] |= position;
      if (c >= u'a' && c <= u'z') accepts_[c - 32][word] |= position;
    }
    starts_[word] |= uint64_t(1) << first;
    const size_t last = first + needle.length - 1;
    ends_[word] |= uint64_t(1) << last;
    endingAt_[word][last] = uint32_t(1) << count_;
  }
  // The needles among `candidates` that occur at `at`, whose first two
  // characters are known to match.
  uint32_t Matching(uint32_t candidates, StrView text, size_t at) const;
  // The needles among `wanted` found in `text`; with `anyIsEnough` the scan
  // stops at the first one found.
  uint32_t Scan(StrView text, uint32_t wanted, bool anyIsEnough) const;
  // Bit k set when position `at` + k of `data` may start one of the needles
  // in `pending`, for 16 positions (`wide`) or 8; the text must hold one
  // character more than the positions.
  uint32_t CandidateBits(const char16_t* data, size_t at, bool wide, uint32_t pending) const;

  Needle needles_[kMaxNeedles] = {};
  // Needles by their first and by their second character (a one-character
  // needle is under every second character).
  uint32_t first_[128] = {};
  uint32_t second_[128] = {};
  uint32_t single_ = 0;  // the one-character needles
  // The automaton of FindAll. Its state has a bit per character of every
  // needle, set while the text read so far ends with the needle up to that
  // character; a character keeps the bits it `accepts_` of the state shifted
  // by one, with every needle's start bit added.
  uint64_t accepts_[128][2] = {};
  uint64_t starts_[2] = {};
  uint64_t ends_[2] = {};
  uint32_t endingAt_[2][64] = {};  // the needle whose last character a bit is
  size_t placed_[2] = {};          // bits given out in each word
  bool automatonHoldsAll_ = true;
  uint32_t all_ = 0;
  size_t count_ = 0;
};

}  // namespace qblx
