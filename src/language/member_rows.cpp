/*
 * Builds the tree rows that list a class's members. AppendMemberGroups turns each member into one
 * level-2 row, with Qualifiers supplying the type and default and Visibility the access word,
 * sorts the rows into attributes, prototypes and methods, and appends each non-empty group under a
 * level-1 header. PublicInit and IsForeignPrivate are lookups over the same member entries.
 */
#include "language/member_rows.h"

namespace qblx {
namespace {

constexpr char16_t kNbsp = kFieldSeparator;

bool EndsWith(StrView s, StrView suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// " (type = default)" and " (Public)" as the row shows them.
Str Qualifiers(const MemberEntry& member, const MemberRowStyle& style) {
  // A type of "[1]" is dropped unless keepArrayOne is set; with type "i" and a default decoding to
  // "5" the result is " (i = 5)", each separating space being a non-breaking one.
  const StrView type = !style.keepArrayOne && member.TypeText == u"[1]" ? StrView() : member.TypeText;
  Str initial = DecodeText(member.Default);
  if (!initial.empty()) initial = Str(1, kNbsp) + u"= " + initial;
  if (!type.empty()) return Str(1, kNbsp) + u"(" + Str(type) + initial + u")";
  if (!initial.empty()) return Str(1, kNbsp) + u"(" + initial + u")";
  return Str();
}

Str Visibility(const MemberEntry& member) {
  switch (member.Prefix) {
    case HiddenPrefix::Private: return Str(1, kNbsp) + u"(Private)";
    case HiddenPrefix::Protect: return Str(1, kNbsp) + u"(Protect)";
    case HiddenPrefix::None: break;
  }
  return Str(1, kNbsp) + u"(Public)";
}

}  // namespace

Str ShownParameters(const MemberEntry& member) {
  Str parameters = ParameterListText(member.Parameters);
  // A prototype that names the object itself shows it no more than a method.
  if (parameters.starts_with(u"*This, ") || parameters == u"*This") parameters.erase(0, 7);
  // erase(0, 7) drops the seven characters of "*This, "; for a lone "*This" the count is clamped
  // to the five present, leaving an empty list.
  return parameters;
}

const MemberEntry* PublicInit(const ClassEntry& entry) {
  for (const MemberEntry& member : entry.AllMembers)
    if (member.Kind == MemberKind::Method && SameText(member.Name, u"Init") &&
        member.Prefix == HiddenPrefix::None)
      return &member;
  return nullptr;
}

bool IsForeignPrivate(const MemberEntry& member, StrView className) {
  return member.Prefix == HiddenPrefix::Private && !SameText(member.Owner, className);
}

void AppendMemberGroups(std::vector<TreeRow>& rows, const std::vector<const MemberEntry*>& members,
                        const MemberRowStyle& style) {
  std::vector<TreeRow> attributes, prototypes, methods;
  for (const MemberEntry* member : members) {
    const Str q = Qualifiers(*member, style);
    const int64_t line = style.withLines ? member->LineRef : 0;
    if (member->Kind == MemberKind::Attribute) {
      Str text = member->Name;
      // A type ending in ')' or ']' with no default makes the qualifier end in "))" or "])", and
      // the name then gets "()" or "[]" to match.
      if (EndsWith(q, u"))")) text += u"()";
      else if (EndsWith(q, u"])")) text += u"[]";
      attributes.push_back({2, text + q + Visibility(*member), RowRole::Attribute, line, member});
    } else {
      TreeRow row{2, member->Name + u"(" + ShownParameters(*member) + u")" + q + Visibility(*member),
                  RowRole::Method, line, member};
      (member->Kind == MemberKind::Prototype ? prototypes : methods).push_back(std::move(row));
    }
  }
  // Empty groups add no header; the order is always Attributes, Prototypes, Methods, each keeping
  // the input order, and the group vectors are left moved from.
  const auto group = [&rows](const char16_t* name, std::vector<TreeRow>& groupRows) {
    if (groupRows.empty()) return;
    rows.push_back({1, name, RowRole::Group, kGroupRow});
    for (TreeRow& row : groupRows) rows.push_back(std::move(row));
  };
  group(u"Attributes", attributes);
  group(u"Prototypes", prototypes);
  group(u"Methods", methods);
}

}  // namespace qblx
