// Checks of the member uses of a file against the class model: mistakes the
// PureBasic compiler would otherwise report later, on names it never saw in
// the source (a misspelt member, a hidden member used from outside its
// class, a call with the wrong number of arguments). They run in the check
// mode and the language server; the translation itself stays silent.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/member_uses.h"
#include "text/text.h"

namespace qblx {

struct RunContext;

struct ClassCheckMessage {
  Str file;
  int64_t line = 0;    // zero-based line index
  int64_t column = 0;  // one-based column of the member's (or class's) name
  int64_t length = 0;  // length of that name
  Str text;
};

// The messages for `uses`, which FindMemberUses found against the model in
// `ctx`, in the order of the uses.
std::vector<ClassCheckMessage> CheckMemberUses(RunContext& ctx,
                                               const std::vector<MemberUse>& uses);

// A suggestion for a message of the translation that names a wrong name,
// among the names the model knows: "did you mean \"Circle\"?" for
// "Class not found: Cirlce", the nearest method of the parent that has a
// body for "Parent method \"Pant()\" does Not exist in class \"C\"!";
// "" for any other message or when no name is near.
Str TranslationMessageNote(const RunContext& ctx, StrView message);

// The member name of `names` closest to `name` (ignoring letter case) when
// it is close enough to be a likely misspelling; "" otherwise.
Str NearestName(StrView name, const std::vector<Str>& names);

// How many arguments a parameter list takes: those without a default value
// at least, all of them at most.
struct ParameterCount {
  int64_t required = 0;
  int64_t all = 0;
};
ParameterCount CountParameters(const std::vector<MemberParameter>& parameters);

}  // namespace qblx
