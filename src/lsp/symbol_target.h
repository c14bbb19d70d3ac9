// What a position names for the capabilities that follow a name through the
// project (references, highlights, rename): a class, or a member with the
// slot it shares with its overrides, and every place the project's files
// name it. Only tokens are looked at, so nothing inside a string or a
// comment is ever taken for a name.
#pragma once

#include <optional>
#include <vector>

#include "lsp/member_slot.h"
#include "lsp/resolve.h"

namespace qblx::lsp {

struct SymbolTarget {
  enum class Kind { Class, Member } kind = Kind::Class;
  Str name;      // the class, or the member as its first class declares it
  WordSpan span;  // the name at the position, without a pointer's "*"
  MemberSlot slot;  // a member's
};

// The class or member named at `position` of `path`, or nothing. A keyword
// there (PureBasic's or the toolset's) is an RpcError (kRequestFailed)
// when `refuseKeywords`.
std::optional<SymbolTarget> TargetAt(Workspace& ws, StrView path, const TextPosition& position,
                                     bool refuseKeywords);

struct NamePlace {
  Str path;
  int64_t line = 0;
  size_t start = 0;
  size_t length = 0;
  bool declaration = false;
};

// Every place of the project of `path` that names the target, file by file
// in the project's order, each file's places in line order.
std::vector<NamePlace> PlacesOf(Workspace& ws, StrView path, const SymbolTarget& target);

}  // namespace qblx::lsp
