// The classes whose objects share one member: a method, its overrides and
// the methods (or abstract methods) it overrides sit in one slot of the
// generated structure, and an attribute is the same field in every class
// that inherits it. A private member is its own class's alone.
#pragma once

#include <vector>

#include "foundation/run_context.h"

namespace qblx::lsp {

struct MemberSlot {
  Str name;
  std::vector<const ClassEntry*> classes;  // in the model's order

  bool Holds(StrView className, StrView memberName) const;
};

// The slot of `record`, a record of the AllMembers of some class of `model`.
MemberSlot SlotOf(const RunContext& model, const MemberEntry& record);

// The classes of the slot in which `newName` names another member already
// (letter case ignored, inherited members included): "Class.Member" each.
std::vector<Str> SlotClashes(const MemberSlot& slot, StrView newName);

}  // namespace qblx::lsp
