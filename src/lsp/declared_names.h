// What a position names among the declarations of the index (procedures,
// structures, fields, constants, variables by scope, …) and every place
// that names the same thing: a variable within its scope, a structure
// field behind the backslash of every value of that structure (or of one
// extending it), the other names wherever the word stands in the same role.
#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "lsp/declarations.h"
#include "lsp/line_tokens.h"

namespace qblx::lsp {

class Workspace;

struct DeclaredTarget {
  const FileDeclarations* file = nullptr;  // the declaring file
  const DeclaredName* entry = nullptr;
};

// A place naming a declared thing, the name without "#" or "*".
struct DeclaredPlace {
  const FileDeclarations* file = nullptr;
  int64_t line = 0;
  size_t start = 0;
  size_t end = 0;
  bool declaration = false;
};

// Resolves names against one state of the index; it caches what it found,
// so it lives for one request.
class NameResolver {
 public:
  // Over the workspace's index, brought up to date first.
  explicit NameResolver(Workspace& ws);

  // The declarations of `path`, indexed now if the index did not hold it.
  const FileDeclarations* File(StrView path);

  // The declared thing named by the token covering `character` on `line`
  // of `file`, or nothing.
  std::optional<DeclaredTarget> At(const FileDeclarations& file, int64_t line, size_t character);
  // Every place naming the target, file by file, each file's in line order.
  std::vector<DeclaredPlace> Places(const DeclaredTarget& target);

  // The structure (or interface) a value of the expression ending just
  // before token `backslash` (a "\") of `tokens` holds: "a\b(2)\c\" reads
  // the type of a, then of its field b, then of b's c.
  std::optional<DeclaredTarget> TypeBefore(const FileDeclarations& file, int64_t line,
                                           const std::vector<PlacedToken>& tokens,
                                           size_t backslash, int depth = 0);
  // The variable `name` (`pointer`: written "*name") seen from `line` of
  // `file`: its procedure's own first, else the main code's.
  std::optional<DeclaredTarget> Variable(const FileDeclarations& file, int64_t line,
                                         StrView name, bool pointer);
  // The structure or interface of a type word ("Geo::Point" too).
  std::optional<DeclaredTarget> TypeNamed(StrView type);
  // The field `name` of `structure` or of the structures it extends.
  std::optional<DeclaredTarget> Field(const DeclaredTarget& structure, StrView name, int depth = 0);
  // Whether `type` is `base` or extends it.
  bool Extends(const DeclaredTarget& type, const DeclaredTarget& base, int depth = 0);
  // Every field (or method) of a structure (interface), its base's first.
  std::vector<DeclaredTarget> Members(const DeclaredTarget& structure, int depth = 0);

  // The procedure whose body holds `line` ("" in the main code).
  static StrView ProcedureAt(const FileDeclarations& file, int64_t line);
  // The module whose block holds `line` ("" in the main code).
  static StrView ModuleAt(const FileDeclarations& file, int64_t line);

  DeclarationIndex& index() { return index_; }
  LineTokenizer& tokenizer() { return tokenizer_; }

 private:
  Workspace& ws_;
  DeclarationIndex& index_;
  LineTokenizer tokenizer_;
  std::unordered_map<Str, std::optional<DeclaredTarget>> types_;
};

}  // namespace qblx::lsp
