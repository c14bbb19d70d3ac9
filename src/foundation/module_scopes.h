// Modules: which module each line of the file at hand belongs to, which
// modules UseModule has opened there, and the names written with "::".
//
// A class declared inside DeclareModule is exported: its structure,
// prototypes and procedure declarations stand there, its method bodies in a
// Class block of the same name inside the module's Module section. A class
// declared inside Module only is private to the module. Class names are
// resolved as the compiler resolves structure names: "Geo::Vec2" anywhere,
// a plain name in the module's own items first, then in those of the
// modules opened with UseModule, then in the main code's (outside modules).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "text/text.h"

namespace qblx {

struct RunContext;
class TokenList;

// Where a line stands: inside DeclareModule or Module of `module` ("" in the
// main code), with the modules opened by UseModule in that scope.
struct ModuleScope {
  Str module;
  bool declaring = false;  // inside DeclareModule … EndDeclareModule
  std::vector<Str> used;
};

// The scopes of the file at hand: scopes[0] is the main code with no module
// opened; lineScopes gives each line's index into scopes (empty when the
// file has no module statement, so every line is in scopes[0]).
struct ModuleScopeTable {
  std::vector<ModuleScope> scopes{ModuleScope{}};
  std::vector<uint32_t> lineScopes;
  uint32_t current = 0;  // the scope of the line tokenized last
};

// Reads the module statements of ctx.SourceLines into ctx.moduleScopes. A
// line's scope holds what its DeclareModule, Module and UseModule open and
// what its EndModule, EndDeclareModule and UnuseModule have not closed yet.
void MarkModuleScopes(RunContext& ctx);
// Makes line `line`'s scope the one names are resolved in.
inline void EnterLineScope(ModuleScopeTable& table, size_t line) {
  table.current = line < table.lineScopes.size() ? table.lineScopes[line] : 0;
}
const ModuleScope& CurrentScope(const RunContext& ctx);

// The name at token `at` with a following "::" and word joined to it
// ("Geo::Vec2"); `last` gets the index of its last token. The word alone
// when no "::" follows.
Str QualifiedNameAt(const TokenList& tokens, size_t at, size_t* last = nullptr);
// The module part of "Geo::Vec2" ("Geo"), "" for a plain name.
StrView ModulePart(StrView name);
// The name without its module part ("Vec2").
StrView BarePart(StrView name);
// `name` as code inside `hereModule` writes it: "Geo::Vec2_Length" stays
// qualified outside Geo and loses its module part inside.
Str QualifiedFrom(StrView module, StrView name, StrView hereModule);

}  // namespace qblx
