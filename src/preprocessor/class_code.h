// The code a class block gives in front of its first method: the fields of
// the class's one flat structure and its constructor procedure, built from
// parts that each member record gives once.
#pragma once

#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/class_model.h"
#include "text/text.h"

namespace qblx {

// Which part of a class a Class block gives: all of it in the main code or
// a module's own class; a class exported by a module gives its structure in
// the DeclareModule block and its constructor and methods in the Module's.
enum class ClassBlock { kWhole, kDeclaration, kImplementation };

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
// descendant. `owner` is how the class's code names the record's owner
// (with its module when the owner stands in another module).
class MemberCodes {
 public:
  const MemberCode& Of(const MemberEntry& member, StrView owner);

 private:
  struct Made {
    MemberCode code;
    Str owner;
  };
  std::unordered_map<const MemberEntry*, Made> codes_;
};

// Code that only the member's compiler branch compiles: its directives, then
// `code` (which ends in " : "), then those that close them, and " : ".
Str WrapInBranch(const MemberEntry& member, StrView code);
// How the code of a class in module `hereModule` names the owner of each of
// its members: the owner with its module where that is another module; empty
// when every owner is named as written (no class lies in a module).
std::vector<std::pair<Str, Str>> OwnerNames(const std::vector<const ClassEntry*>& ancestors,
                                            StrView hereModule);

// Fields of the structure followed by the constructor procedure, put in front
// of the class's first method (ending in that word Method). `plain`: no part
// of it but that last word can hold a word the second walk rewrites, nor a
// literal or comment that runs on.
// For ClassBlock::kDeclaration only the fields and EndStructure, followed by
// ": "; for kImplementation only the constructor, ending in Method.
// `owners` as OwnerNames gives them.
Str ClassCode(const ClassEntry& entry, StrView className, MemberCodes& memberCodes,
              bool& plain, ClassBlock block = ClassBlock::kWhole,
              const std::vector<std::pair<Str, Str>>& owners = {});
// The parameters of the class's public Init method as the constructor takes
// them ("" when it has none).
Str InitParameters(const ClassEntry& entry);

}  // namespace qblx
