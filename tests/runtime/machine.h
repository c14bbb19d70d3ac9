// The running program's memory: blocks of real bytes addressed as
// (block << 32 | offset), so that pointers, structure views and freed blocks
// behave as in a compiled program; strings, lists, arrays and maps are held
// in tables and referred to from memory by number.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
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
  std::vector<uint64_t> pushed;  // PushListPosition: the element, 0 for none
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
  std::vector<std::pair<bool, std::string>> pushed;  // PushMapPosition: a key, if any
};

// Jump: a Goto on its way to the block that holds its label (jumpLabel);
// SubReturn: the Return that ends a Gosub.
enum class Flow : uint8_t { Normal, Break, Continue, Return, End, Jump, SubReturn };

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
  uint64_t maxMemory = uint64_t(2) << 30;  // bytes of blocks alive at once and their records
  static constexpr size_t kMaxString = size_t(1) << 27;  // bytes of one string
  int depth = 0;
  int nesting = 0;  // blocks running inside each other
  int breakLevels = 0;
  uint64_t randomSeed = 1;
  uint64_t stringCursor = 0, stringCursorVar = 0;  // CopyMemoryString's destination
  int64_t retI = 0;
  double retD = 0;
  std::string retS;
  std::vector<uint64_t> frames;  // frame base address per call depth
  int jumpLabel = -1;            // the label a Goto goes to
  int gosubDepth = 0;            // Gosubs not yet returned
  uint64_t dataBase = 0;         // the DataSection's memory
  uint64_t dataRead = 0;         // where the next Read reads, from dataBase

  [[noreturn]] void Fail(const std::string& text) const;
  // Output of Debug, Print and PrintN: kept, and told to onLine at once.
  void Write(const std::string& text);
  void Step() {
    if (++steps > maxSteps) Fail("The program ran longer than the step limit allows.");
  }

  // Who a block belongs to. The program's blocks (AllocateMemory and the
  // like) are never given out again once freed, so a pointer kept to one
  // meets the freed block, never a later allocation; the runtime's own
  // blocks are recycled long after they were freed.
  enum class Owner : uint8_t { Program, Runtime, Frame };
  uint64_t NewBlock(size_t size, Owner owner = Owner::Program);
  // Frees any block but a procedure's variables.
  void FreeBlock(uint64_t address);
  // FreeMemory and the like: only a block the program allocated.
  void FreeMemory(uint64_t address);
  size_t BlockSize(uint64_t address);
  uint8_t* At(uint64_t address, size_t size);
  uint64_t FrameBlock(int depth, size_t size);

  int64_t LoadI(uint64_t a, Bt bt);
  void StoreI(uint64_t a, Bt bt, int64_t v);
  double LoadD(uint64_t a, Bt bt);
  void StoreD(uint64_t a, Bt bt, double v);
  // A string variable holds the address of its characters: UTF-16 with a
  // terminating zero in a block of their own, 0 for an empty string.
  std::string LoadS(uint64_t a);
  void StoreS(uint64_t a, std::string v);
  // A fixed string of `n` characters at `a`: up to its first zero; a longer
  // text is cut.
  std::string LoadFixed(uint64_t a, uint32_t n);
  void StoreFixed(uint64_t a, uint32_t n, const std::string& v);
  // The characters' address of the string at `a` (made when it has none).
  uint64_t StringAddress(uint64_t a);
  // The UTF-16 characters at `p` up to a zero or `maxUnits` (all when < 0).
  std::u16string ReadUnits(uint64_t p, int64_t maxUnits);
  std::string_view UnitBytes(uint64_t p, int64_t maxUnits);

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
  // A freed block keeps only this record.
  struct Block {
    std::unique_ptr<uint8_t[]> data;
    uint32_t size = 0;
    bool alive = false;
    Owner owner = Owner::Program;
  };
  static constexpr size_t kMaxBlocks = size_t(1) << 25;
  static constexpr size_t kRecycleDelay = 4096;
  uint64_t Room() const;  // bytes left under maxMemory
  std::vector<Block> blocks_;
  std::deque<uint32_t> recycled_;  // the runtime's freed blocks, oldest first
  uint64_t liveBytes_ = 0;
  std::vector<std::unique_ptr<ListObj>> lists_;
  std::vector<std::unique_ptr<ArrayObj>> arrays_;
  std::vector<std::unique_ptr<MapObj>> maps_;
  std::vector<uint32_t> frameBlocks_;
};

}  // namespace qblx::pbrun
