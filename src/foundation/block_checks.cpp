#include "foundation/block_checks.h"

#include <algorithm>
#include <optional>

#include "foundation/line_filter.h"
#include "foundation/run_context.h"
#include "foundation/scanner.h"

namespace qblx {
namespace {

// The blocks: the words that open one (as the table spells them), the words
// that close it.
enum class Block {
  If, Select, While, Repeat, For, With, Procedure, Structure, StructureUnion, Interface,
  DataSection, Module, DeclareModule, Enumeration, Import, Macro, CompilerIf, CompilerSelect,
  Class, Method, BeginPrivate, BeginProtect, BeginPublic,
};

struct BlockNames {
  Block block;
  StrView openers;  // the words that open it, for messages: "\"For\" or \"ForEach\""
  StrView closers;  // the words that close it, for messages
};

constexpr BlockNames kBlockNames[] = {
    {Block::If, u"\"If\"", u"\"EndIf\""},
    {Block::Select, u"\"Select\"", u"\"EndSelect\""},
    {Block::While, u"\"While\"", u"\"Wend\""},
    {Block::Repeat, u"\"Repeat\"", u"\"Until\" or \"ForEver\""},
    {Block::For, u"\"For\" or \"ForEach\"", u"\"Next\""},
    {Block::With, u"\"With\"", u"\"EndWith\""},
    {Block::Procedure, u"\"Procedure\"", u"\"EndProcedure\""},
    {Block::Structure, u"\"Structure\"", u"\"EndStructure\""},
    {Block::StructureUnion, u"\"StructureUnion\"", u"\"EndStructureUnion\""},
    {Block::Interface, u"\"Interface\"", u"\"EndInterface\""},
    {Block::DataSection, u"\"DataSection\"", u"\"EndDataSection\""},
    {Block::Module, u"\"Module\"", u"\"EndModule\""},
    {Block::DeclareModule, u"\"DeclareModule\"", u"\"EndDeclareModule\""},
    {Block::Enumeration, u"\"Enumeration\"", u"\"EndEnumeration\""},
    {Block::Import, u"\"Import\"", u"\"EndImport\""},
    {Block::Macro, u"\"Macro\"", u"\"EndMacro\""},
    {Block::CompilerIf, u"\"CompilerIf\"", u"\"CompilerEndIf\""},
    {Block::CompilerSelect, u"\"CompilerSelect\"", u"\"CompilerEndSelect\""},
    {Block::Class, u"\"Class\"", u"\"EndClass\""},
    {Block::Method, u"\"Method\"", u"\"EndMethod\""},
    {Block::BeginPrivate, u"\"BeginPrivate\"", u"\"EndPrivate\""},
    {Block::BeginProtect, u"\"BeginProtect\"", u"\"EndProtect\""},
    {Block::BeginPublic, u"\"BeginPublic\"", u"\"EndPublic\""},
};

const BlockNames& NamesOf(Block block) {
  return *std::find_if(std::begin(kBlockNames), std::end(kBlockNames),
                       [block](const BlockNames& names) { return names.block == block; });
}

// What a word does to the blocks.
enum class Role {
  Open,
  Close,
  Branch,  // CompilerElseIf, CompilerElse, CompilerCase, CompilerDefault
};

struct BlockWord {
  StrView word;
  Block block;
  Role role;
};

// The block words of PureBasic's keyword list and of the toolset.
constexpr BlockWord kBlockWords[] = {
    {u"If", Block::If, Role::Open},
    {u"EndIf", Block::If, Role::Close},
    {u"Select", Block::Select, Role::Open},
    {u"EndSelect", Block::Select, Role::Close},
    {u"While", Block::While, Role::Open},
    {u"Wend", Block::While, Role::Close},
    {u"Repeat", Block::Repeat, Role::Open},
    {u"Until", Block::Repeat, Role::Close},
    {u"ForEver", Block::Repeat, Role::Close},
    {u"For", Block::For, Role::Open},
    {u"ForEach", Block::For, Role::Open},
    {u"Next", Block::For, Role::Close},
    {u"With", Block::With, Role::Open},
    {u"EndWith", Block::With, Role::Close},
    {u"Procedure", Block::Procedure, Role::Open},
    {u"ProcedureC", Block::Procedure, Role::Open},
    {u"ProcedureDLL", Block::Procedure, Role::Open},
    {u"ProcedureCDLL", Block::Procedure, Role::Open},
    {u"EndProcedure", Block::Procedure, Role::Close},
    {u"Structure", Block::Structure, Role::Open},
    {u"EndStructure", Block::Structure, Role::Close},
    {u"StructureUnion", Block::StructureUnion, Role::Open},
    {u"EndStructureUnion", Block::StructureUnion, Role::Close},
    {u"Interface", Block::Interface, Role::Open},
    {u"EndInterface", Block::Interface, Role::Close},
    {u"DataSection", Block::DataSection, Role::Open},
    {u"EndDataSection", Block::DataSection, Role::Close},
    {u"Module", Block::Module, Role::Open},
    {u"EndModule", Block::Module, Role::Close},
    {u"DeclareModule", Block::DeclareModule, Role::Open},
    {u"EndDeclareModule", Block::DeclareModule, Role::Close},
    {u"Enumeration", Block::Enumeration, Role::Open},
    {u"EnumerationBinary", Block::Enumeration, Role::Open},
    {u"EndEnumeration", Block::Enumeration, Role::Close},
    {u"Import", Block::Import, Role::Open},
    {u"ImportC", Block::Import, Role::Open},
    {u"EndImport", Block::Import, Role::Close},
    {u"Macro", Block::Macro, Role::Open},
    {u"EndMacro", Block::Macro, Role::Close},
    {u"CompilerIf", Block::CompilerIf, Role::Open},
    {u"CompilerElseIf", Block::CompilerIf, Role::Branch},
    {u"CompilerElse", Block::CompilerIf, Role::Branch},
    {u"CompilerEndIf", Block::CompilerIf, Role::Close},
    {u"CompilerSelect", Block::CompilerSelect, Role::Open},
    {u"CompilerCase", Block::CompilerSelect, Role::Branch},
    {u"CompilerDefault", Block::CompilerSelect, Role::Branch},
    {u"CompilerEndSelect", Block::CompilerSelect, Role::Close},
    {u"Class", Block::Class, Role::Open},
    {u"EndClass", Block::Class, Role::Close},
    {u"Method", Block::Method, Role::Open},
    {u"EndMethod", Block::Method, Role::Close},
    {u"BeginPrivate", Block::BeginPrivate, Role::Open},
    {u"EndPrivate", Block::BeginPrivate, Role::Close},
    {u"BeginProtect", Block::BeginProtect, Role::Open},
    {u"EndProtect", Block::BeginProtect, Role::Close},
    {u"BeginPublic", Block::BeginPublic, Role::Open},
    {u"EndPublic", Block::BeginPublic, Role::Close},
};

// Pieces of text that every block word holds one of, so that a line
// without any holds no block word.
constexpr NeedleSet kBlockNeedles = {
    "if",        "select",    "while",     "wend",        "repeat", "until",  "for",
    "next",      "with",      "procedure", "structure",   "interface", "datasection",
    "module",    "enumeration", "import",  "macro",       "compiler", "class", "method",
    "private",   "protect",   "public"};

const BlockWord* FindBlockWord(StrView word) {
  for (const BlockWord& entry : kBlockWords)
    if (SameText(entry.word, word)) return &entry;
  // `Procedure$ Name()` returns a string, as `Procedure.s Name()` does.
  if (word.size() > 1 && word.back() == u'$') {
    const BlockWord* base = FindBlockWord(word.substr(0, word.size() - 1));
    if (base && base->block == Block::Procedure && base->role == Role::Open) return base;
  }
  return nullptr;
}

// The toolset's words are no PureBasic keywords: code without classes may
// use them as names. They count only where the class parser would read them.
bool IsToolsetBlock(Block block) {
  return block == Block::Class || block == Block::Method || block == Block::BeginPrivate ||
         block == Block::BeginProtect || block == Block::BeginPublic;
}

bool IsVisibilityWord(StrView word) {
  return SameText(word, u"Public") || SameText(word, u"Private") || SameText(word, u"Protect");
}

bool IsCode(const TokenView& token) {
  return token.Type != kPbscTypeComment && !TrimBlanksView(token.Text).empty();
}

bool IsColon(const TokenView& token) {
  return token.Type == kPbscTypeOther && token.Text == u":";
}

struct OpenBlock {
  Block block;
  StrView word;  // as the table spells it
  int64_t line = 0;
  int64_t column = 0;  // one-based
  int64_t length = 0;
};

using BlockStack = std::vector<OpenBlock>;

bool SameBlocks(const BlockStack& a, const BlockStack& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const OpenBlock& x, const OpenBlock& y) { return x.block == y.block; });
}

