// The tokens of a program as the parser reads them: each file's lines cut
// by the project's tokenizer, continued lines joined, ":" as a statement end,
// and the compiler's own directives (include files, macros, CompilerIf)
// carried out on the way.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runtime/model.h"
#include "runtime/modules.h"

namespace qblx::pbrun {

enum class Tk : uint8_t { Word, Num, Str, Op, Eol, Eof };

// Maps by name that are searched with views.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};
template <class V>
using NameMap = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;

inline std::string operator+(const std::string& a, std::string_view b) {
  std::string r(a);
  r.append(b);
  return r;
}
inline std::string operator+(const char* a, std::string_view b) { return std::string(a) + b; }
inline std::string operator+(std::string_view a, const char* b) {
  std::string r(a);
  r.append(b);
  return r;
}

// Texts that stay where they are for the life of a run: tokens view them.
class TextArena {
 public:
  std::string_view Keep(std::string_view text);

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
  size_t used_ = 0, size_ = 0;
};

struct Tok {
  Tk k = Tk::Eof;
  std::string_view text;  // a string's text without its quotes
  std::string_view low;   // lower-case text of a word
  int file = 0;
  int line = 0;
  bool escaped = false;  // a ~"..." string
  int macroDepth = 0;     // macros expanded to give this token
  bool glued = false;     // written right after the token before it
};

// What the directives need to know of the program parsed so far.
class DirectiveHooks {
 public:
  virtual bool IsDefined(std::string_view low, int64_t kind) = 0;
  virtual bool ConstantValue(std::string_view low, int64_t& value) = 0;
  // The value of a string constant, for file names.
  virtual bool StringConstant(const Tok& name, std::string& value) = 0;

 protected:
  ~DirectiveHooks() = default;
};

struct Macro {
  std::vector<std::string> params;  // lower case
  std::vector<std::vector<Tok>> defaults;  // per parameter; empty: none
  bool hasParens = false;
  std::vector<Tok> body;
};

class SourceFiles;

class TokenSource {
 public:
  explicit TokenSource(DirectiveHooks& hooks);
  ~TokenSource();

  // Opens the top file; false with `error` set when it cannot be read.
  bool Open(const std::string& path, PbError& error);
  const Tok& Peek(size_t ahead = 0);
  Tok Next();
  const std::vector<std::string>& FileNames() const;
  // The full path of a file read, with "/" between folders.
  std::string FilePath(int file) const;
  // Keeps a text made while parsing for as long as the tokens.
  std::string_view Keep(std::string_view text);

 private:
  struct FilePos {
    int file;
    size_t pos;
  };
  Tok RawNext();
  const Tok& RawPeek();
  void Fill();
  void Directive(const Tok& word);
  void SkipBranch(bool toEnd, const Tok& at);
  void SkipCases(bool toEnd, const Tok& at);
  bool CaseMatches(const Tok& at);
  int64_t CondExpr(const Tok& at);
  int64_t CondOr(const Tok& at);
  int64_t CondAnd(const Tok& at);
  int64_t CondCompare(const Tok& at);
  int64_t CondSum(const Tok& at);
  int64_t CondPrimary(const Tok& at);
  void DefineMacro(const Tok& at);
  bool Expand(const Tok& word, const std::string& key);
  void FollowModules(const Tok& word);
  std::string MacroKey(std::string_view low) const;
  void Include(const Tok& at, bool once);
  std::string FileNameExpr(const Tok& at);
  [[noreturn]] void Fail(const Tok& at, const std::string& text);

  std::unique_ptr<SourceFiles> filesOwner_;
  SourceFiles& files_;
  DirectiveHooks& hooks_;
  std::vector<FilePos> stack_;
  std::deque<Tok> pending_;  // macro expansions waiting to be read
  std::deque<Tok> ready_;    // tokens handed to Peek
  bool atStart_ = true;
  std::vector<bool> conditions_;  // per open CompilerIf: a branch was taken
  std::vector<Tok> openers_;      // and its CompilerIf
  struct Selection {
    int64_t value;
    bool taken;
    Tok opener;
  };
  std::vector<Selection> selections_;  // open CompilerSelect blocks
  NameMap<Macro> macros_;  // by key: "module::name" for a module's
  ModuleScopes modules_;
  std::unordered_set<std::string> included_;
  std::string includePath_;
  Tok eof_;
  int expansions_ = 0;
  NameMap<int> expandedCounts_;  // MacroExpandedCount of each macro
  int condDepth_ = 0;
};

}  // namespace qblx::pbrun
