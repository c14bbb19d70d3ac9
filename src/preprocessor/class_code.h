// The code a class block gives in front of its first method: the fields of
// the class's one flat structure and its constructor procedure, built from
// parts that each member record gives once.
#pragma once

#include <unordered_map>

#include "foundation/class_model.h"
#include "text/text.h"

namespace qblx {

// What one member record gives a class's code: its field of the structure,
// its part of the constructor (empty for none), and whether neither can
// hold a word that the second walk rewrites nor a literal or comment that
// runs on (see MayHoldClassWord). Each begins or ends at a blank, so no run
// of word characters or literal of the whole code crosses their edges.
struct MemberCode {
  Str field;
  Str construction;
  bool plain = false;
};

// The member codes, made once per record: a class's list of all members
// shares the records of its ancestors, whose code is the same in every
// descendant.
class MemberCodes {
 public:
  const MemberCode& Of(const MemberEntry& member);

 private:
  std::unordered_map<const MemberEntry*, MemberCode> codes_;
};

// Code that only the member's compiler branch compiles: its directives, then
// `code` (which ends in " : "), then those that close them, and " : ".
Str WrapInBranch(const MemberEntry& member, StrView code);

// Fields of the structure followed by the constructor procedure, put in front
// of the class's first method (ending in that word Method). `plain`: no part
// of it but that last word can hold a word the second walk rewrites, nor a
// literal or comment that runs on.
Str ClassCode(const ClassEntry& entry, StrView className, MemberCodes& memberCodes,
              bool& plain);

}  // namespace qblx
