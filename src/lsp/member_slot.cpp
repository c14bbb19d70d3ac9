#include "lsp/member_slot.h"

#include <algorithm>

#include "foundation/class_model.h"
#include "language/member_rows.h"

namespace qblx::lsp {
namespace {

bool IsPrivate(const MemberEntry& record) { return record.Prefix == HiddenPrefix::Private; }

// Whether `entry` has a member `name` that is not private to some class.
bool HasShared(const ClassEntry& entry, StrView name) {
  return std::any_of(entry.AllMembers.begin(), entry.AllMembers.end(),
                     [&](const MemberEntry& m) { return !IsPrivate(m) && SameText(m.Name, name); });
}

// Whether `entry` is `ancestor` or descends from it.
bool DescendsFrom(const RunContext& model, const ClassEntry& entry, const ClassEntry* ancestor) {
  const std::vector<const ClassEntry*> line = AncestorLine(model, entry);
  return std::find(line.begin(), line.end(), ancestor) != line.end();
}

}  // namespace

bool MemberSlot::Holds(StrView className, StrView memberName) const {
  if (!SameText(memberName, name)) return false;
  return std::any_of(classes.begin(), classes.end(),
                     [&](const ClassEntry* entry) {
                       // A class of a module is named with its module.
                       return SameText(entry->Name, className) ||
                              SameText(QualifiedClassName(*entry), className);
                     });
}

MemberSlot SlotOf(const RunContext& model, const MemberEntry& record) {
  MemberSlot slot{record.Name, {}};
  const ClassEntry* owner = FindClass(model, record.Owner);
  if (!owner) return slot;
  if (IsPrivate(record)) {
    slot.classes.push_back(owner);
    return slot;
  }
  // The first ancestor that has the member, then everything below it.
  const std::vector<const ClassEntry*> line = AncestorLine(model, *owner);
  const ClassEntry* top = owner;
  for (size_t k = 1; k < line.size() && HasShared(*line[k], record.Name); ++k) top = line[k];
  for (const ClassEntry& entry : model.ClassEntries)
    if (DescendsFrom(model, entry, top) && HasShared(entry, record.Name))
      slot.classes.push_back(&entry);
  return slot;
}

std::vector<Str> SlotClashes(const MemberSlot& slot, StrView newName) {
  std::vector<Str> clashes;
  for (const ClassEntry* entry : slot.classes) {
    for (const MemberEntry& member : entry->AllMembers) {
      if (!SameText(member.Name, newName) || SameText(member.Name, slot.name)) continue;
      if (IsForeignPrivate(member, entry->Name)) continue;
      clashes.push_back(entry->Name + u"." + member.Name);
      break;
    }
  }
  return clashes;
}

}  // namespace qblx::lsp
