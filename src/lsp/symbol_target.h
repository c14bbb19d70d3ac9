// What a position names for every capability that follows a name: a class,
// a member with the slot it shares with its overrides, or an object
// variable, and every place the workspace's files name a class or member. Only tokens are looked at, so nothing inside a string or a
// comment is ever taken for a name.
#pragma once

#include <optional>
#include <vector>

#include "lsp/declared_names.h"
#include "lsp/member_slot.h"
#include "lsp/resolve.h"

namespace qblx::lsp {

struct SymbolTarget {
  // An object variable is a target of definition and hover only (its class).
  // A declared name is any other named thing of the declaration index: a
  // procedure, structure, field, constant, variable, …
  enum class Kind { Class, Member, Object, Declared } kind = Kind::Class;
  Str name;      // the class, or the member as its first class declares it, or the variable
  WordSpan span;  // the name at the position, without a pointer's "*"
  MemberSlot slot;  // a member's
  const MemberEntry* record = nullptr;  // a member's record in the project's model
  Str className;  // a class's name, or an object variable's class
  // A member's class as the position sees it: the class a use looks the
  // name up in (a call's class), or the class declaring it (qualified).
  Str memberClass;
  DeclaredTarget declared;  // a declared name's entry in the workspace's index
};

// The class, member or object variable named at `position` of `path`, or
// nothing: one answer for definition, hover, references, highlights and
// rename. A keyword there (PureBasic's or the toolset's) is an RpcError
// (kRequestFailed) when `refuseKeywords`.
std::optional<SymbolTarget> TargetAt(Workspace& ws, StrView path, const TextPosition& position,
                                     bool refuseKeywords);

struct NamePlace {
  Str path;
  int64_t line = 0;
  size_t start = 0;
  size_t length = 0;
  bool declaration = false;
};

// Every place that names the target: the files of the project of `path`,
// then those of every other top source of the workspace that includes a
// file declaring one of its classes; each file's places in line order.
std::vector<NamePlace> PlacesOf(Workspace& ws, StrView path, const SymbolTarget& target);

}  // namespace qblx::lsp
