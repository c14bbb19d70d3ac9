// The semantic tokens of PureBasic's own names, read from the declaration
// index of the files a document's project reads: procedures, structures and
// their fields, interfaces, prototypes, constants, enumerations, macros,
// modules, variables and parameters. A declaration is marked where the index
// places it; a use by its shape (a "#" constant, a word before "::" or "(",
// after "." or "\") and, for a plain word, by the variables of the procedure
// or method around it (or of the main code), then the global ones.
#pragma once

#include <unordered_map>
#include <vector>

#include "lsp/declarations.h"
#include "lsp/line_tokens.h"
#include "lsp/semantic_marks.h"

namespace qblx::lsp {

class NameMarks {
 public:
  // `own` is the document's declarations (null when not indexed), `files`
  // those of its project.
  NameMarks(const FileDeclarations* own, const std::vector<const FileDeclarations*>& files);

  // To be called for each line in order, from the first, before its
  // tokens: `opensMethod` when the line declares a method of a class, whose
  // body is a scope of its own up to its EndMethod.
  void StartLine(int64_t line, const std::vector<PlacedToken>& tokens, bool opensMethod);
  // Marks token `i` of the line's tokens when it names one of the names.
  void Add(const std::vector<PlacedToken>& tokens, size_t i, std::vector<Mark>& marks) const;

 private:
  using Candidates = std::vector<const DeclaredName*>;
  // Names compared without letter case, looked up without a copy.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(StrView name) const { return NoCaseHash(name); }
  };
  struct NameEqual {
    using is_transparent = void;
    bool operator()(StrView a, StrView b) const { return SameText(a, b); }
  };
  template <typename Fits>
  static const DeclaredName* Find(const Candidates& candidates, Fits&& fits);
  const DeclaredName* Variable(const Candidates& candidates) const;

  const FileDeclarations* own_;
  std::unordered_map<StrView, Candidates, NameHash, NameEqual> byName_;  // the index's texts
  std::unordered_map<uint64_t, const DeclaredName*> declared_;  // own, by line << 32 | start
  std::vector<std::pair<int64_t, int64_t>> procedures_;         // own, first and last line
  size_t nextProcedure_ = 0;  // the first of procedures_ not ended above the line
  int64_t line_ = 0;
  int64_t scopeFirst_ = -1;  // the first line of the procedure or method around
  int64_t scopeLast_ = -1;
  bool inMethod_ = false;
};

}  // namespace qblx::lsp
