/*
 * Runs a program's memory as numbered blocks. An address keeps the block index in its high 32 bits
 * and the byte offset in its low 32. Index 0 reads as null, and index 1 holds the globals once
 * Start has sized it. Loads and stores go through At, which turns a bad address into a PbError
 * carrying the current file and line. A string slot holds the address of a runtime block of
 * two-byte units, low byte first, ended by a zero unit. Lists, maps and arrays live in vectors and
 * are named by 1-based ids stored in struct fields: InitStruct creates them, ClearStruct empties
 * them, and CopyValue copies them deeply.
 */
#include "runtime/machine.h"

#include <algorithm>
#include <cmath>

#include "runtime/ast.h"
#include "runtime/text.h"

namespace qblx::pbrun {

// Width in bytes of a basic type. Every type not listed, D included, takes 8 bytes. Structs and
// strings held by value get their size from SizeOfType instead.
size_t BasicSize(Bt bt) {
  switch (bt) {
    case Bt::B:
    case Bt::A:
      return 1;
    case Bt::C:
    case Bt::W:
    case Bt::U:
      return 2;
    case Bt::L:
    case Bt::F:
      return 4;
    default:
      return 8;
  }
}

// Slot 0 is left empty so that index 0 fails as null. Slot 1 is alive but zero-sized until Start
// gives it the globals.
Machine::Machine(const Program& p, uint64_t limit) : program(p), maxSteps(limit) {
  blocks_.resize(2);
  blocks_[1].data = std::make_unique<uint8_t[]>(0);
  blocks_[1].alive = true;
  frames.push_back(kGlobals);
}

void Machine::Start() {
  // The size must fit a 32-bit offset and maxMemory. liveBytes_ is assigned rather than added to,
  // so Start must run before any NewBlock, or the earlier blocks would drop out of the count.
  if (program.globalSize > 0xFFFFFFFFu || program.globalSize > maxMemory) Fail("Out of memory.");
  liveBytes_ = program.globalSize;
  blocks_[1].data = std::make_unique<uint8_t[]>(program.globalSize);
  blocks_[1].size = uint32_t(program.globalSize);
}

void Machine::Fail(const std::string& text) const { throw PbError{file, line, text}; }

void Machine::Write(const std::string& text) {
  // The output is capped at 64 MiB (64 << 20 bytes). onLine sees each text after it has been
  // appended.
  if (out.size() + text.size() > (size_t(64) << 20)) Fail("The program's output is too large.");
  out += text;
  if (onLine) onLine(text);
}

uint64_t Machine::Room() const {
  // The records of the blocks count too: a freed block of the program keeps
  // its record for good.
  const uint64_t used = liveBytes_ + uint64_t(blocks_.size()) * sizeof(Block);
  // Gives 0 instead of wrapping below zero when the records alone pass maxMemory.
  return maxMemory > used ? maxMemory - used : 0;
}

uint64_t Machine::NewBlock(size_t size, Owner owner) {
  // Only runtime blocks reuse a freed index, and only while more than kRecycleDelay are queued.
  // Program and frame blocks always get a new record. A new record costs sizeof(Block) in the room
  // check.
  const bool recycle = owner == Owner::Runtime && recycled_.size() > kRecycleDelay;
  if (size > 0xFFFFFFFFu || size + (recycle ? 0 : sizeof(Block)) > Room()) Fail("Out of memory.");
  uint32_t index;
  if (recycle) {
    // The runtime's own blocks (characters of strings, elements, arrays) come
    // back only after thousands of others were freed: a pointer kept to one
    // still meets a freed block for long, and a program that keeps changing
    // its strings runs in bounded memory.
    index = recycled_.front();
    recycled_.pop_front();
  } else {
    // kMaxBlocks bounds the record vector, because freed records are never removed.
    if (blocks_.size() >= kMaxBlocks) Fail("Out of memory.");
    index = uint32_t(blocks_.size());
    blocks_.emplace_back();
  }
  liveBytes_ += size;
  Block& b = blocks_[index];
  b.data = std::make_unique<uint8_t[]>(size);  // zeroed
  b.size = uint32_t(size);
  b.alive = true;
  b.owner = owner;
  // The returned address always has offset 0. For example, index 5 gives 0x500000000.
  return uint64_t(index) << 32;
}

void Machine::FreeBlock(uint64_t address) {
  const uint64_t index = address >> 32;
  // Freeing null does nothing. Any other address must be the start of a live block past the
  // globals that no frame owns.
  if (address == 0) return;
  if ((address & 0xFFFFFFFFu) != 0 || index < 2 || index >= blocks_.size() ||
      !blocks_[index].alive || blocks_[index].owner == Owner::Frame)
    Fail("The memory freed is no block of AllocateMemory.");
  Block& b = blocks_[index];
  // The record stays with alive false, so later access reports freed memory. Only runtime blocks
  // are queued for reuse.
  b.alive = false;
  liveBytes_ -= b.size;
  b.data.reset();
  b.size = 0;
  if (b.owner == Owner::Runtime) recycled_.push_back(uint32_t(index));
}

void Machine::FreeMemory(uint64_t address) {
  const uint64_t index = address >> 32;
  // Frees on behalf of the program. A live runtime block, which FreeBlock alone would accept, is
  // refused here. Dead or out-of-range addresses get FreeBlock's message.
  if (address != 0 && index < blocks_.size() && blocks_[index].alive && blocks_[index].owner != Owner::Program)
    Fail("The memory freed is no block of AllocateMemory.");
  FreeBlock(address);
}

// Size of the whole block; the offset is ignored. Null and the globals block fail.
size_t Machine::BlockSize(uint64_t address) {
  const uint64_t index = address >> 32;
  if (index < 2 || index >= blocks_.size() || !blocks_[index].alive)
    Fail("Invalid memory access.");
  return blocks_[index].size;
}

// The checks run in this order so the message names the first cause. A span may end exactly at the
// block's end. For example, an 8-byte block with offset 6 and size 4 gives 10 > 8 and fails.
uint8_t* Machine::At(uint64_t address, size_t size) {
  const uint64_t index = address >> 32;
  const uint64_t offset = address & 0xFFFFFFFFu;
  if (index == 0) Fail("Invalid memory access: null pointer.");
  if (index >= blocks_.size()) Fail("Invalid memory access.");
  Block& b = blocks_[index];
  if (!b.alive) Fail("Invalid memory access: the memory was freed.");
  if (offset + size > b.size) Fail("Invalid memory access: outside the memory block.");
  return b.data.get() + offset;
}

// Each call level has one frame-owned block whose index is kept across calls. The address for a
// level therefore stays the same, while the memory is zeroed or replaced to fit `size`.
uint64_t Machine::FrameBlock(int level, size_t size) {
  if (frameBlocks_.size() <= size_t(level)) frameBlocks_.resize(size_t(level) + 1, 0);
  if (frameBlocks_[size_t(level)] == 0) {
    // A zero-byte block only claims the record. The data is made below.
    const uint32_t index = uint32_t(NewBlock(0, Owner::Frame) >> 32);
    frameBlocks_[size_t(level)] = index;
  }
  Block& b = blocks_[frameBlocks_[size_t(level)]];
  if (size > 0xFFFFFFFFu) Fail("Out of memory.");
  if (b.size == size && b.data) {
    std::memset(b.data.get(), 0, size);
  } else {
    // The room check applies only to growth. Shrinking always succeeds and gives bytes back to
    // liveBytes_.
    if (size > b.size && size - b.size > Room()) Fail("Out of memory.");
    liveBytes_ = liveBytes_ - b.size + size;
    b.data = std::make_unique<uint8_t[]>(size);
    b.size = uint32_t(size);
  }
  return uint64_t(frameBlocks_[size_t(level)]) << 32;
}

// B and W are widened with their sign, while A, C and U are read unsigned. F and D are rounded
// with nearbyint, so 2.5 gives 2 in the default rounding mode.
int64_t Machine::LoadI(uint64_t a, Bt bt) {
  const uint8_t* p = At(a, BasicSize(bt));
  switch (bt) {
    case Bt::B: return int8_t(p[0]);
    case Bt::A: return p[0];
    case Bt::W: { int16_t v; std::memcpy(&v, p, 2); return v; }
    case Bt::C:
    case Bt::U: { uint16_t v; std::memcpy(&v, p, 2); return v; }
    case Bt::L: { int32_t v; std::memcpy(&v, p, 4); return v; }
    case Bt::F: { float v; std::memcpy(&v, p, 4); return int64_t(std::nearbyint(double(v))); }
    case Bt::D: { double v; std::memcpy(&v, p, 8); return int64_t(std::nearbyint(v)); }
    default: { int64_t v; std::memcpy(&v, p, 8); return v; }
  }
}

// Stores keep only the type's width. For example, 300 stored as A leaves 44 (0x12C cut to 0x2C).
void Machine::StoreI(uint64_t a, Bt bt, int64_t v) {
  uint8_t* p = At(a, BasicSize(bt));
  switch (bt) {
    case Bt::B:
    case Bt::A: p[0] = uint8_t(v); break;
    case Bt::C:
    case Bt::W:
    case Bt::U: { const uint16_t x = uint16_t(v); std::memcpy(p, &x, 2); break; }
    case Bt::L: { const uint32_t x = uint32_t(v); std::memcpy(p, &x, 4); break; }
    case Bt::F: { const float x = float(v); std::memcpy(p, &x, 4); break; }
    case Bt::D: { const double x = double(v); std::memcpy(p, &x, 8); break; }
    default: std::memcpy(p, &v, 8);
  }
}

double Machine::LoadD(uint64_t a, Bt bt) {
  if (bt == Bt::F) {
    float v;
    std::memcpy(&v, At(a, 4), 4);
    return v;
  }
  if (bt == Bt::D) {
    double v;
    std::memcpy(&v, At(a, 8), 8);
    return v;
  }
  // Any type other than F and D is read as an integer and widened.
  return double(LoadI(a, bt));
}

void Machine::StoreD(uint64_t a, Bt bt, double v) {
  if (bt == Bt::F) {
    const float x = float(v);
    std::memcpy(At(a, 4), &x, 4);
  } else if (bt == Bt::D) {
    std::memcpy(At(a, 8), &v, 8);
  } else {
    // NaN and infinities are stored as 0. Clamping to ±9.2e18 keeps the conversion inside int64's
    // range of about ±9.22e18.
    if (!std::isfinite(v)) v = 0;
    StoreI(a, bt, int64_t(std::nearbyint(std::fmax(std::fmin(v, 9.2e18), -9.2e18))));
  }
}

// The bytes of the characters at `p` up to a zero (not included) or
// `maxUnits`; a text that runs to the block's end without a zero stops there
// when no limit is given.
std::string_view Machine::UnitBytes(uint64_t p, int64_t maxUnits) {
  // At(p, 0) rejects null, freed and out-of-range addresses before the raw block is read.
  At(p, 0);
  const Block& b = blocks_[p >> 32];
  const size_t offset = size_t(p & 0xFFFFFFFFu);
  const uint8_t* data = b.data.get() + offset;
  const size_t room = b.size - offset;
  size_t at = 0;
  // Steps one two-byte unit at a time. With room 5 and no limit, at 4 the next unit needs 6 > 5
  // while at != room, so it fails. With room 4 it stops cleanly.
  for (; maxUnits < 0 || int64_t(at / 2) < maxUnits; at += 2) {
    if (at + 2 > room) {
      if (maxUnits < 0 && at == room) break;
      Fail("Invalid memory access: outside the memory block.");
    }
    if (data[at] == 0 && data[at + 1] == 0) break;
  }
  return std::string_view(reinterpret_cast<const char*>(data), at);
}

// Joins each byte pair, low byte first, into one unit.
std::u16string Machine::ReadUnits(uint64_t p, int64_t maxUnits) {
  const std::string_view bytes = UnitBytes(p, maxUnits);
  std::u16string units(bytes.size() / 2, u'\0');
  for (size_t k = 0; k < units.size(); ++k)
    units[k] = char16_t(uint8_t(bytes[2 * k]) | (uint8_t(bytes[2 * k + 1]) << 8));
  return units;
}

std::string Machine::LoadS(uint64_t a) {
  // The slot holds a block address, and 0 stands for the empty string.
  const uint64_t p = uint64_t(LoadI(a, Bt::I));
  if (p == 0) return std::string();
  const std::string_view bytes = UnitBytes(p, -1);
  // ASCII text, the most of it, without the trip through UTF-16.
  std::string text(bytes.size() / 2, '\0');
  for (size_t k = 0; k < text.size(); ++k) {
    const uint8_t lo = uint8_t(bytes[2 * k]), hi = uint8_t(bytes[2 * k + 1]);
    // The first unit above 0x7F sends the whole text through ReadUnits and FromUnits instead.
    if (hi != 0 || lo >= 0x80) return FromUnits(ReadUnits(p, -1));
    text[k] = char(lo);
  }
  return text;
}

void Machine::StoreS(uint64_t a, std::string v) {
  // The old address is read before the new block is made. It is freed only once the slot holds the
  // new pointer, so the new block can never take the old one's index.
  if (v.size() > kMaxString) Fail("String too long.");
  const uint64_t old = uint64_t(LoadI(a, Bt::I));
  bool ascii = true;
  for (char c : v)
    if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
  const std::u16string units = ascii ? std::u16string() : ToUnits(v);
  const size_t count = ascii ? v.size() : units.size();
  // One unit more than the text. That last unit stays zero from NewBlock and ends the string, so
  // "ab" becomes 61 00 62 00 00 00.
  const uint64_t p = NewBlock((count + 1) * 2, Owner::Runtime);
  uint8_t* bytes = At(p, (count + 1) * 2);
  for (size_t k = 0; k < count; ++k) {
    const char16_t c = ascii ? char16_t(static_cast<unsigned char>(v[k])) : units[k];
    bytes[2 * k] = uint8_t(c & 0xFF);
    bytes[2 * k + 1] = uint8_t(c >> 8);
  }
  StoreI(a, Bt::I, int64_t(p));
  if (old) FreeBlock(old);
}

uint64_t Machine::StringAddress(uint64_t a) {
  // A null slot first receives an empty string, a block holding only the zero unit, so a real
  // address always comes back.
  if (LoadI(a, Bt::I) == 0) StoreS(a, std::string());
  return uint64_t(LoadI(a, Bt::I));
}

std::string Machine::LoadFixed(uint64_t a, uint32_t n) {
  // Checks that all n units lie in the block. ReadUnits then stops at the first zero unit or at n.
  At(a, size_t(n) * 2);
  return FromUnits(ReadUnits(a, n));
}

void Machine::StoreFixed(uint64_t a, uint32_t n, const std::string& v) {
  std::u16string units = ToUnits(v);
  // The text is cut or zero-padded to exactly n units. With n = 3, "abcd" keeps "abc" with no
  // ending zero.
  units.resize(n, u'\0');
  uint8_t* bytes = At(a, size_t(n) * 2);
  for (size_t k = 0; k < n; ++k) {
    bytes[2 * k] = uint8_t(units[k] & 0xFF);
    bytes[2 * k + 1] = uint8_t(units[k] >> 8);
  }
}


// Structs by value take their definition's size, and fixed strings take 2 bytes per unit. Pointers
// and the rest use BasicSize.
size_t Machine::SizeOfType(const Type& t) const {
  if (t.bt == Bt::Struct && !t.ptr) return program.structs[size_t(t.sid)].size;
  if (t.bt == Bt::S && t.fixed && !t.ptr) return size_t(t.fixed) * 2;
  return BasicSize(t.bt);
}

int64_t Machine::NewList(const Type& elem) {
  auto l = std::make_unique<ListObj>();
  l->elem = elem;
  l->elemSize = SizeOfType(elem);
  lists_.push_back(std::move(l));
  // Ids are 1-based positions in the vector, so 0 stays "not initialised". Objects are never
  // removed, so an id stays valid for the run.
  return int64_t(lists_.size());
}

int64_t Machine::NewMap(const Type& elem) {
  auto l = std::make_unique<MapObj>();
  l->elem = elem;
  l->elemSize = SizeOfType(elem);
  maps_.push_back(std::move(l));
  return int64_t(maps_.size());
}

int64_t Machine::NewArray(const Type& elem, std::vector<int64_t> sizes) {
  auto a = std::make_unique<ArrayObj>();
  a->elem = elem;
  a->elemSize = SizeOfType(elem);
  ResizeArray(*a, std::move(sizes), false);
  arrays_.push_back(std::move(a));
  return int64_t(arrays_.size());
}

// Negative sizes count as 0. Each dimension and the product are limited to 2^26 elements, so count
// * s stays below 2^52. A zero element size becomes 1 so the block still has bytes.
void Machine::ResizeArray(ArrayObj& a, std::vector<int64_t> sizes, bool keep) {
  size_t count = 1;
  for (int64_t& s : sizes) {
    if (s < 0) s = 0;
    if (s > (int64_t(1) << 26) || count * size_t(s) > (size_t(1) << 26))
      Fail("Array too large.");
    count *= size_t(s);
  }
  if (a.elemSize == 0) a.elemSize = 1;
  const uint64_t block = NewBlock(count * a.elemSize, Owner::Runtime);
  // Element i is split into indices with the last dimension fastest. For example, with old sizes
  // {2,3} and new {3,2}, i = 3 gives indices (1,1), and old = 1 + 1*3 = 4. A zero dimension makes
  // count 0, so no modulo by zero runs.
  if (keep && a.block && sizes.size() == a.sizes.size()) {
    // Each element keeps its indices; the ones outside the new sizes go.
    std::vector<bool> moved(a.count, false);
    for (size_t i = 0; i < count; ++i) {
      size_t rest = i, old = 0, scale = 1;
      bool inside = true;
      for (size_t k = sizes.size(); k-- > 0;) {
        const size_t index = rest % size_t(sizes[k]);
        rest /= size_t(sizes[k]);
        if (index >= size_t(a.sizes[k])) inside = false;
        old += index * scale;
        scale *= size_t(a.sizes[k]);
      }
      if (inside) {
        // The bytes move as they are, so a string element's pointer moves with them. Only the old
        // elements left unmoved are cleared.
        std::memcpy(At(block + i * a.elemSize, a.elemSize), At(a.block + old * a.elemSize, a.elemSize),
                    a.elemSize);
        moved[old] = true;
      } else {
        InitValue(block + i * a.elemSize, a.elem);
      }
    }
    for (size_t i = 0; i < a.count; ++i)
      if (!moved[i]) ClearValue(a.block + i * a.elemSize, a.elem);
  } else {
    for (size_t i = 0; i < count; ++i) InitValue(block + i * a.elemSize, a.elem);
    for (size_t i = 0; a.block && i < a.count; ++i) ClearValue(a.block + i * a.elemSize, a.elem);
  }
  // The old block is freed after the new one was made and filled, since the copies read from it.
  if (a.block) FreeBlock(a.block);
  a.block = block;
  a.count = count;
  a.sizes = std::move(sizes);
}

ListObj& Machine::List(int64_t id) {
  // Any id outside 1..size, 0 included, fails.
  if (id <= 0 || size_t(id) > lists_.size()) Fail("The list is not initialised.");
  return *lists_[size_t(id) - 1];
}
ArrayObj& Machine::Array(int64_t id) {
  if (id <= 0 || size_t(id) > arrays_.size()) Fail("The array is not initialised.");
  return *arrays_[size_t(id) - 1];
}
MapObj& Machine::Map(int64_t id) {
  if (id <= 0 || size_t(id) > maps_.size()) Fail("The map is not initialised.");
  return *maps_[size_t(id) - 1];
}

uint64_t Machine::NewElement(const Type& elem, size_t size) {
  // At least one byte, so an element of size 0 still gets its own block.
  const uint64_t a = NewBlock(size == 0 ? 1 : size, Owner::Runtime);
  InitValue(a, elem);
  return a;
}

void Machine::FreeElement(uint64_t address, const Type& elem) {
  // Nested strings and objects are released before the block itself goes.
  ClearValue(address, elem);
  FreeBlock(address);
}

void Machine::ClearList(ListObj& l) {
  for (uint64_t a : l.items) FreeElement(a, l.elem);
  l.items.clear();
  // current goes back to -1 once the list is empty.
  l.current = -1;
}

void Machine::ClearMap(MapObj& m) {
  for (auto& item : m.items) FreeElement(item.second, m.elem);
  m.items.clear();
  m.index.clear();
  m.current = -1;
}

// Only dynamic structs held by value need work here. Everything else is already zero from
// NewBlock.
void Machine::InitValue(uint64_t address, const Type& t) {
  if (t.bt == Bt::Struct && !t.ptr && program.structs[size_t(t.sid)].dynamic)
    InitStruct(address, t.sid);
}

void Machine::ClearValue(uint64_t address, const Type& t) {
  // Pointers and fixed strings own nothing to free.
  if (t.ptr || t.fixed) return;
  if (t.bt == Bt::S) {
    const uint64_t p = uint64_t(LoadI(address, Bt::I));
    // The slot is zeroed before the block is freed, so it never holds a dead address.
    StoreI(address, Bt::I, 0);
    if (p) FreeBlock(p);
  } else if (t.bt == Bt::Struct && program.structs[size_t(t.sid)].dynamic) {
    ClearStruct(address, t.sid);
  }
}

void Machine::CopyValue(uint64_t from, uint64_t to, const Type& t) {
  // Plain values are moved with memmove, strings get a new copy of their text, and structs are
  // copied field by field.
  if (from == to) return;
  if (t.ptr || t.fixed || (t.bt != Bt::S && t.bt != Bt::Struct)) {
    const size_t size = SizeOfType(t);
    std::memmove(At(to, size), At(from, size), size);
    return;
  }
  if (t.bt == Bt::S) {
    StoreS(to, LoadS(from));
    return;
  }
  const StructDef& s = program.structs[size_t(t.sid)];
  // Both whole structs are checked before any field is touched.
  At(from, s.size);
  At(to, s.size);
  for (const Field& f : s.fields) {
    const uint64_t a = from + f.offset, b = to + f.offset;
    switch (f.kind) {
      case Kind::List: {
        ListObj& src = List(LoadI(a, Bt::I));
        ListObj& dst = List(LoadI(b, Bt::I));
        // The destination keeps its own list id, and its items are replaced with fresh copies.
        // Equal objects are skipped, because clearing dst would also empty src.
        if (&src == &dst) break;
        ClearList(dst);
        for (uint64_t item : src.items) {
          const uint64_t copy = NewElement(dst.elem, dst.elemSize);
          CopyValue(item, copy, dst.elem);
          dst.items.push_back(copy);
        }
        dst.current = src.current;
        break;
      }
      case Kind::Map: {
        MapObj& src = Map(LoadI(a, Bt::I));
        MapObj& dst = Map(LoadI(b, Bt::I));
        if (&src == &dst) break;
        ClearMap(dst);
        for (const auto& [key, item] : src.items) {
          const uint64_t copy = NewElement(dst.elem, dst.elemSize);
          CopyValue(item, copy, dst.elem);
          // The index is rebuilt from the positions of the copied items. current is not copied,
          // unlike for lists.
          dst.index.emplace(key, dst.items.size());
          dst.items.emplace_back(key, copy);
        }
        break;
      }
      case Kind::Array: {
        ArrayObj& src = Array(LoadI(a, Bt::I));
        ArrayObj& dst = Array(LoadI(b, Bt::I));
        if (&src == &dst) break;
        // dst takes src's shape, and its old elements are cleared and dropped.
        ResizeArray(dst, src.sizes, false);
        for (size_t k = 0; k < src.count; ++k)
          CopyValue(src.block + k * src.elemSize, dst.block + k * dst.elemSize, dst.elem);
        break;
      }
      case Kind::Scalar: {
        const size_t size = SizeOfType(f.type);
        // A negative count means a single value, and 0 copies nothing.
        const int64_t n = f.count < 0 ? 1 : f.count;
        for (int64_t i = 0; i < n; ++i) CopyValue(a + size_t(i) * size, b + size_t(i) * size, f.type);
        break;
      }
    }
  }
}

void Machine::InitStruct(uint64_t address, int sid) {
  const StructDef& s = program.structs[size_t(sid)];
  At(address, s.size);
  for (const Field& f : s.fields) {
    const uint64_t a = address + f.offset;
    switch (f.kind) {
      case Kind::List: StoreI(a, Bt::I, NewList(f.type)); break;
      case Kind::Map: StoreI(a, Bt::I, NewMap(f.type)); break;
      case Kind::Array: StoreI(a, Bt::I, NewArray(f.type, f.dimSizes)); break;
      case Kind::Scalar:
        if (f.type.bt == Bt::Struct && !f.type.ptr) {
          const size_t size = SizeOfType(f.type);
          // The count works as for copies. With -1, max(-1, 1) = 1 runs once, while 0 runs none.
          for (int64_t i = 0; i < std::max<int64_t>(f.count, 1) && (f.count != 0); ++i)
            InitValue(a + size_t(i) * size, f.type);
        }
        break;
    }
  }
}

void Machine::ClearStruct(uint64_t address, int sid) {
  const StructDef& s = program.structs[size_t(sid)];
  At(address, s.size);
  for (const Field& f : s.fields) {
    const uint64_t a = address + f.offset;
    switch (f.kind) {
      case Kind::List: {
        const int64_t id = LoadI(a, Bt::I);
        // Ids outside the vectors, such as 0 in zeroed memory, are skipped. The objects and their
        // ids stay, and only their contents go.
        if (id > 0 && size_t(id) <= lists_.size()) ClearList(List(id));
        break;
      }
      case Kind::Map: {
        const int64_t id = LoadI(a, Bt::I);
        if (id > 0 && size_t(id) <= maps_.size()) ClearMap(Map(id));
        break;
      }
      case Kind::Array: {
        const int64_t id = LoadI(a, Bt::I);
        if (id > 0 && size_t(id) <= arrays_.size()) {
          ArrayObj& arr = Array(id);
          // The array keeps its block and shape, and only what its elements own is freed.
          for (size_t i = 0; i < arr.count; ++i) ClearValue(arr.block + i * arr.elemSize, arr.elem);
        }
        break;
      }
      case Kind::Scalar: {
        const size_t size = SizeOfType(f.type);
        const int64_t n = f.count < 0 ? 1 : f.count;
        for (int64_t i = 0; i < n; ++i) ClearValue(a + size_t(i) * size, f.type);
        break;
      }
    }
  }
}

}  // namespace qblx::pbrun
