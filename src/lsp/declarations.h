// The declaration index: every name a PureBasic file declares (procedures,
// structures and their fields, constants, enumerations, macros, prototypes,
// interfaces and their methods, modules, variables by scope, labels), read
// from the shared tokenizer's tokens of each line, with its place, kind,
// scope, type and text. Files are indexed one by one and read again only
// when their bytes change; a word -> files map tells which files hold a word
// at all, so a search for a name's uses reads only those.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/text.h"

namespace qblx {
class Platform;
}  // namespace qblx

namespace qblx::lsp {

class LineTokenizer;

enum class DeclKind : uint8_t {
  Procedure,    // Procedure … EndProcedure
  Declare,      // Declare of a procedure
  Structure,    // Structure … EndStructure
  Field,        // a field of a structure
  Constant,     // #Name = …, or a constant of an enumeration
  Enumeration,  // a named Enumeration
  Macro,        // Macro … EndMacro
  Prototype,    // Prototype
  Interface,    // Interface … EndInterface
  Method,       // a method of an interface
  Module,       // DeclareModule or Module
  Variable,     // a variable or parameter (see Storage)
  Label,        // Name:
};

// How a variable is declared.
enum class Storage : uint8_t {
  None,       // not a variable
  Global,
  Protected,
  Shared,     // names a variable of the main code inside a procedure
  Static,
  Threaded,
  Define,
  Parameter,
  Implicit,   // its first assignment, or NewList/NewMap/Dim without a keyword
};

// Lists, maps and arrays: variables, parameters and fields.
enum class Container : uint8_t { None, List, Map, Array };

struct DeclaredName {
  DeclKind kind = DeclKind::Variable;
  Storage storage = Storage::None;
  Container container = Container::None;
  bool pointer = false;         // written with "*"
  bool publicPart = false;      // inside DeclareModule … EndDeclareModule
  Str name;                     // as written, without "#" or "*"
  int64_t line = 0;             // zero-based
  size_t start = 0;             // the name's columns (UTF-16), "#" and "*" left out
  size_t end = 0;
  int64_t endLine = -1;         // a block's closing line (procedures, structures, …)
  Str module;                   // the module it belongs to, "" in the main code
  Str procedure;                // the procedure it stands in, "" outside procedures
  Str owner;                    // a field's structure, a method's interface, an
                                // enumeration constant's enumeration
  Str type;                     // "s", "Point", "Geo::Point"; a procedure's or
                                // prototype's result; a structure's or interface's base
  Str parameters;               // "(a$, b$)" of procedures, declares, prototypes,
                                // macros and methods, as written
  Str text;                     // the declaration as written: "Procedure.s Join(a$, b$)"
};

struct FileDeclarations {
  Str path;
  size_t hash = 0;              // of the bytes read
  size_t size = 0;
  std::vector<Str> lines;       // the file's lines as written
  std::vector<DeclaredName> names;  // in the order written
  // The bodies of procedures and of class methods ("Class.Method"), each
  // from its opening to its closing line, in the order written.
  struct Body {
    Str procedure;
    int64_t first = 0;
    int64_t last = 0;
  };
  std::vector<Body> bodies;
  // (word id << 32 | line), sorted: the lines each word stands on.
  std::vector<uint64_t> wordLines;
};

// Reads the declarations of `lines` (a file's lines as written).
void IndexLines(LineTokenizer& tokenizer, FileDeclarations& file);

// The key a word is indexed under: lower case, without a leading "#" or "*".
Str WordKey(StrView word);

class DeclarationIndex {
 public:
  explicit DeclarationIndex(Platform& platform);
  ~DeclarationIndex();
  DeclarationIndex(const DeclarationIndex&) = delete;
  DeclarationIndex& operator=(const DeclarationIndex&) = delete;

  // The declarations of `path` as `platform` reads it now, indexed again
  // only when its bytes changed; null when it cannot be read.
  const FileDeclarations* Update(Platform& platform, StrView path);
  // Indexes `bytes` as the text of `path` (unless they are the bytes
  // indexed last).
  const FileDeclarations* UpdateText(StrView path, std::string_view bytes);
  // Indexes `lines` (a file's lines as written, read from bytes of
  // std::hash `hash` and `size`) unless those bytes are the ones indexed last.
  template <typename LineList>
  const FileDeclarations* UpdateLines(StrView path, size_t hash, size_t size, const LineList& lines) {
    return Store(path, hash, size, [&](std::vector<Str>& out) {
      out.reserve(lines.size());
      for (const auto& line : lines) out.push_back(line.Text);
    });
  }
  void Forget(StrView path);

  const FileDeclarations* Find(StrView path) const;
  std::vector<const FileDeclarations*> Files() const;
  // The files holding `word` as a token (see WordKey), in the order indexed.
  std::vector<const FileDeclarations*> FilesWithWord(StrView word) const;
  // The lines of `file` holding `word`, ascending.
  std::vector<int64_t> LinesWithWord(const FileDeclarations& file, StrView word) const;
  // Every declaration named `name` (letter case ignored), file by file.
  template <typename Visit>
  void ForEachNamed(StrView name, Visit&& visit) const {
    for (const FileDeclarations* file : FilesWithWord(name))
      for (const DeclaredName& entry : file->names)
        if (SameText(entry.name, name)) visit(*file, entry);
  }
  // How many times a file was indexed (for tests).
  size_t indexings() const { return indexings_; }

 private:
  // The entry of `path` for bytes of `hash` and `size`, its lines filled
  // by `fill` and indexed unless they are the bytes indexed last.
  template <typename Fill>
  const FileDeclarations* Store(StrView path, size_t hash, size_t size, Fill&& fill) {
    FileDeclarations* file = Entry(path, hash, size);
    if (!file) return Find(path);
    fill(file->lines);
    Index(*file);
    return file;
  }
  // Null when the bytes are the ones indexed last; else the entry, emptied.
  FileDeclarations* Entry(StrView path, size_t hash, size_t size);
  void Index(FileDeclarations& file);
  uint32_t WordId(StrView word);
  // Words compared without letter case, looked up without a copy.
  struct WordHash {
    using is_transparent = void;
    size_t operator()(StrView word) const { return NoCaseHash(word); }
  };
  struct WordEqual {
    using is_transparent = void;
    bool operator()(StrView a, StrView b) const { return SameText(a, b); }
  };
  void Unlink(size_t fileId);
  void Link(size_t fileId);
  // Calls `visit` with the file list of each word the file holds, once per word.
  template <typename Visit>
  void ForEachWordOf(const FileDeclarations& file, Visit&& visit) {
    uint64_t last = UINT64_MAX;
    for (const uint64_t entry : file.wordLines) {
      const uint64_t word = entry >> 32;
      if (word == last) continue;
      last = word;
      visit(filesOfWord_[word]);
    }
  }

  Platform& platform_;
  std::unique_ptr<LineTokenizer> tokenizer_;
  std::vector<std::unique_ptr<FileDeclarations>> files_;  // null once forgotten
  std::unordered_map<Str, size_t> fileIds_;
  std::unordered_map<Str, uint32_t, WordHash, WordEqual> wordIds_;
  std::vector<std::vector<uint32_t>> filesOfWord_;  // by word id: file ids, ascending
  size_t indexings_ = 0;
};

}  // namespace qblx::lsp
