// The running program's memory: blocks of real bytes addressed as
// (block << 32 | offset), so that pointers, structure views and freed blocks
// behave as in a compiled program; strings, lists, arrays and maps are held
// in tables and referred to from memory by number.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/model.h"

namespace qblx::pbrun {

struct Program;

struct ListObj {
  Type elem;
  size_t elemSize = 0;
  std::vector<uint64_t> items;  // block addresses
  int64_t current = -1;
};

struct ArrayObj {
  Type elem;
  size_t elemSize = 0;
  std::vector<int64_t> sizes;  // elements per dimension
  uint64_t block = 0;
  size_t count = 0;
};

struct MapObj {
  Type elem;
  size_t elemSize = 0;
  std::vector<std::pair<std::string, uint64_t>> items;
  std::unordered_map<std::string, size_t> index;
  int64_t current = -1;
};

enum class Flow : uint8_t { Normal, Break, Continue, Return, End };

class Machine {
 public:
  static constexpr uint64_t kProcBase = 0x7000000000000000ull;
  static constexpr uint64_t kGlobals = uint64_t(1) << 32;

  Machine(const Program& program, uint64_t maxSteps);
  // Lays out the global variables; stops when they do not fit.
  void Start();

  const Program& program;
  std::string out;
  std::function<void(std::string_view)> onLine;  // each Debug line as it comes
  int file = 0, line = 0;  // the statement running
  uint64_t steps = 0, maxSteps;
  uint64_t maxMemory = uint64_t(2) << 30;  // bytes of blocks alive at once
  static constexpr size_t kMaxString = size_t(1) << 27;  // bytes of one string
  int depth = 0;
  int nesting = 0;  // blocks running inside each other
  int breakLevels = 0;
  uint64_t randomSeed = 1;
  int64_t retI = 0;
  double retD = 0;
  std::string retS;
  std::vector<uint64_t> frames;  // frame base address per call depth

  [[noreturn]] void Fail(const std::string& text) const;
  void Step() {
    if (++steps > maxSteps) Fail("The program ran longer than the step limit allows.");
  }

  uint64_t NewBlock(size_t size);
  void FreeBlock(uint64_t address);
  size_t BlockSize(uint64_t address);
  uint8_t* At(uint64_t address, size_t size);
  uint64_t FrameBlock(int depth, size_t size);

  int64_t LoadI(uint64_t a, Bt bt);
  void StoreI(uint64_t a, Bt bt, int64_t v);
  double LoadD(uint64_t a, Bt bt);
  void StoreD(uint64_t a, Bt bt, double v);
  std::string LoadS(uint64_t a);
  void StoreS(uint64_t a, std::string v);

  // Containers by number (0: none yet).
  int64_t NewList(const Type& elem);
  int64_t NewArray(const Type& elem, std::vector<int64_t> sizes);
  int64_t NewMap(const Type& elem);
  ListObj& List(int64_t id);
  ArrayObj& Array(int64_t id);
  MapObj& Map(int64_t id);
  void ResizeArray(ArrayObj& a, std::vector<int64_t> sizes, bool keep);
  uint64_t NewElement(const Type& elem, size_t size);
  void FreeElement(uint64_t address, const Type& elem);
  void ClearList(ListObj& l);
  void ClearMap(MapObj& m);

  size_t SizeOfType(const Type& t) const;
  // Fresh containers in the structure at `address` / what it holds released.
  void InitStruct(uint64_t address, int sid);
  void ClearStruct(uint64_t address, int sid);
  void ClearValue(uint64_t address, const Type& t);
  void InitValue(uint64_t address, const Type& t);
  // A deep copy of a value of type `t` onto one that holds fresh containers.
  void CopyValue(uint64_t from, uint64_t to, const Type& t);

 private:
  // A block's number is never given out again: a pointer kept to a freed
  // block meets the freed block, never a later allocation. A freed block
  // keeps only this record.
  struct Block {
    std::unique_ptr<uint8_t[]> data;
    uint32_t size = 0;
    bool alive = false;
    bool frame = false;  // a procedure's variables, never freed
  };
  static constexpr size_t kMaxBlocks = size_t(1) << 25;
  std::vector<Block> blocks_;
  uint64_t liveBytes_ = 0;
  std::vector<std::string> strings_;
  std::vector<int64_t> freeStrings_;
  std::vector<std::unique_ptr<ListObj>> lists_;
  std::vector<std::unique_ptr<ArrayObj>> arrays_;
  std::vector<std::unique_ptr<MapObj>> maps_;
  std::vector<uint32_t> frameBlocks_;
};

}  // namespace qblx::pbrun
