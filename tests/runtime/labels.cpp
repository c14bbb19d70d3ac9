/*
 * Records labels and their uses while the program is read, then checks and fills in those uses in
 * one pass at the end; it also turns Data values into bytes. Id creates a blank label on its first
 * mention, so a use may come before the label is defined. Resolve must run after every label is
 * defined, because a label still undefined at that point fails there.
 */
#include "runtime/labels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qblx::pbrun {

int LabelTable::Id(const std::string& key) {
  // ids_ maps each key to its index in labels_; a new key gets the next index, so with three
  // labels already stored the fourth key gets 3.
  if (const auto found = ids_.find(key); found != ids_.end()) return found->second;
  ids_[key] = int(labels_.size());
  labels_.emplace_back();
  return int(labels_.size()) - 1;
}

const LabelTable::Label* LabelTable::Find(const std::string& key) const {
  const auto found = ids_.find(key);
  // The pointer points into labels_, so a later Id that adds a label may reallocate the vector and
  // leave the pointer dangling.
  return found == ids_.end() ? nullptr : &labels_[size_t(found->second)];
}

void LabelTable::Resolve(std::vector<uint8_t>& data, std::vector<size_t>& addresses) const {
  auto fail = [](const Tok& at, const std::string& text) { throw PbError{at.file, at.line, text}; };
  for (const Use& use : uses_) {
    const Label& label = labels_[size_t(use.id)];
    const std::string name(use.at.text);
    if (!label.defined) fail(use.at, "Label not found: " + name + ".");
    // Only Goto and Gosub want a code label; Restore, Address and AddressInData all want a label
    // of a DataSection.
    const bool wantsData = use.kind != UseKind::Goto && use.kind != UseKind::Gosub;
    if (wantsData != label.data) {
      // fail throws, so these checks are tried in order and the first one that matches picks the
      // message.
      if (use.kind == UseKind::Restore) fail(use.at, "'" + name + "' is not a label of a DataSection.");
      if (wantsData) fail(use.at, "Not supported by the test runtime: the address of a code label.");
      fail(use.at, "'" + name + "' is a label of a DataSection.");
    }
    switch (use.kind) {
      case UseKind::Goto:
        // use.blocks holds the blocks around the Goto, so it may jump only to a label in its own
        // block or in one that encloses it.
        if (std::find(use.blocks.begin(), use.blocks.end(), label.block) == use.blocks.end())
          fail(use.at, "Not supported by the test runtime: a Goto into a block.");
        break;
      case UseKind::Gosub:
        if (!label.top) fail(use.at, "Not supported by the test runtime: a Gosub to a label inside a block.");
        break;
      case UseKind::AddressInData: {
        const uint64_t v = label.offset;
        // The label's offset from the start of the data is written into the 8-byte slot;
        // LoadDataSection later adds the data's base address to each slot listed in addresses.
        std::memcpy(data.data() + use.dataAt, &v, 8);
        addresses.push_back(use.dataAt);
        break;
      }
      // Restore and Address write through use.offset, which must still point at a live value when
      // Resolve runs.
      default:
        *use.offset = label.offset;
    }
  }
}

void AppendNumber(std::vector<uint8_t>& data, Bt bt, bool isFloat, int64_t i, double d) {
  uint8_t bytes[8] = {};
  if (bt == Bt::F) {
    const float v = float(isFloat ? d : double(i));
    std::memcpy(bytes, &v, 4);
  } else if (bt == Bt::D) {
    const double v = isFloat ? d : double(i);
    std::memcpy(bytes, &v, 8);
  } else {
    // A float stored in an integer type is rounded to the nearest integer, with halves going away
    // from zero (2.5 gives 3); NaN and infinities give 0.
    const int64_t v = isFloat ? (std::isfinite(d) ? int64_t(std::llround(d)) : 0) : i;
    std::memcpy(bytes, &v, 8);  // little-endian: a smaller type keeps the low bytes
  }
  // Only BasicSize(bt) of the 8 bytes are appended; for example, a 4-byte float or int keeps the
  // first four.
  data.insert(data.end(), bytes, bytes + BasicSize(bt));
}

void AppendString(std::vector<uint8_t>& data, const std::string& s) {
  // Each UTF-16 unit is stored as two bytes, low byte first.
  auto unit = [&](uint32_t u) {
    data.push_back(uint8_t(u & 0xFF));
    data.push_back(uint8_t(u >> 8));
  };
  for (size_t k = 0; k < s.size();) {
    const auto c = static_cast<unsigned char>(s[k]);
    // The lead byte gives the length of the sequence; continuation bytes are not checked, only
    // their low six bits are taken.
    size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    uint32_t v = n == 4 ? (c & 0x07u) : n == 3 ? (c & 0x0Fu) : n == 2 ? (c & 0x1Fu) : c;
    // A sequence cut short at the end of the string is taken as one byte, which becomes the code
    // point of the same value.
    if (k + n > s.size()) {
      n = 1;
      v = c;
    }
    // For example, C3 A9 gives n=2 and v=0x03, then (0x03<<6)|0x29 = 0xE9.
    for (size_t j = 1; j < n; ++j) v = (v << 6) | (static_cast<unsigned char>(s[k + j]) & 0x3Fu);
    k += n;
    // Code points above the BMP become a surrogate pair: U+1F600 gives 0xF600, then 0xD800+0x3D =
    // 0xD83D and 0xDC00+0x200 = 0xDE00.
    if (v >= 0x10000) {
      v -= 0x10000;
      unit(0xD800 + (v >> 10));
      unit(0xDC00 + (v & 0x3FF));
    } else {
      unit(v);
    }
  }
  // The terminating zero is what ReadStmt stops at.
  unit(0);
}

}  // namespace qblx::pbrun