// A CompilerIf or CompilerSelect: the blocks open where it starts, and the
// blocks the branches seen so far leave open.
struct CompilerBlock {
  OpenBlock opened;
  BlockStack entry;
  std::optional<BlockStack> branchEnd;
  bool branchesAgree = true;
  bool hasDefault = false;   // CompilerElse or CompilerDefault seen
  bool beforeCase = false;   // CompilerSelect before its first CompilerCase
};

class BlockChecker {
 public:
  BlockChecker(RunContext& ctx, StrView file, const SourceLineList& lines, BlockMacros& macros)
      : ctx_(ctx), file_(file), lines_(lines), macros_(macros) {}

  std::vector<ClassCheckMessage> Run() {
    bool continued = false;
    for (size_t line = 0; line < lines_.size() && !lost_; ++line) {
      const StrView text = lines_[line].Text;
      if (const std::optional<bool> next = QuickLine(text)) {
        continued = *next;
        continue;
      }
      if (!ScanLineTokens(ctx_, text, views_)) continue;
      // Where a statement goes on from the line before, the line's first
      // word starts no statement.
      bool atStart = !continued;
      const TokenView* previous = nullptr;  // the code token before
      for (size_t i = 0; i < views_.size() && !lost_; ++i) {
        const TokenView& token = views_[i];
        if (!IsCode(token)) continue;
        if (token.Type == kPbscTypeIdentifier) {
          const int64_t column = int64_t(token.Text.data() - text.data()) + 1;
          Word(token, i, previous, atStart, int64_t(line), column);
        }
        // A word after "Runtime" stands where a statement starts:
        // "Runtime Procedure F()", "Runtime Enumeration".
        const bool runtime = atStart && token.Type == kPbscTypeIdentifier &&
                             SameText(token.Text, u"Runtime");
        atStart = runtime ||
                  (IsColon(token) && !IsColon(Neighbour(i, -1)) && !IsColon(Neighbour(i, +1)));
        previous = &token;
      }
      continued = previous && ((previous->Type == kPbscTypeIdentifier && previous->Text == u"_") ||
                               (previous->Type == kPbscTypeOther && previous->Text == u","));
    }
    if (!lost_) {
      if (inMacro_) Unclosed(macro_);
      for (const CompilerBlock& compiler : compilers_) Unclosed(compiler.opened);
      for (const OpenBlock& open : stack_) Unclosed(open);
    }
    std::stable_sort(messages_.begin(), messages_.end(),
                     [](const ClassCheckMessage& a, const ClassCheckMessage& b) {
                       return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    return std::move(messages_);
  }

 private:
  // A line that can neither open, close nor name a block, judged from its
  // text without tokenizing it: whether the statement goes on after it (a
  // last ","). Nothing when the line must be read token by token: it holds
  // a block word or what may hide one (a string, a character constant, a
  // line break), may end in a "_", a macro's name may stand in it, or a
  // macro's body is still to be named.
  std::optional<bool> QuickLine(StrView text) const {
    if (!macros_.names.empty() || (inMacro_ && macroName_.empty())) return std::nullopt;
    if (kBlockNeedles.Any(text)) return std::nullopt;
    StrView code = text;
    for (size_t k = 0; k < text.size(); ++k) {
      const char16_t c = text[k];
      if (c == u'"' || c == u'\'' || c == u'\r' || c == u'\n') return std::nullopt;
      if (c == u';') {
        code = text.substr(0, k);
        break;
      }
    }
    code = TrimBlanksView(code);
    if (!code.empty() && code.back() == u'_') return std::nullopt;
    return !code.empty() && code.back() == u',';
  }

  TokenView Neighbour(size_t i, int step) const {
    const size_t at = i + size_t(step);
    return at < views_.size() ? views_[at] : TokenView{};
  }

  // The next code token after `i`, or an empty one.
  TokenView NextCode(size_t i) const {
    for (size_t k = i + 1; k < views_.size(); ++k) {
      if (views_[k].Type == kPbscTypeComment) break;
      if (IsCode(views_[k])) return views_[k];
    }
    return TokenView{};
  }

  void Word(const TokenView& token, size_t i, const TokenView* previous, bool atStart,
            int64_t line, int64_t column) {
    if (inMacro_) return MacroWord(token, atStart);
    if (!macros_.names.empty() && macros_.names.count(Lower(token.Text))) {
      lost_ = true;  // a macro that opens or closes blocks
      return;
    }
    const BlockWord* word = FindBlockWord(token.Text);
    if (!word) return;
    if (!CountsInOpenList(*word, NextCode(i))) return;
    if (!NamesItsBlock(*word, NextCode(i))) return;
    if (IsToolsetBlock(word->block)) {
      // The translation reads Method and the section words inside a class
      // only; elsewhere they are names like any other.
      if (word->role == Role::Open && word->block != Block::Class && !InClass()) return;
      const TokenView next = NextCode(i);
      if (word->role == Role::Open && word->block == Block::Class) {
        const bool singleton = previous && SameText(previous->Text, u"Singleton");
        if ((!atStart && !singleton) || next.Type != kPbscTypeIdentifier) return;
      } else if (word->role == Role::Open && word->block == Block::Method) {
        const bool visibility = previous && IsVisibilityWord(previous->Text);
        const bool named = next.Type == kPbscTypeIdentifier ||
                           (next.Type == kPbscTypeOther && next.Text == u".");
        if ((!atStart && !visibility) || !named) return;
      } else if (!atStart || !(next.Text.empty() || IsColon(next))) {
        return;  // a section word or a closing word stands alone
      }
    } else if (!atStart) {
      return;
    }
    const OpenBlock here{word->block, word->word, line, column, int64_t(token.Text.size())};
    if (word->block == Block::CompilerIf || word->block == Block::CompilerSelect)
      return Compiler(*word, here);
    if (word->role == Role::Open) return Open(here);
    if (word->role == Role::Close) return Close(here);
  }

  bool InClass() const {
    return std::any_of(stack_.begin(), stack_.end(),
                       [](const OpenBlock& open) { return open.block == Block::Class; });
  }

  // Inside a structure, an interface or an import list every line declares
  // a field, a member or a function, whose name may be a block word
  // (`Next(a.l)` of an interface, `method.s` of a structure). There a word
  // counts only as the list's own end, StructureUnion, a compiler directive,
  // or a block that opens with a name of its own (the list then lacks its
  // end).
  bool CountsInOpenList(const BlockWord& word, const TokenView& next) const {
    if (stack_.empty()) return true;
    const Block list = stack_.back().block;
    if (list != Block::Structure && list != Block::StructureUnion && list != Block::Interface &&
        list != Block::Import)
      return true;
    if (word.block == Block::CompilerIf || word.block == Block::CompilerSelect) return true;
    if (word.role == Role::Close)
      return word.block == list || (list == Block::StructureUnion && word.block == Block::Structure);
    if (word.block == Block::StructureUnion) return list == Block::Structure;
    return word.role == Role::Open && next.Type == kPbscTypeIdentifier;
  }

  // The blocks that open with a name (`Module Geo`, `Structure Point`,
  // `Procedure.s Name`): without one the word is a variable's or a field's
  // name (`module.MODULEENTRY32`).
  static bool NamesItsBlock(const BlockWord& word, const TokenView& next) {
    if (word.role != Role::Open) return true;
    switch (word.block) {
      case Block::Module:
      case Block::DeclareModule:
      case Block::Structure:
      case Block::Interface:
      case Block::Macro:
        return next.Type == kPbscTypeIdentifier;
      case Block::Procedure:
        return next.Type == kPbscTypeIdentifier ||
               (next.Type == kPbscTypeOther && next.Text == u".");
      default:
        return true;
    }
  }

  // A word of a macro's body: its name first, then the blocks it opens and
  // closes are counted; a body that leaves any open or closes more than it
  // opens names a macro whose uses hide blocks.
  void MacroWord(const TokenView& token, bool atStart) {
    if (SameText(token.Text, u"EndMacro")) {
      inMacro_ = false;
      if (std::any_of(std::begin(macroBalance_), std::end(macroBalance_),
                      [](int balance) { return balance != 0; }))
        macros_.names.insert(Lower(macroName_));
      return;
    }
    if (macroName_.empty()) {
      macroName_ = Str(token.Text);
      return;
    }
    const BlockWord* word = atStart ? FindBlockWord(token.Text) : nullptr;
    if (!word || word->role == Role::Branch) return;
    macroBalance_[size_t(word->block)] += word->role == Role::Open ? 1 : -1;
  }

  void Open(const OpenBlock& here) {
    if (here.block == Block::Macro) {
      inMacro_ = true;
      macro_ = here;
      macroName_.clear();
      std::fill(std::begin(macroBalance_), std::end(macroBalance_), 0);
      return;
    }
    // Procedures and methods do not nest, nor do classes: a new one while
    // one is open means the open one lacks its end.
    const bool routine = here.block == Block::Procedure || here.block == Block::Method;
    if (routine || here.block == Block::Class) {
      for (size_t k = stack_.size(); k-- > 0;) {
        const Block open = stack_[k].block;
        const bool clash = routine ? open == Block::Procedure || open == Block::Method
                                   : open == Block::Class;
        if (clash) {
          UnwindTo(k);
          break;
        }
      }
    }
    stack_.push_back(here);
  }

  void Close(const OpenBlock& here) {
    for (size_t k = stack_.size(); k-- > 0;) {
      if (stack_[k].block != here.block) continue;
      UnwindTo(k + 1);
      stack_.pop_back();
      return;
    }
    Stray(here);
  }

  // Reports the blocks above `size` as never closed and drops them.
  void UnwindTo(size_t size) {
    while (stack_.size() > size) {
      Unclosed(stack_.back());
      stack_.pop_back();
    }
  }

  void Compiler(const BlockWord& word, const OpenBlock& here) {
    if (word.role == Role::Open) {
      CompilerBlock compiler{here, stack_, std::nullopt, true, false,
                             word.block == Block::CompilerSelect};
      compilers_.push_back(std::move(compiler));
      return;
    }
    if (compilers_.empty() || compilers_.back().opened.block != word.block) {
      if (word.role == Role::Close) Stray(here);
      else lost_ = true;  // a branch word out of place: no ground to judge on
      return;
    }
    CompilerBlock& compiler = compilers_.back();
    if (compiler.beforeCase) {
      compiler.beforeCase = false;  // nothing runs between CompilerSelect and its first case
    } else {
      EndBranch(compiler);
    }
    if (SameText(word.word, u"CompilerElse") || SameText(word.word, u"CompilerDefault"))
      compiler.hasDefault = true;
    if (word.role == Role::Branch) {
      stack_ = compiler.entry;
      return;
    }
    // The end: without an else branch, the code may run through none of them.
    if (!compiler.hasDefault && compiler.branchEnd) {
      if (!SameBlocks(*compiler.branchEnd, compiler.entry)) compiler.branchesAgree = false;
    }
    if (!compiler.branchesAgree) lost_ = true;
    if (compiler.branchEnd) stack_ = std::move(*compiler.branchEnd);
    compilers_.pop_back();
  }

  void EndBranch(CompilerBlock& compiler) {
    if (!compiler.branchEnd) compiler.branchEnd = stack_;
    else if (!SameBlocks(*compiler.branchEnd, stack_)) compiler.branchesAgree = false;
  }

  void Unclosed(const OpenBlock& open) {
    const BlockNames& names = NamesOf(open.block);
    Add(open, u"Block \"" + Str(open.word) + u"\" is not closed (missing " + Str(names.closers) +
                  u")");
  }

  void Stray(const OpenBlock& close) {
    const BlockNames& names = NamesOf(close.block);
    Add(close, u"\"" + Str(close.word) + u"\" closes no block (no open " + Str(names.openers) +
                   u")");
  }

  void Add(const OpenBlock& at, Str text) {
    messages_.push_back(
        ClassCheckMessage{Str(file_), at.line, at.column, at.length, std::move(text)});
  }

  RunContext& ctx_;
  StrView file_;
  const SourceLineList& lines_;
  std::vector<TokenView> views_;
  BlockStack stack_;
  std::vector<CompilerBlock> compilers_;
  BlockMacros& macros_;
  bool inMacro_ = false;
  OpenBlock macro_{};
  Str macroName_;
  int macroBalance_[size_t(Block::BeginPublic) + 1] = {};
  bool lost_ = false;
  std::vector<ClassCheckMessage> messages_;
};

}  // namespace

std::vector<ClassCheckMessage> CheckBlocks(RunContext& ctx, StrView file,
                                           const SourceLineList& lines, BlockMacros& macros) {
  return BlockChecker(ctx, file, lines, macros).Run();
}

}  // namespace qblx
