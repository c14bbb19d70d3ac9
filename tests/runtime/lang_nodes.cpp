/*
 * Runs the statements and values declared beside it: byte swaps and deep copies of places, Goto,
 * Gosub and Return carried as Flow values, reads from the DataSections, and method calls through
 * an object's table of methods. LoadDataSection places the data once, at m.dataBase. Read then
 * moves m.dataRead forward through it, and Restore sets m.dataRead back to a label's offset. Gosub
 * runs its block from the statement after the label until a Return yields Flow::SubReturn.
 */
#include "runtime/lang_nodes.h"

#include <cstring>

#include "runtime/nodes.h"

namespace qblx::pbrun {

Flow SwapStmt::Run(Machine& m) {
  const size_t size = m.SizeOfType(a->type);
  const uint64_t x = a->Addr(m), y = b->Addr(m);
  std::vector<uint8_t> keep(size);
  std::memcpy(keep.data(), m.At(x, size), size);
  // memmove, because a and b may name the same place.
  std::memmove(m.At(x, size), m.At(y, size), size);
  std::memcpy(m.At(y, size), keep.data(), size);
  return Flow::Normal;
}

Flow CopyStmt::Run(Machine& m) {
  m.CopyValue(from->Addr(m), to->Addr(m), to->type);
  return Flow::Normal;
}

// ---- labels

size_t LabelIndex(const Block& block, int id) {
  for (size_t k = 0; k < block.size(); ++k) {
    const auto* label = dynamic_cast<const LabelStmt*>(block[k]);
    if (label && label->id == id) return k;
  }
  return block.size();
}

Flow GotoStmt::Run(Machine& m) {
  m.jumpLabel = id;
  // This only records the target and signals Flow::Jump; the statement itself moves control
  // nowhere.
  return Flow::Jump;
}

Flow GosubStmt::Run(Machine& m) {
  // More than 900 nested Gosubs fail here.
  if (m.gosubDepth >= 900) m.Fail("Stack overflow: the calls go too deep.");
  ++m.gosubDepth;
  const Flow f = RunBlockFrom(m, *block, LabelIndex(*block, id) + 1);
  --m.gosubDepth;
  // Return ends this Gosub and becomes Normal, so the caller carries on; any other flow, such as a
  // Jump, is passed up unchanged.
  if (f == Flow::SubReturn || f == Flow::Normal) return Flow::Normal;
  return f;
}

Flow SubReturnStmt::Run(Machine& m) {
  // A Return with no Gosub running fails; otherwise GosubStmt::Run absorbs the SubReturn it
  // yields.
  if (m.gosubDepth == 0) m.Fail("'Return' without 'Gosub'.");
  return Flow::SubReturn;
}

// ---- data sections

void LoadDataSection(Machine& m) {
  const std::vector<uint8_t>& data = m.program.data;
  // With no data, dataBase stays 0, which is how ReadStmt tells that there is nothing to read.
  if (data.empty()) return;
  m.dataBase = m.NewBlock(data.size(), Machine::Owner::Runtime);  // never freed
  std::memcpy(m.At(m.dataBase, data.size()), data.data(), data.size());
  for (size_t at : m.program.dataAddresses)
    m.StoreI(m.dataBase + at, Bt::I, int64_t(m.dataBase + uint64_t(m.LoadI(m.dataBase + at, Bt::I))));
}

namespace {

std::string Utf8(const std::u16string& text) {
  std::string out;
  for (size_t k = 0; k < text.size(); ++k) {
    uint32_t c = text[k];
    // A high surrogate followed by a low one is combined: D83D DE00 gives 0x1F600, which is
    // written as F0 9F 98 80. A lone surrogate is written as three bytes.
    if (c >= 0xD800 && c < 0xDC00 && k + 1 < text.size() && text[k + 1] >= 0xDC00 && text[k + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++k] - 0xDC00);
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

Flow ReadStmt::Run(Machine& m) {
  if (m.dataBase == 0) m.Fail("Read: there is no data to read.");
  const size_t size = m.program.data.size();
  auto need = [&](size_t n) {
    // Each read is bounded by the size of program.data, so no read can run past the end of the
    // loaded block.
    if (m.dataRead + n > size) m.Fail("Read: there is no more data to read.");
  };
  const uint64_t a = p->Addr(m);
  if (bt == Bt::S) {
    std::u16string text;
    for (;;) {
      // Units are read up to and including the zero, so dataRead ends up past the string before
      // the type check below runs.
      need(2);
      const auto c = char16_t(m.LoadI(m.dataBase + m.dataRead, Bt::U));
      m.dataRead += 2;
      if (c == 0) break;
      text += c;
    }
    if (p->et != Et::Str) m.Fail("Read: a string is read into a number.");
    m.StoreS(a, Utf8(text));
    return Flow::Normal;
  }
  const size_t n = BasicSize(bt);
  need(n);
  const uint64_t from = m.dataBase + m.dataRead;
  m.dataRead += n;
  // A pointer place is stored as an integer.
  const Bt to = p->type.ptr ? Bt::I : p->type.bt;
  // A float source goes through StoreD, an integer read into a float place is converted to double,
  // and any other case is an integer copy.
  if (bt == Bt::F || bt == Bt::D) m.StoreD(a, to, m.LoadD(from, bt));
  else if (to == Bt::F || to == Bt::D) m.StoreD(a, to, double(m.LoadI(from, bt)));
  else m.StoreI(a, to, m.LoadI(from, bt));
  return Flow::Normal;
}

Flow RestoreStmt::Run(Machine& m) {
  // offset is the label's byte offset from the start of the data, filled in by
  // LabelTable::Resolve.
  m.dataRead = offset;
  return Flow::Normal;
}

// Unlike Restore's offset, ?Label yields an absolute address.
int64_t DataAddr::I(Machine& m) { return int64_t(m.dataBase + offset); }

// ---- interfaces

ProcDef& CallMethod::Target(Machine& m) {
  const uint64_t o = uint64_t(object->I(m));
  if (o == 0) m.Fail("Invalid memory access: the object is null.");
  const uint64_t table = uint64_t(m.LoadI(o, Bt::I));
  if (table == 0) m.Fail("Invalid memory access: the object has no table of methods.");
  // The object's first 8 bytes hold the address of the table, and each entry is 8 bytes wide, so
  // index 2 reads table+16.
  const uint64_t v = uint64_t(m.LoadI(table + index * 8, Bt::I));
  if (v == 0) m.Fail("Invalid memory access: the called address is null.");
  // Procedure addresses are kProcBase plus an index into program.procs.
  if (v < Machine::kProcBase || v - Machine::kProcBase >= m.program.procs.size())
    m.Fail("Invalid memory access: the called address is no procedure.");
  ProcDef& p = *m.program.procs[size_t(v - Machine::kProcBase)];
  if (!p.defined) m.Fail("The called procedure has no body.");
  // self is the first argument, so the method receives the object as its first parameter.
  self->v = int64_t(o);
  return p;
}

int64_t CallMethod::I(Machine& m) {
  if (et == Et::Str) {
    // A method returning a string is still called once for I; the string is thrown away and 0 is
    // returned.
    S(m);
    return 0;
  }
  if (et != Et::Int) return Expr::I(m);
  Invoke(m, Target(m), sig, args);
  return m.retI;
}
double CallMethod::D(Machine& m) {
  if (et != Et::Float) return Expr::D(m);
  Invoke(m, Target(m), sig, args);
  return m.retD;
}
std::string CallMethod::S(Machine& m) {
  if (et != Et::Str) return Expr::S(m);
  Invoke(m, Target(m), sig, args);
  // retS is moved out, so it cannot be read a second time.
  return std::move(m.retS);
}

}  // namespace qblx::pbrun
