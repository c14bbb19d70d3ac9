#include "runtime/machine.h"

#include <algorithm>
#include <cmath>

#include "runtime/ast.h"

namespace qblx::pbrun {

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

Machine::Machine(const Program& p, uint64_t limit) : program(p), maxSteps(limit) {
  blocks_.resize(2);
  blocks_[1].data = std::make_unique<uint8_t[]>(0);
  blocks_[1].alive = true;
  strings_.emplace_back();  // number 0: no string
  frames.push_back(kGlobals);
}

void Machine::Start() {
  if (program.globalSize > 0xFFFFFFFFu || program.globalSize > maxMemory) Fail("Out of memory.");
  liveBytes_ = program.globalSize;
  blocks_[1].data = std::make_unique<uint8_t[]>(program.globalSize);
  blocks_[1].size = uint32_t(program.globalSize);
}

void Machine::Fail(const std::string& text) const { throw PbError{file, line, text}; }

uint64_t Machine::NewBlock(size_t size) {
  if (blocks_.size() >= kMaxBlocks || size > 0xFFFFFFFFu || size > maxMemory - std::min(maxMemory, liveBytes_))
    Fail("Out of memory.");
  liveBytes_ += size;
  Block b;
  b.data = std::make_unique<uint8_t[]>(size);  // zeroed
  b.size = uint32_t(size);
  b.alive = true;
  blocks_.push_back(std::move(b));
  return uint64_t(blocks_.size() - 1) << 32;
}

void Machine::FreeBlock(uint64_t address) {
  const uint64_t index = address >> 32;
  if (address == 0) return;
  if ((address & 0xFFFFFFFFu) != 0 || index < 2 || index >= blocks_.size() ||
      !blocks_[index].alive || blocks_[index].frame)
    Fail("The memory freed is no block of AllocateMemory.");
  blocks_[index].alive = false;
  liveBytes_ -= blocks_[index].size;
  blocks_[index].data.reset();
  blocks_[index].size = 0;
}

size_t Machine::BlockSize(uint64_t address) {
  const uint64_t index = address >> 32;
  if (index < 2 || index >= blocks_.size() || !blocks_[index].alive)
    Fail("Invalid memory access.");
  return blocks_[index].size;
}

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

uint64_t Machine::FrameBlock(int level, size_t size) {
  if (frameBlocks_.size() <= size_t(level)) frameBlocks_.resize(size_t(level) + 1, 0);
  if (frameBlocks_[size_t(level)] == 0) {
    const uint32_t index = uint32_t(NewBlock(0) >> 32);
    blocks_[index].frame = true;
    frameBlocks_[size_t(level)] = index;
  }
  Block& b = blocks_[frameBlocks_[size_t(level)]];
  if (size > 0xFFFFFFFFu) Fail("Out of memory.");
  if (b.size == size && b.data) {
    std::memset(b.data.get(), 0, size);
  } else {
    if (size > b.size && size - b.size > maxMemory - std::min(maxMemory, liveBytes_)) Fail("Out of memory.");
    liveBytes_ = liveBytes_ - b.size + size;
    b.data = std::make_unique<uint8_t[]>(size);
    b.size = uint32_t(size);
  }
  return uint64_t(frameBlocks_[size_t(level)]) << 32;
}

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
  return double(LoadI(a, bt));
}

void Machine::StoreD(uint64_t a, Bt bt, double v) {
  if (bt == Bt::F) {
    const float x = float(v);
    std::memcpy(At(a, 4), &x, 4);
  } else if (bt == Bt::D) {
    std::memcpy(At(a, 8), &v, 8);
  } else {
    if (!std::isfinite(v)) v = 0;
    StoreI(a, bt, int64_t(std::nearbyint(std::fmax(std::fmin(v, 9.2e18), -9.2e18))));
  }
}

std::string Machine::LoadS(uint64_t a) {
  const int64_t id = LoadI(a, Bt::I);
  if (id == 0) return std::string();
  if (id < 0 || size_t(id) >= strings_.size()) Fail("Invalid memory access: no string here.");
  return strings_[size_t(id)];
}

