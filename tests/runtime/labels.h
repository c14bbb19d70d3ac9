// The labels of a program: where each stands (a block of code, or a place in
// the DataSections' bytes) and where each is used, for Goto, Gosub, Restore
// and ?Label. Labels may be used before they stand, so the uses are checked
// once the whole program has been read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/lexer.h"

namespace qblx::pbrun {

struct GosubStmt;
struct ProcDef;

class LabelTable {
 public:
  struct Label {
    bool defined = false;
    bool data = false;    // a label of a DataSection
    uint64_t offset = 0;  // its place in the data
    int block = -1;       // the block of a code label
    bool top = false;     // in the outermost block of the main code
  };
  enum class UseKind : char { Goto, Gosub, Restore, Address, AddressInData };
  struct Use {
    int id;
    Tok at;
    UseKind kind;
    std::vector<int> blocks;   // the blocks around a Goto
    uint64_t* offset;          // Restore and ?Label: where the label's offset goes
    size_t dataAt;             // ?Label in Data: where its address goes in the data
  };

  // The label stored under `key`, made on first mention.
  int Id(const std::string& key);
  Label& At(int id) { return labels_[size_t(id)]; }
  const Label* Find(const std::string& key) const;
  void AddUse(Use use) { uses_.push_back(std::move(use)); }

  // Checks each use (throws PbError) and puts the labels' offsets where
  // they are wanted; ?Label values in `data` are listed in `addresses`.
  void Resolve(std::vector<uint8_t>& data, std::vector<size_t>& addresses) const;

 private:
  std::vector<Label> labels_;
  NameMap<int> ids_;
  std::vector<Use> uses_;
};

// The bytes of Data lines, as the compiled program holds them.
void AppendNumber(std::vector<uint8_t>& data, Bt bt, bool isFloat, int64_t i, double d);
// A string as Data.s holds it: UTF-16 with a zero at its end.
void AppendString(std::vector<uint8_t>& data, const std::string& utf8);

}  // namespace qblx::pbrun
