// The rows of one class's members, shared by the class tree and the member
// list: the text of a member row and the grouping into "Attributes",
// "Prototypes" and "Methods".
#pragma once

#include <optional>
#include <vector>

#include "foundation/class_model.h"
#include "language/viewer_model.h"

namespace qblx {

struct MemberRowStyle {
  bool keepArrayOne = false;  // show a TypeText of "[1]" as it is
  bool withLines = true;      // rows carry the record's LineRef, else 0
};

// The parameter list a method-like record shows and a NewObject pastes: its
// parameters as written, without the object pointer.
Str ShownParameters(const MemberEntry& member);

// The public Init method whose parameters a NewObject of the class takes,
// or nullptr when the class has none.
const MemberEntry* PublicInit(const ClassEntry& entry);

// A private member of another class than `className` (an ancestor's).
bool IsForeignPrivate(const MemberEntry& member, StrView className);

// Appends the member groups of `members` (already filtered) at levels 1 and
// 2 in the order Attributes, Prototypes, Methods; records of another kind
// give no row.
void AppendMemberGroups(std::vector<TreeRow>& rows, const std::vector<const MemberEntry*>& members,
                        const MemberRowStyle& style);

}  // namespace qblx
