#include "runtime/lang_nodes.h"

#include <cstring>

namespace qblx::pbrun {

Flow SwapStmt::Run(Machine& m) {
  const size_t size = m.SizeOfType(a->type);
  const uint64_t x = a->Addr(m), y = b->Addr(m);
  std::vector<uint8_t> keep(size);
  std::memcpy(keep.data(), m.At(x, size), size);
  std::memmove(m.At(x, size), m.At(y, size), size);
  std::memcpy(m.At(y, size), keep.data(), size);
  return Flow::Normal;
}

Flow CopyStmt::Run(Machine& m) {
  m.CopyValue(from->Addr(m), to->Addr(m), to->type);
  return Flow::Normal;
}

}  // namespace qblx::pbrun