void Machine::StoreS(uint64_t a, std::string v) {
  if (v.size() > kMaxString) Fail("String too long.");
  int64_t id = LoadI(a, Bt::I);
  if (id < 0 || size_t(id) >= strings_.size()) Fail("Invalid memory access: no string here.");
  if (id == 0) {
    if (!freeStrings_.empty()) {
      id = freeStrings_.back();
      freeStrings_.pop_back();
    } else {
      id = int64_t(strings_.size());
      strings_.emplace_back();
    }
    StoreI(a, Bt::I, id);
  }
  strings_[size_t(id)] = std::move(v);
}

size_t Machine::SizeOfType(const Type& t) const {
  if (t.bt == Bt::Struct && !t.ptr) return program.structs[size_t(t.sid)].size;
  return BasicSize(t.bt);
}

int64_t Machine::NewList(const Type& elem) {
  auto l = std::make_unique<ListObj>();
  l->elem = elem;
  l->elemSize = SizeOfType(elem);
  lists_.push_back(std::move(l));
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

void Machine::ResizeArray(ArrayObj& a, std::vector<int64_t> sizes, bool keep) {
  size_t count = 1;
  for (int64_t& s : sizes) {
    if (s < 0) s = 0;
    if (s > (int64_t(1) << 26) || count * size_t(s) > (size_t(1) << 26))
      Fail("Array too large.");
    count *= size_t(s);
  }
  if (a.elemSize == 0) a.elemSize = 1;
  const uint64_t block = NewBlock(count * a.elemSize);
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
  if (a.block) FreeBlock(a.block);
  a.block = block;
  a.count = count;
  a.sizes = std::move(sizes);
}

ListObj& Machine::List(int64_t id) {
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
  const uint64_t a = NewBlock(size == 0 ? 1 : size);
  InitValue(a, elem);
  return a;
}

void Machine::FreeElement(uint64_t address, const Type& elem) {
  ClearValue(address, elem);
  FreeBlock(address);
}

void Machine::ClearList(ListObj& l) {
  for (uint64_t a : l.items) FreeElement(a, l.elem);
  l.items.clear();
  l.current = -1;
}

void Machine::ClearMap(MapObj& m) {
  for (auto& item : m.items) FreeElement(item.second, m.elem);
  m.items.clear();
  m.index.clear();
  m.current = -1;
}

void Machine::InitValue(uint64_t address, const Type& t) {
  if (t.bt == Bt::Struct && !t.ptr && program.structs[size_t(t.sid)].dynamic)
    InitStruct(address, t.sid);
}

void Machine::ClearValue(uint64_t address, const Type& t) {
  if (t.ptr) return;
  if (t.bt == Bt::S) {
    const int64_t id = LoadI(address, Bt::I);
    if (id > 0 && size_t(id) < strings_.size()) {
      strings_[size_t(id)].clear();
      freeStrings_.push_back(id);
    }
    StoreI(address, Bt::I, 0);
  } else if (t.bt == Bt::Struct && program.structs[size_t(t.sid)].dynamic) {
    ClearStruct(address, t.sid);
  }
}

void Machine::CopyValue(uint64_t from, uint64_t to, const Type& t) {
  if (from == to) return;
  if (t.ptr || (t.bt != Bt::S && t.bt != Bt::Struct)) {
    const size_t size = SizeOfType(t);
    std::memmove(At(to, size), At(from, size), size);
    return;
  }
  if (t.bt == Bt::S) {
    StoreS(to, LoadS(from));
    return;
  }
  const StructDef& s = program.structs[size_t(t.sid)];
  At(from, s.size);
  At(to, s.size);
  for (const Field& f : s.fields) {
    const uint64_t a = from + f.offset, b = to + f.offset;
    switch (f.kind) {
      case Kind::List: {
        ListObj& src = List(LoadI(a, Bt::I));
        ListObj& dst = List(LoadI(b, Bt::I));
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
          dst.index.emplace(key, dst.items.size());
          dst.items.emplace_back(key, copy);
        }
        break;
      }
      case Kind::Array: {
        ArrayObj& src = Array(LoadI(a, Bt::I));
        ArrayObj& dst = Array(LoadI(b, Bt::I));
        if (&src == &dst) break;
        ResizeArray(dst, src.sizes, false);
        for (size_t k = 0; k < src.count; ++k)
          CopyValue(src.block + k * src.elemSize, dst.block + k * dst.elemSize, dst.elem);
        break;
      }
      case Kind::Scalar: {
        const size_t size = SizeOfType(f.type);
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
