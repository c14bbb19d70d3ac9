#include <string_view>

#include "runtime/parser.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <tuple>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "language/keyword_tables.h"
#include "runtime/builtins.h"
#include "runtime/labels.h"
#include "runtime/lang_nodes.h"
#include "runtime/lexer.h"
#include "runtime/modules.h"
#include "runtime/nodes.h"
#include "runtime/text.h"

namespace qblx::pbrun {

using namespace std::string_view_literals;

namespace {

// Kinds of Defined(name, kind).
enum DefinedKind : int64_t {
  // The kinds start at 0x5000 and count up by one in this order; Builtins gives the #PB_Constant,
  // #PB_Variable... constants these same values, so IsDefined can switch on what the program
  // passes.
  kDefConstant = 0x5000, kDefVariable, kDefArray, kDefList, kDefMap, kDefStructure,
  kDefInterface, kDefProcedure, kDefFunction, kDefOSFunction, kDefLabel, kDefPrototype,
  kDefModule, kDefEnumeration,
};

// A constant's value as the parser keeps it: et says which of i, d or s holds it. builtin marks
// the language's own constants, which ParseConstant refuses to redefine and IsBuiltin makes
// visible in every module.
struct ConstValue {
  Et et = Et::Int;
  bool builtin = false;
  int64_t i = 0;
  double d = 0;
  std::string s;
};

// Block words that close or continue a block, with the word that opens it.
struct Closer {
  const char* word;
  const char* opener;
};
// Each entry pairs a word that ends or continues a block with the word that opens it, so
// ParseBlockBody can name the opener in its error, e.g. a stray "Wend" gives "'Wend' without
// 'While'.".
const Closer kClosers[] = {
    {"endif", "If"},         {"else", "If"},          {"elseif", "If"},
    {"endselect", "Select"}, {"case", "Select"},      {"default", "Select"},
    {"next", "For"},         {"wend", "While"},       {"until", "Repeat"},
    {"forever", "Repeat"},   {"endprocedure", "Procedure"}, {"endstructure", "Structure"},
    {"endwith", "With"},     {"endmacro", "Macro"},   {"endenumeration", "Enumeration"},
    {"compilerendif", "CompilerIf"}, {"enddeclaremodule", "DeclareModule"},
    {"endmodule", "Module"},     {"enddatasection", "DataSection"},
    {"endinterface", "Interface"},
};

// The block a closing word belongs to; null for other words.
const char* CloserOpener(std::string_view low) {
  // Built once, on the first call; its string_view keys point at the string literals of kClosers,
  // which live as long as the program. Lookup is by the lowercase word.
  static const std::unordered_map<std::string_view, const char*> kIndex = [] {
    std::unordered_map<std::string_view, const char*> index;
    for (const Closer& c : kClosers) index.emplace(c.word, c.opener);
    return index;
  }();
  const auto found = kIndex.find(low);
  return found == kIndex.end() ? nullptr : found->second;
}

// The largest structure or set of variables: its bytes are held for real.
constexpr size_t kMaxSize = size_t(1) << 30;

// The whole front end: one Parser reads one Program. It derives from DirectiveHooks so the token
// source can ask it about names and constants while it preprocesses.
class Parser final : public DirectiveHooks {
 public:
  // prog_ is bound before src_, and src_ receives this Parser as its hooks. The builtin constants
  // and the basic structures are registered before any text is read, since TypeConstant, TypeNamed
  // and IsBuiltin depend on them.
  explicit Parser(Program& program) : prog_(program), src_(*this) {
    Builtins();
    BasicStructures();
  }

  // When the file can't be opened, or any parse step throws, prog_.files is filled before the
  // error leaves, so the caller can turn the error's file number into a name.
  void Run(const std::string& path) {
    PbError error;
    if (!src_.Open(path, error)) {
      prog_.files = src_.FileNames();
      throw error;
    }
    try {
      Block& main = prog_.main;
      // The main block has no end words, so any closing word met at its top level is reported as
      // lacking its opener, and the body loop returns only at end of input or by throwing.
      ParseBlock(main, {}, nullptr);
      const Tok& t = src_.Peek();
      if (t.k != Tk::Eof) Fail(t, "Syntax error.");
      // Labels are resolved only after all code and data are read, so a Goto or ?label may name a
      // label that comes later; the addresses of data labels go into prog_.dataAddresses.
      labels_.Resolve(prog_.data, prog_.dataAddresses);
      // NoteUse sets firstUseFile on the first call or @address of a procedure, so a procedure
      // that is declared but never used passes, while one that is used and never given a body
      // fails at its first use.
      for (auto& p : prog_.procs) {
        if (!p->defined && p->firstUseFile >= 0)
          throw PbError{p->firstUseFile, p->firstUseLine,
                        "The procedure " + p->name + "() is declared but not defined."};
      }
      prog_.globalSize = globalSize_;
      // staticInits_ holds the DimStmt and NewContainerStmt of Static containers; putting them at
      // the front of main makes each container once before the program's first statement. The
      // values of Static scalars were already inserted at the front while reading, so these
      // containers end up ahead of them.
      prog_.main.insert(prog_.main.begin(), staticInits_.begin(), staticInits_.end());
    } catch (...) {
      prog_.files = src_.FileNames();
      throw;
    }
    prog_.files = src_.FileNames();
  }

  // Answers Defined(name, kind). A leading '#' is dropped and put back for constants, so both
  // "#Name" and "Name" find the constant. Variables and containers go through Lookup, so the
  // answer follows the procedure being read; kDefOSFunction and unknown kinds always give false.
  bool IsDefined(std::string_view low, int64_t kind) override {
    const std::string bare(low.substr(!low.empty() && low[0] == '#' ? 1 : 0));
    switch (kind) {
      case kDefConstant: return !Find(Item::Constant, "#" + bare).empty();
      case kDefVariable: {
        const VarInfo* v = Lookup(low);
        return v && v->kind == Kind::Scalar;
      }
      case kDefArray:
      case kDefList:
      case kDefMap: {
        const VarInfo* v = Lookup(low);
        // The three container kinds share one test: the variable must exist and have exactly the
        // kind asked for, so an array asked as a list gives false.
        const Kind k = kind == kDefArray ? Kind::Array : kind == kDefList ? Kind::List : Kind::Map;
        return v && v->kind == k;
      }
      case kDefStructure:
      case kDefInterface: {
        // Structures and interfaces live in the same table; the isInterface flag of the entry
        // found must match the kind asked.
        const auto found = structs_.find(Find(Item::Structure, low));
        return found != structs_.end() &&
               prog_.structs[size_t(found->second)].isInterface == (kind == kDefInterface);
      }
      case kDefLabel: {
        const LabelTable::Label* label = labels_.Find(LabelKey(low, false));
        return label && label->defined;
      }
      case kDefPrototype: return !Find(Item::Prototype, low).empty();
      case kDefProcedure: return !Find(Item::Procedure, low).empty();
      case kDefModule: return modules_.IsModule(low);
      case kDefEnumeration: return enumerations_.count(Find(Item::Enumeration, low)) != 0;
      case kDefFunction: return FindBuiltin(low) != nullptr;
      default: return false;
    }
  }

  // Only integer constants answer here; float and string constants give false, as do names with no
  // constant.
  bool ConstantValue(std::string_view low, int64_t& value) override {
    const auto found = consts_.find(Find(Item::Constant, low));
    if (found == consts_.end() || found->second.et != Et::Int) return false;
    value = found->second.i;
    return true;
  }

  // Compiler constants are tried first because their values depend on where the token stands; a
  // declared constant is used otherwise. Only string values answer, so "#PB_Compiler_Line" gives
  // false here.
  bool StringConstant(const Tok& name, std::string& value) override {
    ConstValue c;
    if (!CompilerConstant(name, c)) {
      const auto found = consts_.find(Find(Item::Constant, name.low, name.text));
      if (found == consts_.end()) return false;
      c = found->second;
    }
    if (c.et != Et::Str) return false;
    value = c.s;
    return true;
  }

 private:
  // ---- errors and tokens

  [[noreturn]] void Fail(const Tok& at, const std::string& text) {
    // Fail reports at the token's own position, while FailHere uses file_ and line_, the statement
    // being read as set by ParseStatement, Mark and the DataSection, Interface and Structure
    // loops.
    throw PbError{at.file, at.line, text};
  }
  [[noreturn]] void FailHere(const std::string& text) { throw PbError{file_, line_, text}; }

  // Operators are matched on their exact text, words on their lowercase form, so "IF" and "if" are
  // the same word.
  static bool IsOp(const Tok& t, std::string_view op) { return t.k == Tk::Op && t.text == op; }
  static bool IsWord(const Tok& t, std::string_view w) { return t.k == Tk::Word && t.low == w; }
  bool PeekOp(std::string_view op) { return IsOp(src_.Peek(), op); }
  bool PeekWord(std::string_view w) { return IsWord(src_.Peek(), w); }
  // Expect consumes the next token even when it is wrong, then fails at the statement's line.
  void Expect(std::string_view op) {
    const Tok t = src_.Next();
    if (!IsOp(t, op)) FailHere("'" + std::string(op) + "' is expected.");
  }
  // Reads a name that may be a pointer name. When the tokenizer gave "*" and the word apart, the
  // two are joined into one word token, and src_.Keep holds the joined text so the token can refer
  // to it. Constants ("#...") and module-qualified names are refused.
  Tok ExpectName() {
    Tok t = src_.Next();
    if (IsOp(t, "*") && src_.Peek().k == Tk::Word && src_.Peek().low[0] != '*') {
      // "*" not joined by the tokenizer, as after "Array".
      const Tok word = src_.Next();
      t.k = Tk::Word;
      t.text = src_.Keep("*" + word.text);
      t.low = src_.Keep("*" + word.low);
    }
    if (t.k != Tk::Word || t.low[0] == '#') FailHere("A name is expected.");
    DeclaredName(t);
    return t;
  }
  // The name after Extends: it may name a module.
  Tok ExpectBaseName() {
    // Unlike ExpectName it does not call DeclaredName, so "Extends Module::Base" is allowed;
    // constants and pointer names are still refused.
    const Tok t = src_.Next();
    if (t.k != Tk::Word || t.low[0] == '#' || t.low[0] == '*') FailHere("A name is expected.");
    return t;
  }
  // Items are declared under their bare names: "Module::" only reaches them.
  void DeclaredName(const Tok& name) {
    // A declaration's name may not carry a module prefix: declarations go under the bare name, and
    // the prefix is for reaching them from outside.
    if (ModuleScopes::IsQualified(name.low)) Fail(name, "A name without a module is expected: " + name.text + ".");
  }
  // The tokenizer gives ':' as an Eol token too (see IsLabel), so several statements on one line
  // each end here.
  bool AtEnd() {
    const Tok& t = src_.Peek();
    return t.k == Tk::Eol || t.k == Tk::Eof;
  }
  // Eol is consumed but Eof is left in place, so the enclosing loops still see the end of input. A
  // '"' operator left over means a string literal never closed.
  void EndOfStatement() {
    const Tok& t = src_.Peek();
    if (t.k == Tk::Eol) {
      src_.Next();
      return;
    }
    if (t.k == Tk::Eof) return;
    if (IsOp(t, "\"")) FailHere("The string is not closed.");
    FailHere("Garbage at the end of the line.");
  }

  template <class T, class... A>
  T* Make(A&&... args) {
    // Every node is made and owned by prog_, so the raw pointers kept in blocks and expressions
    // live as long as the Program; nothing in the parser deletes them.
    return prog_.Make<T>(std::forward<A>(args)...);
  }
  template <class T>
  T* At(T* stmt) {
    // Gives a statement the position of the statement being read, for errors the runtime reports.
    stmt->file = file_;
    stmt->line = line_;
    return stmt;
  }

  // ---- constants

  void Builtins() {
    // Constants get plain integer values unless made with addS or the float loop below; every one
    // is marked builtin so programs can't redefine them.
    auto add = [&](const char* name, int64_t v) {
      ConstValue c;
      c.i = v;
      c.builtin = true;
      consts_[name] = c;
    };
    auto addS = [&](const char* name, const char* v) {
      ConstValue c;
      c.et = Et::Str;
      c.s = v;
      c.builtin = true;
      consts_[name] = c;
    };
    add("#true", 1);
    add("#false", 0);
    add("#null", 0);
    add("#pb_any", -1);
    add("#pb_default", -1);
    add("#pb_ignore", -2);
    add("#pb_round_down", 0);
    add("#pb_round_up", 1);
    add("#pb_round_nearest", 2);
    add("#pb_os_windows", 1);
    add("#pb_os_linux", 2);
    add("#pb_os_macos", 3);
    add("#pb_compiler_os", 1);
    add("#pb_processor_x86", 1);
    add("#pb_processor_x64", 2);
    add("#pb_compiler_processor", 2);
    add("#pb_compiler_unicode", 1);
    add("#pb_compiler_thread", 0);
    add("#pb_compiler_debugger", 1);
    add("#pb_compiler_version", 600);
    add("#pb_constant", kDefConstant);
    add("#pb_variable", kDefVariable);
    add("#pb_array", kDefArray);
    add("#pb_list", kDefList);
    add("#pb_linkedlist", kDefList);
    add("#pb_map", kDefMap);
    add("#pb_structure", kDefStructure);
    add("#pb_interface", kDefInterface);
    add("#pb_procedure", kDefProcedure);
    add("#pb_function", kDefFunction);
    add("#pb_osfunction", kDefOSFunction);
    add("#pb_label", kDefLabel);
    add("#pb_prototype", kDefPrototype);
    add("#pb_module", kDefModule);
    add("#pb_enumeration", kDefEnumeration);
    add("#pb_all", 1);
    add("#pb_sort_ascending", 0);
    add("#pb_sort_descending", 1);
    add("#pb_sort_nocase", 2);
    // Each type constant takes its position in this list plus one, e.g. "#pb_byte" is 1 and
    // "#pb_string" is 11; TypeConstant maps a Bt onto these same names.
    static const char* const kSortTypes[] = {"#pb_byte", "#pb_ascii", "#pb_word", "#pb_unicode",
                                             "#pb_character", "#pb_long", "#pb_integer", "#pb_quad",
                                             "#pb_float", "#pb_double", "#pb_string"};
    for (int k = 0; k < 11; ++k) add(kSortTypes[k], k + 1);
    // #Pi and #E are the only builtin float constants.
    for (const auto& [name, value] : {std::pair{"#pi", 3.14159265358979323846}, std::pair{"#e", 2.71828182845904523536}}) {
      ConstValue c;
      c.et = Et::Float;
      c.d = value;
      c.builtin = true;
      consts_[name] = c;
    }
    // Options of the string functions (see builtin_ids.h).
    add("#pb_utf8", 12);
    add("#pb_bytelength", 0x100);
    add("#pb_string_nozero", 0x200);
    add("#pb_string_casesensitive", 0);
    add("#pb_string_nocase", 1);
    add("#pb_string_nocaseascii", 1);
    add("#pb_string_inplace", 2);
    add("#pb_string_escapeinternal", 0);
    add("#pb_string_escapexml", 1);
    add("#pb_string_escapejson", 2);
    add("#pb_string_equal", 0);
    add("#pb_string_lower", -1);
    add("#pb_string_greater", 1);
    add("#pb_memory_noclear", 1);
    add("#pb_structure_alignc", -1);
    add("#pb_list_first", 1);
    add("#pb_list_last", 2);
    add("#pb_list_before", 3);
    add("#pb_list_after", 4);
    add("#pb_map_elementcheck", 1);
    add("#pb_map_noelementcheck", 0);
    // "#crlf$" and "#crlf" are both strings, while "#lf", "#cr", "#tab" and "#dquote" without '$'
    // are integer character codes.
    addS("#crlf$", "\r\n");
    addS("#lf$", "\n");
    addS("#cr$", "\r");
    addS("#tab$", "\t");
    addS("#dquote$", "\"");
    addS("#empty$", "");
    addS("#crlf", "\r\n");
    add("#lf", 10);
    add("#cr", 13);
    add("#tab", 9);
    add("#dquote", 34);
  }

  // The structures every program has, one field each: Long\l and so on.
  void BasicStructures() {
    // Each basic type gets a one-field structure such as Long with field "l", sized like the type;
    // the String one is dynamic because its field holds a string.
    static const std::tuple<const char*, const char*, Bt> kBasic[] = {
        {"Byte", "b", Bt::B},     {"Ascii", "a", Bt::A},   {"Character", "c", Bt::C},
        {"Word", "w", Bt::W},     {"Unicode", "u", Bt::U}, {"Long", "l", Bt::L},
        {"Integer", "i", Bt::I},  {"Quad", "q", Bt::Q},    {"Float", "f", Bt::F},
        {"Double", "d", Bt::D},   {"String", "s", Bt::S}};
    for (const auto& [name, field, bt] : kBasic) {
      StructDef s;
      s.name = name;
      Field f;
      f.name = field;
      f.type.bt = bt;
      s.fields.push_back(f);
      s.size = BasicSize(bt);
      s.dynamic = bt == Bt::S;
      std::string low = name;
      for (char& c : low) c = char(std::tolower(static_cast<unsigned char>(c)));
      structs_[std::string(low)] = int(prog_.structs.size());
      prog_.structs.push_back(std::move(s));
    }
    // Every structure index below basicStructs_ is a language structure, which IsBuiltin makes
    // visible in every module and which no program may redeclare.
    basicStructs_ = int(prog_.structs.size());
  }

  // The constants whose value depends on where they stand.
  bool CompilerConstant(const Tok& t, ConstValue& c) {
    // Handles the "#pb_compiler_" names (13 characters) whose value depends on the token: the
    // current module or procedure name, the value an enumeration left, the token's line, and parts
    // of its file path. Other "#pb_compiler_" names, such as "#pb_compiler_os", return false and
    // are found in consts_.
    const std::string_view n = t.low;
    if (n.size() < 13 || n.substr(0, 13) != "#pb_compiler_"sv) return false;
    const std::string_view rest = n.substr(13);
    c.et = Et::Str;
    if (rest == "module"sv) {
      c.s = modules_.CurrentName();
    } else if (rest == "procedure"sv) {
      c.s = proc_ ? proc_->name : std::string();
    } else if (rest == "enumerationvalue"sv) {
      c.et = Et::Int;
      c.i = enumerationValue_;
    } else if (rest == "line"sv) {
      c.et = Et::Int;
      c.i = t.line;
    } else if (rest == "file"sv || rest == "filepath"sv || rest == "filename"sv) {
      // The path is split at its last '/': for "/src/a.pb", Filepath is "/src/" and Filename
      // "a.pb". With no slash, npos + 1 wraps to 0, so Filepath is empty and Filename the whole
      // path.
      const std::string path = src_.FilePath(t.file);
      const size_t slash = path.find_last_of('/');
      c.s = rest == "file"sv ? path
            : rest == "filepath"sv ? path.substr(0, slash + 1)
                                   : path.substr(slash + 1);
    } else {
      return false;
    }
    return true;
  }

  // Turns a constant's value back into a literal node; a value that is neither string nor float
  // becomes an integer literal.
  Expr* ConstExpr(const ConstValue& c) {
    if (c.et == Et::Str) return Make<StrLit>(c.s);
    if (c.et == Et::Float) return Make<FloatLit>(c.d);
    return Make<IntLit>(c.i);
  }

  // Folds a constant expression by running it on scratch_, a machine over its own empty program,
  // so nothing of the program being read is touched. The expression's et picks which accessor
  // runs, and a PbError thrown while evaluating becomes a parse error at the current line.
  ConstValue Evaluate(Expr* e) {
    if (!e->IsConst()) FailHere("A constant expression is expected.");
    ConstValue c;
    c.et = e->et;
    try {
      if (e->et == Et::Str) c.s = e->S(scratch_);
      else if (e->et == Et::Float) c.d = e->D(scratch_);
      else c.i = e->I(scratch_);
    } catch (PbError& error) {
      FailHere(error.text);
    }
    return c;
  }

  // ---- types

  // A type written after "." in a declaration.
  Type TypeNamed(const Tok& name, bool pointer) {
    // Resolves the word after '.'. The order is basic type letters, interfaces, structures,
    // prototypes; anything else fails. A pointer to a basic type becomes an Integer with ptr set,
    // so "*p.l" is an 8-byte pointer and not a Long.
    Type t;
    const std::string_view n = name.low;
    static const std::pair<const char*, Bt> kBasic[] = {
        {"b", Bt::B}, {"a", Bt::A}, {"c", Bt::C}, {"w", Bt::W}, {"u", Bt::U}, {"l", Bt::L},
        {"i", Bt::I}, {"q", Bt::Q}, {"f", Bt::F}, {"d", Bt::D}, {"s", Bt::S}};
    for (const auto& [word, bt] : kBasic) {
      if (n == word) {
        t.bt = pointer ? Bt::I : bt;
        t.ptr = pointer;
        return t;
      }
    }
    // An interface type is always a pointer with bt Integer and the interface's index, whether or
    // not the name had a '*'.
    if (const auto s = structs_.find(Find(Item::Structure, n, name.text));
        s != structs_.end() && prog_.structs[size_t(s->second)].isInterface) {
      // An interface variable holds the address of an object.
      t.bt = Bt::I;
      t.sid = s->second;
      t.ptr = true;
      return t;
    }
    if (const auto s = structs_.find(Find(Item::Structure, n, name.text)); s != structs_.end()) {
      t.bt = Bt::Struct;
      t.sid = s->second;
      t.ptr = pointer;
      return t;
    }
    // A prototype-typed value holds an address as an Integer; proto keeps the prototype's index so
    // calls through it can find the signature.
    if (const auto p = protos_.find(Find(Item::Prototype, n)); p != protos_.end()) {
      t.bt = Bt::I;
      t.proto = p->second;
      t.ptr = pointer;
      return t;
    }
    Fail(name, "Structure not found: " + name.text + ".");
  }

  // The optional ".type" after a name; `fallback` when there is none.
  Type TypeSuffix(std::string_view low, const Type& fallback, bool* given = nullptr) {
    // A leading '*' in the name makes it a pointer. Examples: "x.d" gives Double, "s.s{10}" a
    // fixed string of 10 characters, "*p" with no suffix a pointer Integer, "a$" a String, and "x"
    // with no suffix gets fallback. given tells whether a ".type" was written.
    const bool pointer = !low.empty() && low[0] == '*';
    if (given) *given = false;
    if (PeekOp(".")) {
      src_.Next();
      const Tok name = src_.Next();
      if (name.k != Tk::Word) FailHere("A type is expected after '.'.");
      if (given) *given = true;
      Type t = TypeNamed(name, pointer);
      if (PeekOp("{")) {
        src_.Next();
        const ConstValue c = Evaluate(ParseExpr());
        if (t.bt != Bt::S || pointer) FailHere("Only a string can have a fixed length.");
        // A fixed length must be an integer from 1 to 2^20 characters, and only for a non-pointer
        // String.
        if (c.et != Et::Int || c.i < 1 || c.i > (int64_t(1) << 20)) FailHere("Bad length of a fixed string.");
        Expect("}");
        t.fixed = uint32_t(c.i);
      }
      return t;
    }
    if (pointer) {
      Type t;
      t.bt = Bt::I;
      t.ptr = true;
      return t;
    }
    if (!low.empty() && low.back() == '$') {
      Type t;
      t.bt = Bt::S;
      return t;
    }
    return fallback;
  }

  // A fixed string takes two bytes per character, so {10} gives 20 bytes; a structure by value
  // takes its structure's size; everything else, pointers included, takes the size of its bt.
  size_t SizeOfType(const Type& t) const {
    if (t.bt == Bt::Struct && !t.ptr) return prog_.structs[size_t(t.sid)].size;
    if (t.bt == Bt::S && t.fixed && !t.ptr) return size_t(t.fixed) * 2;
    return BasicSize(t.bt);
  }

  // ---- variables

  using Scope = NameMap<VarInfo*>;

  // Inside a procedure its locals come first: parameters, Protected and Static variables and the
  // names made visible by Shared. Then come Global variables, and the main code's own variables
  // only outside procedures. Locals are keyed by the plain lowercase name, the others by the key
  // Find resolves.
  VarInfo* Lookup(std::string_view low) {
    if (proc_) {
      if (auto f = locals_.find(low); f != locals_.end()) return f->second;
    }
    // The main code's (or module's) variables are seen in its procedures
    // only when global.
    const std::string key = Find(Item::Variable, low);
    if (auto f = globals_.find(key); f != globals_.end()) return f->second;
    if (auto f = mainVars_.find(key); f != mainVars_.end() && !proc_) return f->second;
    return nullptr;
  }

  // Here is the current scope (a procedure's frame or the main code), Global is visible
  // everywhere, Static keeps global storage but is named only in its procedure.
  enum class Where { Here, Global, Static };

  // Gives a new variable its storage by bumping an offset: each one starts where the previous one
  // ended, with no padding.
  VarInfo* Declare(std::string_view low, const Type& type, Kind kind, Where where) {
    auto v = std::make_unique<VarInfo>();
    v->name = low;
    v->type = type;
    v->kind = kind;
    // A list, array or map variable takes 8 bytes for its slot, whatever its element type.
    const size_t size = kind == Kind::Scalar ? SizeOfType(type) : 8;
    // Only a plain local of a procedure lives in the frame; Static and Global variables declared
    // inside a procedure get global storage, so they keep their values across calls.
    const bool frame = proc_ && where == Where::Here;
    if (frame) {
      v->storage = Storage::Frame;
      v->offset = proc_->frameSize;
      proc_->frameSize += size;
      // Frame and global areas are capped at 2^30 bytes each, since their bytes are really held.
      if (proc_->frameSize > kMaxSize) FailHere("The variables are too large for the test runtime.");
      proc_->locals.push_back(v.get());
    } else {
      v->storage = Storage::Global;
      v->offset = globalSize_;
      globalSize_ += size;
      if (globalSize_ > kMaxSize) FailHere("The variables are too large for the test runtime.");
    }
    VarInfo* raw = v.get();
    prog_.vars.push_back(std::move(v));
    // Only names seen at module level are announced to the module scopes: Global variables and the
    // main code's variables, not locals or Statics.
    if (where == Where::Global || !proc_) Declared(Item::Variable, low);
    // A Static goes into locals_, so it is reachable only in its procedure, though its storage is
    // global.
    if (where == Where::Global) globals_[modules_.Key(low)] = raw;
    else if (proc_) locals_[std::string(low)] = raw;
    else mainVars_[modules_.Key(low)] = raw;
    // Global-storage structures that hold strings or containers are listed in prog_.globalsToInit;
    // frame variables are not listed here.
    if (!frame && kind == Kind::Scalar && type.bt == Bt::Struct && !type.ptr &&
        prog_.structs[size_t(type.sid)].dynamic)
      prog_.globalsToInit.push_back(raw);
    return raw;
  }

  // A variable met in code: known, or made on first use.
  VarInfo* UseVariable(const Tok& name, const Type& type, bool typed) {
    // For a qualified name this Find call only serves to fail when its module is unknown.
    if (ModuleScopes::IsQualified(name.low)) Find(Item::Variable, name.low, name.text);
    VarInfo* v = Lookup(name.low);
    // An existing scalar with a written type must match in bt, structure and prototype; a later
    // use without a type suffix accepts the variable as it is.
    if (v) {
      if (typed && v->kind == Kind::Scalar && (v->type.bt != type.bt || v->type.sid != type.sid ||
                                               v->type.proto != type.proto))
        Fail(name, "Variable already declared with another type: " + name.text + ".");
      return v;
    }
    // Without EnableExplicit a new name is declared on first use in the current scope; a qualified
    // name never is, since it must reach an existing item.
    if (explicit_ || ModuleScopes::IsQualified(name.low))
      Fail(name, "Variable not declared: " + name.text + ".");
    return Declare(name.low, type, Kind::Scalar, Where::Here);
  }

  // ---- expressions

  // Counts the parser's own nesting while it lives: garbage such as a
  // thousand "(" or "If" is refused before the stack runs out.
  class Nesting {
   public:
    // Every ParseExpr, ParseNot, ParseUnary and block body adds one level while it lives, so more
    // than 300 nested levels fail. ParseModule also reads depth_ to tell the main code's top level
    // (depth 1) from a nested block.
    explicit Nesting(Parser& p) : p_(p) {
      if (++p_.depth_ > 300) p_.FailHere("The code is nested too deeply.");
    }
    ~Nesting() { --p_.depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    Parser& p_;
  };

  // The loosest level: And, Or and XOr, left to right, both sides numeric, stored as the Logic
  // codes '&', '|' and '^'.
  Expr* ParseExpr() {
    Nesting nesting(*this);
    Expr* e = ParseNot();
    while (src_.Peek().k == Tk::Word &&
           (PeekWord("and") || PeekWord("or") || PeekWord("xor"))) {
      const std::string op(src_.Next().low);
      Expr* r = ParseNot();
      Numeric(e);
      Numeric(r);
      e = Make<Logic>(op == "and"sv ? '&' : op == "or"sv ? '|' : '^', e, r);
    }
    return e;
  }

  void Numeric(Expr* e) {
    if (e->et == Et::Str) FailHere("A string can't be used here: a number is expected.");
    if (e->et == Et::None) FailHere("This expression gives no value.");
  }
  void Stringy(Expr* e) {
    if (e->et != Et::Str) FailHere("A number can't be used here: a string is expected.");
  }

  // Not binds looser than comparisons, so "Not a = b" is Not (a = b); recursion lets "Not Not x"
  // stand.
  Expr* ParseNot() {
    Nesting nesting(*this);
    if (PeekWord("not")) {
      src_.Next();
      Expr* e = ParseNot();
      Numeric(e);
      return Make<Unary>('n', e);
    }
    return ParseCompare();
  }

  // Comparisons are left to right, so "a < b < c" compares the 0 or 1 of a < b with c. Operators
  // the tokenizer gave in two pieces are joined: "<" ">" gives "<>", "<" "=" gives "<=", "=" "<"
  // gives "<=" and "=" ">" gives ">="; the two-character forms "=<" and "=>" pass through under
  // their own text.
  Expr* ParseCompare() {
    Expr* e = ParseSum();
    for (;;) {
      const Tok& t = src_.Peek();
      if (t.k != Tk::Op) return e;
      std::string op(t.text);
      if (op != "="sv && op != "<>"sv && op != "<"sv && op != ">"sv && op != "<="sv && op != ">="sv &&
          op != "=<"sv && op != "=>"sv)
        return e;
      src_.Next();
      if (op == "<"sv && PeekOp(">")) { src_.Next(); op = "<>"; }
      if (op == "<"sv && PeekOp("=")) { src_.Next(); op = "<="; }
      if (op == ">"sv && PeekOp("=")) { src_.Next(); op = ">="; }
      if (op == "="sv && PeekOp("<")) { src_.Next(); op = "<="; }
      if (op == "="sv && PeekOp(">")) { src_.Next(); op = ">="; }
      Expr* r = ParseSum();
      Et mode;
      // Strings compare only with strings. Numbers compare as floats when either side is a float,
      // otherwise as integers, e.g. 1 < 1.5 uses Float mode.
      if (e->et == Et::Str || r->et == Et::Str) {
        if (e->et != r->et) FailHere("A string can't be compared with a number.");
        mode = Et::Str;
      } else {
        Numeric(e);
        Numeric(r);
        mode = (e->et == Et::Float || r->et == Et::Float) ? Et::Float : Et::Int;
      }
      e = Make<Compare>(op, e, r, mode);
    }
  }

  // "+" with a string on the left joins text and takes any right side with a value, a number
  // included. Every other case needs two numbers, and only "+ - * /" turn into float arithmetic,
  // so "%", "&", "|" and the shifts on a float operand are computed as integers.
  Expr* Arithmetic(const std::string& op, Expr* a, Expr* b) {
    if (op == "+"sv && a->et == Et::Str) {
      if (b->et == Et::None) FailHere("This expression gives no value.");
      return Make<Concat>(a, b);
    }
    Numeric(a);
    Numeric(b);
    const bool flt = (a->et == Et::Float || b->et == Et::Float) &&
                     (op == "+"sv || op == "-"sv || op == "*"sv || op == "/"sv);
    return Make<Arith>(op, a, b, flt ? Et::Float : Et::Int);
  }

  // One level of binary operators, its operands from the next level.
  Expr* ParseLevel(std::string_view op1, std::string_view op2, Expr* (Parser::*next)()) {
    // Each level reads operands from the next tighter level and folds left, so "a - b - c" is (a -
    // b) - c and "a + b * c" is a + (b * c).
    Expr* e = (this->*next)();
    while (PeekOp(op1) || PeekOp(op2)) {
      const std::string op(src_.Next().text);
      e = Arithmetic(op, e, (this->*next)());
    }
    return e;
  }
  // From loosest to tightest: "+ -", then "* /", then "| &", then the shifts, '%' and '!', then
  // unary operators; so "a + b | c" is a + (b | c).
  Expr* ParseSum() { return ParseLevel("+", "-", &Parser::ParseProduct); }
  Expr* ParseProduct() { return ParseLevel("*", "/", &Parser::ParseBits); }
  Expr* ParseBits() { return ParseLevel("|", "&", &Parser::ParseShift); }

  Expr* ParseShift() {
    Expr* e = ParseUnary();
    for (;;) {
      const Tok& t = src_.Peek();
      if (!(IsOp(t, "<<") || IsOp(t, ">>") || IsOp(t, "%") || IsOp(t, "!"))) return e;
      const std::string op(src_.Next().text);
      // "<<" and ">>" are stored under the one-character names "<" and ">", the same ones
      // ParseSimple gives the compound forms.
      e = Arithmetic(op == "<<"sv ? "<" : op == ">>"sv ? ">" : op, e, ParseUnary());
    }
  }

  // Unary operators bind tighter than any binary one, so "-a * b" is (-a) * b.
  Expr* ParseUnary() {
    Nesting nesting(*this);
    if (PeekOp("-")) {
      src_.Next();
      Expr* e = ParseUnary();
      Numeric(e);
      // A negated literal is folded into a literal; negating through uint64_t keeps the
      // wrap-around of the most negative value defined instead of a signed overflow.
      if (auto* i = dynamic_cast<IntLit*>(e)) return Make<IntLit>(int64_t(0 - uint64_t(i->v)));
      if (auto* f = dynamic_cast<FloatLit*>(e)) return Make<FloatLit>(-f->v);
      return Make<Unary>('-', e);
    }
    if (PeekOp("~")) {
      src_.Next();
      Expr* e = ParseUnary();
      Numeric(e);
      if (e->et == Et::Float) FailHere("'~' works on integers only.");
      return Make<Unary>('~', e);
    }
    // A unary '+' only checks that a number follows and leaves no node.
    if (PeekOp("+")) {
      src_.Next();
      Expr* e = ParseUnary();
      Numeric(e);
      return e;
    }
    return ParsePrimary();
  }

  Expr* Number(const Tok& t) {
    const std::string s(t.text);
    // A character constant such as 'A' gives the first UTF-16 unit of the text between the quotes;
    // a token shorter than three characters can't hold one.
    if (s[0] == '\'') {
      if (s.size() < 3) Fail(t, "Bad character constant.");
      const std::u16string c = ToUnits(std::string_view(s).substr(1, s.size() - 2));
      return Make<IntLit>(c.empty() ? 0 : c[0]);
    }
    // "$" is hexadecimal and "%" binary, with spaces and tabs inside skipped, e.g. "%1010" gives
    // 10. The digits are read as unsigned 64-bit, so "$FFFFFFFFFFFFFFFF" becomes -1.
    if (s[0] == '$' || s[0] == '%') {
      std::string digits;
      for (char c : s.substr(1))
        if (c != ' ' && c != '\t') digits += c;
      if (digits.empty()) Fail(t, "Bad number: " + s);
      return Make<IntLit>(int64_t(std::strtoull(digits.c_str(), nullptr, s[0] == '$' ? 16 : 2)));
    }
    // Any '.', 'e' or 'E' makes a decimal token a float; hexadecimal digits such as "$1E" were
    // already handled above.
    if (s.find_first_of(".eE") != std::string::npos) return Make<FloatLit>(std::strtod(s.c_str(), nullptr));
    errno = 0;
    // strtoull gives ULLONG_MAX for a decimal that doesn't fit, which becomes -1 once cast to
    // int64_t.
    const unsigned long long v = std::strtoull(s.c_str(), nullptr, 10);
    return Make<IntLit>(int64_t(v));
  }

  // Applied only to tokens marked escaped. A lone backslash at the end is kept, and an unknown
  // escape keeps its backslash, so "\x" stays "\x".
  static std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] != '\\' || i + 1 >= s.size()) {
        out += s[i];
        continue;
      }
      const char c = s[++i];
      switch (c) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        // Both "\q" and "\"" give a double quote.
        case 'q':
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'v': out += '\v'; break;
        default: out += '\\'; out += c;
      }
    }
    return out;
  }

  // The primary forms in order: number, string, parenthesised expression, "@" address, "?label"
  // data address, "\field" inside With, constants, Defined/TypeOf, then names. Before "(" a
  // procedure wins over everything; a builtin is used only when no array, list or map, and no
  // prototype-typed variable, has the name.
  Expr* ParsePrimary() {
    const Tok t = src_.Next();
    switch (t.k) {
      case Tk::Num: return Number(t);
      case Tk::Str: return Make<StrLit>(t.escaped ? Unescape(std::string(t.text)) : std::string(t.text));
      case Tk::Eol:
      case Tk::Eof: FailHere("An expression is expected.");
      default: break;
    }
    if (IsOp(t, "(")) {
      Expr* e = ParseExpr();
      Expect(")");
      return e;
    }
    if (IsOp(t, "\"")) FailHere("The string is not closed.");
    if (IsOp(t, "@")) return ParseAddress();
    // The DataAddr's offset field is handed to the label table, which writes the label's data
    // offset into it when Run resolves labels.
    if (IsOp(t, "?")) {
      auto* a = Make<DataAddr>();
      UseLabel(ExpectName(), LabelTable::UseKind::Address, &a->offset);
      return a;
    }
    // A leading "\" continues the innermost With expression; that same node is shared by every
    // "\field" of the block, and Postfix is told the first "\" is already read.
    if (IsOp(t, "\\")) {
      if (with_.empty()) FailHere("'\\' is used outside of a With block.");
      return Postfix(with_.back(), true);
    }
    if (t.k != Tk::Word) Fail(t, "Syntax error: '" + t.text + "'.");
    // Compiler constants come before declared ones, so "#PB_Compiler_Line" always answers with the
    // token's own line.
    if (t.low[0] == '#') {
      ConstValue compiler;
      if (CompilerConstant(t, compiler)) return ConstExpr(compiler);
      const auto c = consts_.find(Find(Item::Constant, t.low, t.text));
      if (c == consts_.end()) Fail(t, "Constant not found: " + t.text + ".");
      return ConstExpr(c->second);
    }
    // Keywords can't start a value, so "x = If" fails here instead of declaring a variable named
    // If.
    if (IsKeyword(t.low)) Fail(t, "Syntax error: '" + t.text + "' is a keyword.");
    if ((t.low == "defined"sv || t.low == "typeof"sv) && PeekOp("(")) return CompilerFunction(t);
    if (PeekOp("(")) {
      if (auto p = procs_.find(Find(Item::Procedure, t.low, t.text)); p != procs_.end())
        return ParseCall(t, *prog_.procs[size_t(p->second)]);
      const VarInfo* v = Lookup(t.low);
      if (!v || v->kind == Kind::Scalar) {
        if (const BuiltinSignature* b = FindBuiltin(t.low)) {
          // A prototype-typed variable named like a builtin is called through instead, by falling
          // through to ParseVariablePath.
          if (!v || v->type.proto < 0) return ParseBuiltin(t, *b);
        }
      }
    }
    return ParseVariablePath(t, false);
  }

  // Defined(name, kind) and TypeOf(object): constants found while checking.
  Expr* CompilerFunction(const Tok& word) {
    // The result is known while parsing and becomes an integer literal: 1 or 0 for Defined, a #PB_
    // type constant for TypeOf.
    Expect("(");
    int64_t result = 0;
    // Defined takes any word as its name, "#"-constants included, and its kind must be a constant
    // integer.
    if (word.low == "defined"sv) {
      const Tok name = src_.Next();
      if (name.k != Tk::Word) FailHere("A name is expected.");
      Expect(",");
      const ConstValue kind = Evaluate(ParseExpr());
      if (kind.et != Et::Int) FailHere("A number is expected.");
      result = IsDefined(name.low, kind.i) ? 1 : 0;
    } else {
      Type type;
      Kind kind = Kind::Scalar;
      const Tok& t = src_.Peek();
      // "Word\field" where the word names a structure asks for the type of a structure field, not
      // of a variable; Peek(1) looks one token past the word.
      const std::string structure =
          t.k == Tk::Word && IsOp(src_.Peek(1), "\\") ? Find(Item::Structure, t.low) : std::string();
      if (!structure.empty()) {
        // Structure\field
        const StructDef& s = prog_.structs[size_t(structs_.find(structure)->second)];
        src_.Next();
        src_.Next();
        const Tok f = src_.Next();
        std::string low(f.low);
        if (!low.empty() && low[0] == '*') low.erase(0, 1);
        const Field* field = nullptr;
        for (const Field& candidate : s.fields)
          if (candidate.name == low) field = &candidate;
        if (!field) Fail(f, "Structure field not found: " + f.text + ".");
        type = field->type;
        kind = field->kind;
        // For a container field, an optional "()" after its name is skipped.
        if (kind != Kind::Scalar && PeekOp("(")) {
          src_.Next();
          Expect(")");
        }
      } else {
        // containerWanted_ lets "name()" stand for the container itself; it is cleared on every
        // way out, an exception included, so later code is not affected.
        containerWanted_ = true;
        Expr* e = nullptr;
        try {
          e = ParseExpr();
        } catch (...) {
          containerWanted_ = false;
          throw;
        }
        containerWanted_ = false;
        if (!e->IsPlace()) FailHere("TypeOf needs a variable or a structure field.");
        type = static_cast<Place*>(e)->type;
        kind = static_cast<Place*>(e)->kind;
      }
      result = TypeConstant(type, kind);
    }
    Expect(")");
    return Make<IntLit>(result);
  }

  // Maps a declared type onto the value of its #PB_ constant. The order of tests matters:
  // containers first, then plain pointers as Integer (interfaces are pointers too, hence their
  // exclusion), then interfaces and structures, and last the basic types by Bt.
  int64_t TypeConstant(const Type& type, Kind kind) {
    const char* name = "#pb_integer";
    if (kind == Kind::List) name = "#pb_list";
    else if (kind == Kind::Array) name = "#pb_array";
    else if (kind == Kind::Map) name = "#pb_map";
    else if (type.ptr && !(type.sid >= 0 && prog_.structs[size_t(type.sid)].isInterface)) name = "#pb_integer";
    else if (type.sid >= 0 && prog_.structs[size_t(type.sid)].isInterface) name = "#pb_interface";
    else if (type.bt == Bt::Struct) name = "#pb_structure";
    else {
      // kNames is indexed by the numeric value of Bt, so its entries must follow the order of that
      // enum.
      static const char* const kNames[] = {"#pb_integer", "#pb_byte", "#pb_ascii", "#pb_character", "#pb_word",
                                           "#pb_unicode", "#pb_long", "#pb_integer", "#pb_quad", "#pb_float",
                                           "#pb_double", "#pb_string"};
      name = kNames[size_t(type.bt)];
    }
    return consts_.find(name)->second.i;
  }

  // Words that can't start a value, name a label, or be declared by NewList, NewMap or Dim as a
  // new name.
  static bool IsKeyword(std::string_view low) {
    static const std::unordered_set<std::string_view> kWords = {
        "if", "else", "elseif", "endif", "while", "wend", "repeat", "until", "forever", "for",
        "next", "foreach", "select", "case", "default", "endselect", "procedure",
        "endprocedure", "procedurereturn", "structure", "endstructure", "global", "protected",
        "define", "shared", "static", "newlist", "newmap", "dim", "redim", "with", "endwith",
        "break", "continue", "declare", "prototype", "debug", "to", "step", "and", "or",
        "xor", "not", "end", "endmacro", "enumeration", "endenumeration", "declaremodule",
        "enddeclaremodule", "module", "endmodule", "usemodule", "unusemodule", "swap", "threaded",
        "runtime", "goto", "gosub", "return", "datasection", "enddatasection", "data", "read",
        "restore", "interface", "endinterface", "enableexplicit", "disableexplicit",
        "enabledebugger", "disabledebugger"};
    return kWords.count(low) != 0;
  }

  // "@" forms: @"text" gives the text's own characters, "@Proc()" gives a procedure address, and
  // any other name gives a variable, field or element address (for a plain string, the address of
  // its characters, as AddrOf shows).
  Expr* ParseAddress() {
    const Tok t = src_.Next();
    if (t.k == Tk::Str) {
      // @"text": the address of the text's characters.
      return Make<TextAddr>(t.escaped ? Unescape(std::string(t.text)) : std::string(t.text));
    }
    if (t.k == Tk::Word && t.low[0] != '#' && PeekOp("(")) {
      if (auto p = procs_.find(Find(Item::Procedure, t.low)); p != procs_.end()) {
        Expect("(");
        Expect(")");
        NoteUse(*prog_.procs[size_t(p->second)]);
        // A procedure's address is Machine::kProcBase plus its index in prog_.procs, e.g. the
        // third procedure gives kProcBase + 2; taking it counts as a use, so the procedure must
        // get a body.
        return Make<ProcAddr>(int64_t(Machine::kProcBase + uint64_t(p->second)));
      }
      // "@name(" on a scalar that isn't a procedure fails here; containers fall through to their
      // element's address.
      const VarInfo* v = Lookup(t.low);
      if (!v || v->kind == Kind::Scalar)
        Fail(t, t.text + "() is not a function, array, list, map or macro.");
    }
    if (t.k != Tk::Word || t.low[0] == '#') Fail(t, "'@' needs a variable or a procedure.");
    Expr* e = ParseVariablePath(t, false);
    if (!e->IsPlace()) FailHere("'@' needs a variable or a procedure.");
    return Make<AddrOf>(static_cast<Place*>(e));
  }

  // A name in code: a variable, an element of an array, list or map, or a
  // call through a prototype-typed variable, followed by its fields.
  // `container` asks for a list, array or map itself ("name()").
  Expr* ParseVariablePath(const Tok& name, bool container) {
    // The type suffix is read first; it serves only for a first use and for the type check in
    // UseVariable.
    bool typed = false;
    const Type type = TypeSuffix(name.low, Type{}, &typed);
    if (PeekOp("(")) {
      VarInfo* v = Lookup(name.low);
      if (!v) Fail(name, name.text + "() is not a function, array, list, map or macro.");
      if (v->kind == Kind::Scalar) {
        if (v->type.proto >= 0) {
          Place* target = Make<VarPlace>(v);
          // A call through a prototype-typed variable; its result may still be followed by
          // "\field".
          return Postfix(ParseProtoCall(target, v->type.proto), false);
        }
        Fail(name, name.text + "() is not a function, array, list, map or macro.");
      }
      // v->dims comes from the Dim that declared the array; a count of 0 makes Element skip the
      // dimension check.
      return Postfix(Element(Make<VarPlace>(v), v->dims, container), false);
    }
    // Comparing the count of variables before and after tells whether this use created the
    // variable, which lets ParseSimple accept a bare "x.Point" as a declaration.
    const size_t before = prog_.vars.size();
    VarInfo* v = UseVariable(name, type, typed);
    if (v->kind != Kind::Scalar) {
      Fail(name, "'" + name.text + "' is a list, array or map: write " + name.text + "().");
    }
    if (prog_.vars.size() != before) lastDeclared_ = v;
    return Postfix(Make<VarPlace>(v), false);
  }

  // After a list, array or map (variable or field) comes "(...)".
  Expr* Element(Place* slot, int dims, bool container) {
    Expect("(");
    // When the container itself is wanted, "name()" returns the slot; followed by "\" it means a
    // list's current element instead, as in "list()\field" passed as an argument.
    if (container && PeekOp(")")) {
      src_.Next();
      if (!PeekOp("\\")) return slot;
      // "list()\field" as an argument: the element after all.
      if (slot->kind == Kind::List) return Make<ListElem>(slot);
      FailHere("Syntax error.");
    }
    switch (slot->kind) {
      case Kind::List:
        Expect(")");
        return Make<ListElem>(slot);
      // "map()" with no key is the current element (a null key), "map(key)" needs a string key.
      case Kind::Map: {
        if (PeekOp(")")) {
          src_.Next();
          return Make<MapElem>(slot, nullptr);
        }
        Expr* key = ParseExpr();
        Stringy(key);
        Expect(")");
        return Make<MapElem>(slot, key);
      }
      // Arrays take one or more numeric indexes; e.g. after "Dim a(3, 4)", a(1) fails for the
      // wrong number of dimensions.
      case Kind::Array: {
        std::vector<Expr*> idx;
        while (!PeekOp(")")) {
          Expr* e = ParseExpr();
          Numeric(e);
          idx.push_back(e);
          if (PeekOp(",")) src_.Next();
          else if (!PeekOp(")")) FailHere("')' is expected.");
        }
        src_.Next();
        if (idx.empty()) FailHere("An array index is expected.");
        if (dims > 0 && int(idx.size()) != dims) FailHere("Incorrect number of array dimensions.");
        return Make<ArrayElem>(slot, std::move(idx));
      }
      default:
        FailHere("Syntax error.");
    }
  }

  // The "\field" chain after a value of structure (or structure pointer) type.
  // `started`: the first "\" has been read.
  Expr* Postfix(Expr* e, bool started) {
    // Each pass reads one "\field". The value needs a structure index: a structure, a structured
    // pointer or an interface. An interface turns the step into a method call.
    while (started || PeekOp("\\")) {
      if (!started) src_.Next();
      started = false;
      if (e->sid < 0) FailHere("'\\' needs a structure or a structured pointer.");
      const Tok f = src_.Next();
      if (f.k != Tk::Word) FailHere("A structure field is expected after '\\'.");
      std::string low(f.low);
      if (low[0] == '*') low.erase(0, 1);
      const StructDef& s = prog_.structs[size_t(e->sid)];
      if (s.isInterface) {
        e = MethodCall(e, s, f);
        continue;
      }
      // A copy: the index below is read while the table of structures is open.
      Field field;
      bool found = false;
      for (const Field& candidate : s.fields)
        if (candidate.name == low) {
          field = candidate;
          found = true;
        }
      if (!found) Fail(f, "Structure field not found: " + f.text + ".");
      // A field may be written with its type, as "s\x.l"; the '.' and the type word are skipped.
      if (PeekOp(".")) {
        // A field may be written with its type.
        src_.Next();
        src_.Next();
      }
      // basePtr is false only when the base is a structure stored in place; a pointer, a call
      // result or anything else is read as an address, e.g. "s\x" against "*p\x".
      const bool basePtr =
          !(e->IsPlace() && static_cast<Place*>(e)->type.bt == Bt::Struct && !static_cast<Place*>(e)->type.ptr);
      auto* place = Make<FieldPlace>(e, basePtr, field);
      // A field declared as "name[n]" is a static array of count elements; an index in "[...]" is
      // optional and the element size is kept for the address.
      if (field.count >= 0) {
        place->elemSize = SizeOfType(field.type);
        if (PeekOp("[")) {
          src_.Next();
          Expr* i = ParseExpr();
          Numeric(i);
          Expect("]");
          place->index = i;
        }
      }
      e = place;
      // For a list, array or map field: declarations (slotOnly_) and places wanting the container
      // get the field itself; otherwise "(" must follow, and a scalar element lets the chain go
      // on, as in "s\items()\x".
      if (field.kind != Kind::Scalar) {
        if (slotOnly_) return e;
        if (!PeekOp("(")) {
          if (containerWanted_) return e;
          FailHere("'(' is expected after the list, array or map " + f.text + ".");
        }
        e = Element(place, field.dims, containerWanted_);
        if (!e->IsPlace() || static_cast<Place*>(e)->kind != Kind::Scalar) return e;
        continue;
      }
      // A prototype-typed field followed by "(" is called through; the loop then goes on with the
      // call's result.
      if (field.type.proto >= 0 && PeekOp("(")) {
        e = ParseProtoCall(place, field.type.proto);
      }
    }
    return e;
  }

  // ---- calls

  void NoteUse(ProcDef& p) {
    // Only the first use is recorded; Run reports a procedure without body at this position.
    if (p.firstUseFile < 0) {
      p.firstUseFile = file_;
      p.firstUseLine = line_;
    }
  }

  // Reads the arguments of a call against a signature: container parameters take a container name,
  // string parameters a string, others a number. Arguments beyond the parameters are read
  // unchecked and then refused by the count test below; "()" gives none.
  std::vector<Expr*> ParseArgs(const Signature& sig) {
    Expect("(");
    std::vector<Expr*> args;
    if (PeekOp(")")) {
      src_.Next();
    } else {
      for (;;) {
        const size_t k = args.size();
        if (k < sig.params.size() && sig.params[k].kind != Kind::Scalar) {
          args.push_back(ParseContainerArg(sig.params[k].kind));
        } else {
          Expr* e = ParseExpr();
          if (k < sig.params.size()) {
            const Param& p = sig.params[k];
            if (p.type.bt == Bt::S && !p.type.ptr) Stringy(e);
            else Numeric(e);
          }
          args.push_back(e);
        }
        if (PeekOp(",")) {
          src_.Next();
          continue;
        }
        Expect(")");
        break;
      }
    }
    // Fewer arguments than sig.Required() or more than there are parameters fail.
    if (args.size() > sig.params.size() || args.size() < sig.Required())
      FailHere("Incorrect number of parameters.");
    return args;
  }

  // A container argument is a name, or "\field" inside With; containerWanted_ makes "name()" give
  // the container, and the kind must match, e.g. a map passed for a List parameter fails.
  Expr* ParseContainerArg(Kind kind) {
    const Tok t = src_.Next();
    const bool withField = IsOp(t, "\\") && !with_.empty();
    if (!withField && (t.k != Tk::Word || t.low[0] == '#'))
      FailHere(KindName(kind) + " is expected as parameter.");
    containerWanted_ = true;
    Expr* e = nullptr;
    try {
      e = withField ? Postfix(with_.back(), true) : ParseVariablePath(t, true);
    } catch (...) {
      containerWanted_ = false;
      throw;
    }
    containerWanted_ = false;
    if (!e->IsPlace() || static_cast<Place*>(e)->kind != kind)
      FailHere(KindName(kind) + " is expected as parameter.");
    return e;
  }

  static std::string KindName(Kind kind) {
    return kind == Kind::List ? "A list" : kind == Kind::Map ? "A map" : "An array";
  }

  // The call's result may be followed by "\field".
  Expr* ParseCall(const Tok& name, ProcDef& p) {
    NoteUse(p);
    std::vector<Expr*> args = ParseArgs(p.sig);
    (void)name;
    return Postfix(Make<CallProc>(&p, std::move(args)), false);
  }

  // A copy of the signature: the arguments are read while the table of
  // prototypes may still grow.
  Expr* ParseProtoCall(Expr* target, int protoId) {
    // Only the prototype's index and return type go into the node; the call node looks the
    // signature up when it runs.
    const Signature sig = prog_.protos[size_t(protoId)].sig;
    std::vector<Expr*> args = ParseArgs(sig);
    return Make<CallPtr>(target, protoId, sig.ret, std::move(args));
  }

  // SizeOf takes a structure, an interface, a type or a variable; a
  // structure of the same name as a variable comes first.
  Type SizeOfArg() {
    // A word that isn't a structure but names a scalar variable gives that variable's type, with
    // any ".type" after it skipped; otherwise a type name is read. So with a structure Point and a
    // variable point, SizeOf(Point) is the structure's size.
    const Tok& t = src_.Peek();
    if (t.k == Tk::Word && t.low[0] != '#' && Find(Item::Structure, t.low).empty() && Lookup(t.low) &&
        Lookup(t.low)->kind == Kind::Scalar) {
      const Tok name = src_.Next();
      if (PeekOp(".")) {
        src_.Next();
        src_.Next();
      }
      return Lookup(name.low)->type;
    }
    return ParseTypeArg();
  }

  Type ParseTypeArg() {
    const Tok t = src_.Next();
    if (t.k != Tk::Word) FailHere("A structure or type is expected.");
    return TypeNamed(t, false);
  }

  // signature.args has one letter per parameter, lowercase for required and uppercase for
  // optional: 't' a type, 'o' a Structure\field, 'l', 'm', 'a' a list, map or array, 's' a string,
  // 'n' a number, and any other letter any expression. Type and field arguments push nothing onto
  // args, so args need not line up with the letters.
  Expr* ParseBuiltin(const Tok& name, const BuiltinSignature& signature) {
    Expect("(");
    std::vector<Expr*> args;
    Type type;
    int64_t offset = 0;
    const std::string kinds = signature.args;
    size_t k = 0;
    while (!PeekOp(")")) {
      if (k >= kinds.size()) FailHere("Incorrect number of parameters.");
      const char c = kinds[k];
      const char lc = char(std::tolower(c));
      // SizeOf also takes a variable, so it goes through SizeOfArg; the other type arguments must
      // name a type.
      if (lc == 't' && signature.id == kSizeOf) {
        type = SizeOfArg();
      } else if (lc == 't') {
        type = ParseTypeArg();
      } else if (lc == 'o') {
        type = ParseTypeArg();
        // For an interface, "Interface\Method()" gives the method's byte place in its table, its
        // index times 8: the third method gives 16. It must be the last argument.
        if (type.sid >= 0 && prog_.structs[size_t(type.sid)].isInterface) {
          // Interface\Method(): the place of the method in the table.
          Expect("\\");
          const Tok f = src_.Next();
          offset = int64_t(MethodIndex(prog_.structs[size_t(type.sid)], f) * 8);
          Expect("(");
          Expect(")");
          // continue skips the comma handling below, so k is counted here.
          ++k;
          if (PeekOp(",")) FailHere("')' is expected.");
          continue;
        }
        if (type.bt != Bt::Struct) FailHere("A structure is expected.");
        Expect("\\");
        const Tok f = src_.Next();
        std::string low(f.low);
        if (!low.empty() && low[0] == '*') low.erase(0, 1);
        const Field* field = nullptr;
        for (const Field& candidate : prog_.structs[size_t(type.sid)].fields)
          if (candidate.name == low) field = &candidate;
        if (!field) Fail(f, "Structure field not found: " + f.text + ".");
        offset = int64_t(field->offset);
      } else if (lc == 'l' || lc == 'm' || lc == 'a') {
        args.push_back(ParseContainerArg(lc == 'l' ? Kind::List : lc == 'm' ? Kind::Map : Kind::Array));
      } else {
        Expr* e = ParseExpr();
        if (lc == 's') Stringy(e);
        else if (lc == 'n') Numeric(e);
        args.push_back(e);
      }
      ++k;
      // A comma must be followed by another argument, so "f(a,)" fails.
      if (PeekOp(",")) {
        src_.Next();
        if (PeekOp(")")) FailHere("An expression is expected.");
      } else if (!PeekOp(")")) {
        FailHere("')' is expected.");
      }
    }
    src_.Next();
    // Only lowercase letters are required, e.g. "sN" needs one argument and accepts two.
    size_t required = 0;
    for (char c : kinds)
      if (std::islower(static_cast<unsigned char>(c))) ++required;
    if (k < required) Fail(name, "Incorrect number of parameters.");
    auto* call = Make<BuiltinCall>(signature.id, std::move(args));
    call->et = signature.ret;
    call->type = type;
    switch (signature.id) {
      // An interface's size is that of its method table (8 bytes a method, set by ParseInterface);
      // anything else uses SizeOfType.
      case kSizeOf:
        // An interface: the size of its table of methods.
        call->n = type.sid >= 0 && prog_.structs[size_t(type.sid)].isInterface
                      ? int64_t(prog_.structs[size_t(type.sid)].size)
                      : int64_t(SizeOfType(type));
        break;
      case kInitializeStructure:
      case kClearStructure:
        if (type.bt != Bt::Struct) FailHere("A structure is expected.");
        break;
      // The structure's index goes on the call so its result can be followed by "\field", which
      // Postfix requires.
      case kAllocateStructure:
        if (type.bt != Bt::Struct) FailHere("A structure is expected.");
        call->n = int64_t(SizeOfType(type));
        call->sid = type.sid;
        break;
      case kOffsetOf:
        call->n = offset;
        break;
      case kCopyStructure:
        if (type.bt != Bt::Struct) FailHere("A structure is expected.");
        break;
      // n is 1 for Max and 0 for Min; the result is a float when either of the first two arguments
      // is one.
      case kMinMax:
        call->n = name.low == "max"sv;
        if (call->args[0]->et == Et::Float || call->args[1]->et == Et::Float) call->et = Et::Float;
        break;
      default:
        break;
    }
    return Postfix(call, false);
  }

  // ---- statements

  void ParseBlock(Block& out, std::initializer_list<const char*> ends, const Tok* opener) {
    // Each block has its number, for the labels Goto may reach.
    blocks_.push_back(++lastBlock_);
    // The block number pushed just before is the top of blocks_ while the body is read; numbers
    // only grow, so the main block is 1, which DefineLabel uses to mark top-level labels.
    ParseBlockBody(out, ends, opener);
    blocks_.pop_back();
  }

  // Blank lines are skipped. A closing word listed in ends stops the block without being consumed,
  // so the caller can read it; any other closing word fails, naming its opener. End of input
  // returns quietly, leaving Close to report the missing end at the opener.
  void ParseBlockBody(Block& out, std::initializer_list<const char*> ends, const Tok* opener) {
    Nesting nesting(*this);
    for (;;) {
      const Tok& t = src_.Peek();
      if (t.k == Tk::Eof) return;
      if (t.k == Tk::Eol) {
        src_.Next();
        continue;
      }
      if (t.k == Tk::Word) {
        if (const char* owner = CloserOpener(t.low)) {
          for (const char* e : ends)
            if (t.low == e) return;
          Fail(t, "'" + t.text + "' without '" + owner + "'.");
        }
      }
      (void)opener;
      ParseStatement(out);
    }
  }

  // A missing end word is reported at the opener's line. The end word's position becomes the
  // current one, so errors later on its line, such as a wrong "Next j", point there.
  void Close(const Tok& opener, const char* end, const char* endName) {
    const Tok& t = src_.Peek();
    if (!IsWord(t, end)) Fail(opener, "'" + opener.text + "' without '" + endName + "'.");
    Mark(t);
    src_.Next();
  }

  // A block's own line after its body (ElseIf, Case, Until...): what is
  // refused on it is refused there.
  void Mark(const Tok& t) {
    // Sets the statement position to a token without consuming it.
    file_ = t.file;
    line_ = t.line;
  }

  // A condition is any numeric expression; strings are refused.
  Expr* Condition() {
    Expr* e = ParseExpr();
    Numeric(e);
    return e;
  }

  // Statement dispatch: a '#' word defines a constant, "name:" a label, a keyword its own
  // statement, a language word the runtime lacks is refused, and anything else is a simple
  // statement. The keyword handlers consume their own end of statement.
  void ParseStatement(Block& out) {
    const Tok t = src_.Peek();
    file_ = t.file;
    line_ = t.line;
    // Cleared for each statement, so only a variable created by this statement counts as a
    // declaration by use.
    lastDeclared_ = nullptr;
    if (t.k == Tk::Word) {
      const std::string_view w = t.low;
      if (w[0] == '#') {
        ParseConstant();
        return;
      }
      if (IsLabel(t)) {
        DefineLabel(out, false);
        return;
      }
      if (Keyword(w, out)) return;
      Unsupported(t);
    }
    ParseSimple(out);
    EndOfStatement();
  }

  // Each "return Handler(out), true" runs the handler and then returns true through the comma
  // operator; false means the word is no keyword handled here.
  bool Keyword(std::string_view w, Block& out) {
    if (w == "if"sv) return ParseIf(out), true;
    if (w == "select"sv) return ParseSelect(out), true;
    if (w == "for"sv) return ParseFor(out), true;
    if (w == "foreach"sv) return ParseForEach(out), true;
    if (w == "while"sv) return ParseWhile(out), true;
    if (w == "repeat"sv) return ParseRepeat(out), true;
    if (w == "break"sv || w == "continue"sv) return ParseBreak(out), true;
    if (w == "procedure"sv || w == "procedurec"sv || w == "proceduredll"sv || w == "procedurecdll"sv ||
        w == "procedure$"sv || w == "procedurec$"sv || w == "proceduredll$"sv || w == "procedurecdll$"sv)
      return ParseProcedure(), true;
    if (w == "swap"sv) return ParseSwap(out), true;
    if (w == "runtime"sv) return ParseRuntime(out), true;
    // CompilerError fails at once with its constant message; CompilerWarning is only checked and
    // has no effect.
    if (w == "compilererror"sv || w == "compilerwarning"sv) {
      const Tok word = src_.Next();
      const ConstValue c = Evaluate(ParseExpr());
      if (c.et != Et::Str) FailHere("A string constant is expected.");
      if (word.low == "compilererror"sv) Fail(word, c.s);
      EndOfStatement();
      return true;
    }
    if (w == "procedurereturn"sv) return ParseReturn(out), true;
    if (w == "declare"sv || w == "declarec"sv || w == "declaredll"sv || w == "declarecdll"sv)
      return ParseSignatureStatement(false), true;
    if (w == "prototype"sv || w == "prototypec"sv) return ParseSignatureStatement(true), true;
    if (w == "structure"sv) return ParseStructure(), true;
    if (w == "global"sv || w == "protected"sv || w == "define"sv || w == "static"sv || w == "threaded"sv)
      return ParseDeclaration(out), true;
    if (w == "shared"sv) return ParseShared(), true;
    // A statement-level NewList, NewMap, Dim or ReDim declares in the current scope.
    if (w == "newlist"sv || w == "newmap"sv || w == "dim"sv || w == "redim"sv) {
      src_.Next();
      ParseContainerDeclaration(w, Where::Here, Type{}, out, false);
      EndOfStatement();
      return true;
    }
    if (w == "enableexplicit"sv || w == "disableexplicit"sv) {
      src_.Next();
      explicit_ = w == "enableexplicit"sv;
      EndOfStatement();
      return true;
    }
    // While the debugger is off, Debug statements are still checked but not kept (see ParseDebug).
    if (w == "enabledebugger"sv || w == "disabledebugger"sv) {
      src_.Next();
      debuggerOff_ = w == "disabledebugger"sv;
      EndOfStatement();
      return true;
    }
    if (w == "debug"sv) return ParseDebug(out), true;
    if (w == "with"sv) return ParseWith(out), true;
    // End takes an optional value, which is read and checked but not kept.
    if (w == "end"sv) {
      src_.Next();
      out.push_back(At(Make<EndStmt>()));
      if (!AtEnd()) ParseExpr();
      EndOfStatement();
      return true;
    }
    if (w == "enumeration"sv || w == "enumerationbinary"sv) return ParseEnumeration(w), true;
    if (w == "declaremodule"sv || w == "module"sv) return ParseModule(out), true;
    if (w == "usemodule"sv || w == "unusemodule"sv) return ParseUseModule(), true;
    if (w == "goto"sv || w == "gosub"sv) return ParseJump(out), true;
    // Return closes a Gosub.
    if (w == "return"sv) {
      src_.Next();
      out.push_back(At(Make<SubReturnStmt>()));
      EndOfStatement();
      return true;
    }
    if (w == "datasection"sv) return ParseDataSection(), true;
    if (w == "read"sv) return ParseRead(out), true;
    // Restore names a data label; the statement's offset is filled when labels resolve.
    if (w == "restore"sv) {
      src_.Next();
      auto* r = At(Make<RestoreStmt>());
      UseLabel(ExpectName(), LabelTable::UseKind::Restore, &r->offset);
      out.push_back(r);
      EndOfStatement();
      return true;
    }
    if (w == "interface"sv) return ParseInterface(), true;
    // Data and IncludeBinary are read only by ParseDataSection.
    if (w == "data"sv || w == "includebinary"sv) FailHere("'" + std::string(src_.Peek().text) + "' belongs in a DataSection.");
    if (w == "fakereturn"sv || w == "import"sv)
      FailHere("Not supported by the test runtime: " + src_.Peek().text + ".");
    return false;
  }

  // A statement that starts with a word of the language the runtime does
  // not carry out is refused as such, not as a fault of the program.
  void Unsupported(const Tok& t) {
    // These words can begin no statement, so they fall through to a syntax error instead of being
    // called unsupported.
    static const std::unordered_set<std::string_view> kNotStatements = {
        "and", "or", "xor", "not", "to", "step", "as", "align", "extends", "list", "array", "map"};
    static const std::unordered_set<std::string_view> kStringForms = {
        "procedure$", "procedurec$", "proceduredll$", "procedurecdll$", "declare$", "declarec$",
        "declaredll$", "declarecdll$", "prototype$", "prototypec$"};
    // Keyword takes the Procedure$ forms first, so of kStringForms only the Declare$ and
    // Prototype$ forms are refused here; other words known to the language but not handled by
    // Keyword are refused too.
    if (kStringForms.count(t.low) ||
        (!kNotStatements.count(t.low) && IsPureBasicKeyword(StrView(U(t.text)))))
      Fail(t, "Not supported by the test runtime: " + t.text + ".");
  }

  // "#Name = constant expression". Redefining with the very same type and value is accepted, any
  // difference fails, e.g. "#A = 1" twice passes, while "#A = 2" after it fails.
  void ParseConstant() {
    const Tok name = src_.Next();
    DeclaredName(name);
    Expect("=");
    const ConstValue c = Evaluate(ParseExpr());
    auto old = consts_.find(modules_.Key(name.low));
    // A builtin constant is found under its plain name, so a module can't shadow #True with its
    // own.
    if (old == consts_.end() && IsBuiltin(Item::Constant, name.low)) old = consts_.find(name.low);
    if (old != consts_.end()) {
      const ConstValue& o = old->second;
      if (o.et != c.et || o.i != c.i || o.s != c.s || o.d != c.d || o.builtin)
        Fail(name, "Constant already declared: " + name.text + ".");
    }
    Declared(Item::Constant, name.low);
    consts_[modules_.Key(name.low)] = c;
    EndOfStatement();
  }

  void ParseEnumeration(std::string_view w) {
    const Tok opener = src_.Next();
    int64_t value = w == "enumerationbinary"sv ? 1 : 0, step = 1;
    // A named enumeration goes on where the last one of its name stopped.
    std::string named;
    // A following word names the enumeration unless it is a constant, "Step", or followed by "(",
    // where it begins the start expression.
    if (src_.Peek().k == Tk::Word && src_.Peek().low[0] != '#' && !IsWord(src_.Peek(), "step") &&
        !IsOp(src_.Peek(1), "(")) {
      const Tok name = ExpectName();
      named = modules_.Key(name.low);
      // A named enumeration goes on from the value and step its last one left; the name is
      // announced only the first time.
      if (const auto last = enumerations_.find(named); last != enumerations_.end()) {
        value = last->second.first;
        step = last->second.second;
      } else {
        Declared(Item::Enumeration, name.low);
      }
    }
    // The start value and the step are constants; a float is rounded by EnumerationNumber.
    if (!AtEnd()) {
      value = EnumerationNumber(Evaluate(ParseExpr()));
      if (PeekWord("step")) {
        src_.Next();
        step = EnumerationNumber(Evaluate(ParseExpr()));
      }
    }
    EndOfStatement();
    for (;;) {
      const Tok& t = src_.Peek();
      if (t.k == Tk::Eof) Fail(opener, "'Enumeration' without 'EndEnumeration'.");
      if (t.k == Tk::Eol) {
        src_.Next();
        continue;
      }
      // The next value is kept for #PB_Compiler_EnumerationValue, and for the name when there is
      // one.
      if (IsWord(t, "endenumeration")) {
        src_.Next();
        enumerationValue_ = value;
        if (!named.empty()) enumerations_[named] = {value, step};
        EndOfStatement();
        return;
      }
      const Tok name = src_.Next();
      if (name.k != Tk::Word || name.low[0] != '#') Fail(name, "A constant is expected.");
      // "#X = value" restarts the count at value.
      if (PeekOp("=")) {
        src_.Next();
        value = EnumerationNumber(Evaluate(ParseExpr()));
      }
      DeclaredName(name);
      ConstValue c;
      c.i = value;
      Declared(Item::Constant, name.low);
      consts_[modules_.Key(name.low)] = c;
      // EnumerationBinary doubles and ignores the step. E.g. "Enumeration 5 Step 10" with #A, #B,
      // #C gives 5, 15, 25; EnumerationBinary gives 1, 2, 4.
      value = w == "enumerationbinary"sv ? value * 2 : value + step;
      EndOfStatement();
    }
  }

  // Enumerations take integers; a float is rounded.
  int64_t EnumerationNumber(const ConstValue& c) {
    if (c.et == Et::Str) FailHere("A string can't be used here: a number is expected.");
    // llround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3; an infinite or NaN
    // value gives 0.
    if (c.et == Et::Float) return std::isfinite(c.d) ? int64_t(std::llround(c.d)) : 0;
    return c.i;
  }

  // An assignment, a call, or a declaration by first use.
  void ParseSimple(Block& out) {
    // Forms: "place = value", a compound "place op value" that means place = place op value (so "x
    // + 1" adds one to x), a call standing alone, or a variable first met with its type as a
    // declaration. The position of the statement's first token is kept for the final syntax error.
    const Tok t = src_.Peek();
    Expr* e = ParseUnaryStart();
    if (PeekOp("=")) {
      src_.Next();
      if (!e->IsPlace()) FailHere("Only a variable, field or element can be assigned.");
      auto* p = static_cast<Place*>(e);
      // A structure stored in place copies from another structure of the same kind.
      if (p->kind == Kind::Scalar && p->type.bt == Bt::Struct && !p->type.ptr) {
        out.push_back(StructureCopy(p));
        return;
      }
      if (p->kind != Kind::Scalar) FailHere("A whole list, array or map can't be assigned.");
      Expr* v = ParseExpr();
      if (p->et == Et::Str) Stringy(v);
      else Numeric(v);
      out.push_back(At(Make<Assign>(p, v)));
      return;
    }
    // A compound form needs a place; Arithmetic with the place on the left builds the value, so a
    // string place with "+" appends.
    const Tok& op = src_.Peek();
    if (op.k == Tk::Op && (op.text == "+"sv || op.text == "-"sv || op.text == "*"sv || op.text == "/"sv ||
                           op.text == "|"sv || op.text == "&"sv || op.text == "%"sv || op.text == "<<"sv ||
                           op.text == ">>"sv)) {
      if (!e->IsPlace()) FailHere("Syntax error.");
      std::string o(src_.Next().text);
      if (o == "<<"sv || o == ">>"sv) o.pop_back();  // the shifts' own names
      auto* p = static_cast<Place*>(e);
      Expr* v = Arithmetic(o, p, ParseExpr());
      if (p->et == Et::Str) Stringy(v);
      out.push_back(At(Make<Assign>(p, v)));
      return;
    }
    // Only calls may stand alone as statements; their results are dropped.
    if (dynamic_cast<CallProc*>(e) || dynamic_cast<CallPtr*>(e) || dynamic_cast<BuiltinCall*>(e) ||
        dynamic_cast<CallMethod*>(e)) {
      out.push_back(At(Make<ExprStmt>(e)));
      return;
    }
    // A bare "x.Point" whose use just created x is a declaration and adds no statement.
    if (auto* v = dynamic_cast<VarPlace*>(e); v && lastDeclared_ == v->var) {
      return;  // a declaration by use, such as "x.Point"
    }
    Fail(t, "Syntax error.");
  }

  // A statement's first value: a name path or a call.
  Expr* ParseUnaryStart() {
    // A simple statement must begin with a name or a With field.
    const Tok& t = src_.Peek();
    if (t.k != Tk::Word && !IsOp(t, "\\")) FailHere("Syntax error.");
    return ParsePrimary();
  }

  // One branch per If and ElseIf, in order, each with its condition; Else fills otherwise and must
  // be followed by EndIf. E.g. If/ElseIf/Else/EndIf gives two branches and an otherwise block.
  void ParseIf(Block& out) {
    const Tok opener = src_.Next();
    auto* s = At(Make<IfStmt>());
    s->branches.emplace_back(Condition(), Block());
    EndOfStatement();
    ParseBlock(s->branches.back().second, {"elseif", "else", "endif"}, &opener);
    for (;;) {
      const Tok& t = src_.Peek();
      // Mark puts errors in the ElseIf's condition on its own line.
      if (IsWord(t, "elseif")) {
        Mark(t);
        src_.Next();
        Expr* c = Condition();
        EndOfStatement();
        s->branches.emplace_back(c, Block());
        ParseBlock(s->branches.back().second, {"elseif", "else", "endif"}, &opener);
      } else if (IsWord(t, "else")) {
        Mark(t);
        src_.Next();
        EndOfStatement();
        ParseBlock(s->otherwise, {"endif"}, &opener);
        Close(opener, "endif", "EndIf");
        break;
      } else {
        Close(opener, "endif", "EndIf");
        break;
      }
    }
    out.push_back(s);
    EndOfStatement();
  }

  // The selected value may be a string or a number. Each Case takes a comma list of values or "low
  // To high" ranges of the same kind as the value; Default fills otherwise. Blank lines between
  // the cases are skipped, and any other word closes the Select.
  void ParseSelect(Block& out) {
    const Tok opener = src_.Next();
    auto* s = At(Make<SelectStmt>());
    s->v = ParseExpr();
    if (s->v->et == Et::None) FailHere("This expression gives no value.");
    EndOfStatement();
    const bool str = s->v->et == Et::Str;
    for (;;) {
      const Tok& t = src_.Peek();
      if (t.k == Tk::Eol) {
        src_.Next();
        continue;
      }
      if (IsWord(t, "case")) {
        Mark(t);
        src_.Next();
        SelectStmt::Case c;
        for (;;) {
          Expr* lo = ParseExpr();
          Expr* hi = nullptr;
          if (str) Stringy(lo);
          else Numeric(lo);
          // Ranges are for numbers only; a string Select with "To" fails.
          if (PeekWord("to")) {
            if (str) Fail(src_.Peek(), "'To' in a 'Case' works with numbers only.");
            src_.Next();
            hi = ParseExpr();
            if (str) Stringy(hi);
            else Numeric(hi);
          }
          c.values.emplace_back(lo, hi);
          if (!PeekOp(",")) break;
          src_.Next();
        }
        EndOfStatement();
        ParseBlock(c.body, {"case", "default", "endselect"}, &opener);
        s->cases.push_back(std::move(c));
      } else if (IsWord(t, "default")) {
        Mark(t);
        src_.Next();
        EndOfStatement();
        ParseBlock(s->otherwise, {"case", "default", "endselect"}, &opener);
      } else {
        Close(opener, "endselect", "EndSelect");
        break;
      }
    }
    out.push_back(s);
    EndOfStatement();
  }

  // loops_ counts the loops around the code being read, which ParseBreak checks.
  void LoopBody(Block& body, std::initializer_list<const char*> ends, const Tok& opener) {
    ++loops_;
    ParseBlock(body, ends, &opener);
    --loops_;
  }

  // The counter must be a numeric place that is not a float, its limits numeric, and the step a
  // constant integer, so its sign is known while parsing.
  void ParseFor(Block& out) {
    const Tok opener = src_.Next();
    auto* s = At(Make<ForStmt>());
    const Tok name = src_.Next();
    if (name.k != Tk::Word || name.low[0] == '#') FailHere("A variable is expected after 'For'.");
    Expr* v = ParseVariablePath(name, false);
    if (!v->IsPlace() || v->et == Et::Str) FailHere("'For' needs a numeric variable.");
    if (v->et == Et::Float) FailHere("'For' works with integers only.");
    s->var = static_cast<Place*>(v);
    Expect("=");
    s->from = Condition();
    if (!PeekWord("to")) FailHere("'To' is expected.");
    src_.Next();
    s->to = Condition();
    if (PeekWord("step")) {
      src_.Next();
      s->step = Condition();
      // A non-constant step fails, e.g. "Step n".
      if (!s->step->IsConst()) FailHere("'Step' needs a constant.");
      if (s->step->et == Et::Float) FailHere("'For' works with integers only.");
    }
    EndOfStatement();
    LoopBody(s->body, {"next"}, opener);
    Close(opener, "next", "Next");
    // "Next i" must name the For's variable, compared in lowercase, so "Next I" matches "For i".
    if (!AtEnd()) {
      // "Next i" names the variable of its own For.
      const Tok after = src_.Next();
      if (after.k != Tk::Word || after.low != name.low)
        Fail(after, "'Next' names another variable than its 'For': " + after.text + ".");
    }
    out.push_back(s);
    EndOfStatement();
  }

  // Walks a list or map, named as "name()" or "\field" inside With; containerWanted_ lets the
  // container itself come back.
  void ParseForEach(Block& out) {
    const Tok opener = src_.Next();
    auto* s = At(Make<ForEachStmt>());
    const Tok& t = src_.Peek();
    Expr* e = nullptr;
    if (IsOp(t, "\\")) {
      src_.Next();
      if (with_.empty()) FailHere("'\\' is used outside of a With block.");
      containerWanted_ = true;
      e = Postfix(with_.back(), true);
      containerWanted_ = false;
    } else {
      const Tok name = src_.Next();
      if (name.k != Tk::Word) FailHere("A list or map is expected after 'ForEach'.");
      containerWanted_ = true;
      e = ParseVariablePath(name, true);
      containerWanted_ = false;
    }
    // Arrays and scalars are refused here.
    if (!e->IsPlace() || (static_cast<Place*>(e)->kind != Kind::List && static_cast<Place*>(e)->kind != Kind::Map))
      FailHere("A list or map is expected after 'ForEach'.");
    s->slot = static_cast<Place*>(e);
    EndOfStatement();
    LoopBody(s->body, {"next"}, opener);
    Close(opener, "next", "Next");
    if (!AtEnd()) src_.Next();
    out.push_back(s);
    EndOfStatement();
  }

  void ParseWhile(Block& out) {
    const Tok opener = src_.Next();
    auto* s = At(Make<WhileStmt>());
    s->cond = Condition();
    EndOfStatement();
    LoopBody(s->body, {"wend"}, opener);
    Close(opener, "wend", "Wend");
    out.push_back(s);
    EndOfStatement();
  }

  // Repeat ends with "Until condition" or with ForEver, which leaves until null.
  void ParseRepeat(Block& out) {
    const Tok opener = src_.Next();
    auto* s = At(Make<RepeatStmt>());
    EndOfStatement();
    LoopBody(s->body, {"until", "forever"}, opener);
    const Tok& t = src_.Peek();
    if (IsWord(t, "until")) {
      Mark(t);
      src_.Next();
      s->until = Condition();
    } else {
      Close(opener, "forever", "Until");
    }
    out.push_back(s);
    EndOfStatement();
  }

  // Break and Continue need an enclosing loop. Break's optional count must be a constant from 1 to
  // the loops open, so "Break 2" leaves two loops; Continue takes no count.
  void ParseBreak(Block& out) {
    const Tok t = src_.Next();
    auto* s = At(Make<BreakStmt>());
    s->cont = t.low == "continue"sv;
    if (loops_ == 0) Fail(t, "'" + t.text + "' outside of a loop.");
    if (!s->cont && !AtEnd()) {
      const ConstValue c = Evaluate(ParseExpr());
      if (c.i < 1 || c.i > loops_) FailHere("'Break' leaves more loops than there are.");
      s->levels = int(c.i);
    }
    out.push_back(s);
    EndOfStatement();
  }

  // "Debug value [, level]": the level must be a constant but is not kept; the value must give
  // something.
  void ParseDebug(Block& out) {
    src_.Next();
    auto* s = At(Make<DebugStmt>());
    s->v = ParseExpr();
    if (s->v->et == Et::None) FailHere("This expression gives no value.");
    if (PeekOp(",")) {
      src_.Next();
      Evaluate(ParseExpr());
    }
    // While DisableDebugger is on, the statement is checked but not added.
    if (!debuggerOff_) out.push_back(s);
    EndOfStatement();
  }

  // With makes no node of its own: the statements of its body go into the enclosing block, and
  // with_ gives them the expression that "\field" continues. Nested With blocks stack.
  void ParseWith(Block& out) {
    const Tok opener = src_.Next();
    Expr* e = ParseExpr();
    if (e->sid < 0) FailHere("'With' needs a structure or a structured pointer.");
    EndOfStatement();
    with_.push_back(e);
    ParseBlock(out, {"endwith"}, &opener);
    with_.pop_back();
    Close(opener, "endwith", "EndWith");
    EndOfStatement();
  }

  // ---- labels, Goto and Gosub

  // Code labels belong to their procedure; those of the main code and of
  // DataSections to its module.
  std::string LabelKey(std::string_view low, bool data) {
    // Code labels of a procedure are keyed by the ProcDef's address and the name, so two
    // procedures may use the same label; main-code and data labels take the module key. The
    // address is stable because each ProcDef is owned by a unique_ptr in prog_.procs.
    if (proc_ && !data) return "@" + std::to_string(reinterpret_cast<uintptr_t>(proc_)) + ":" + std::string(low);
    return modules_.Key(low);
  }

  // "Name:" written together at the start of a statement.
  bool IsLabel(const Tok& t) {
    // A label is a plain word with the ':' glued to it, which the tokenizer gives as an Eol token
    // with text ":"; so "loop:" is a label and "loop :" is not.
    if (t.k != Tk::Word || t.low[0] == '#' || t.low[0] == '*' || IsKeyword(t.low)) return false;
    const Tok& colon = src_.Peek(1);
    return colon.k == Tk::Eol && colon.text == ":"sv && colon.glued;
  }

  // Defines a label at the current point. Data labels record the current offset into prog_.data;
  // code labels record their block, whether they sit in the main code's outermost block, and a
  // LabelStmt that marks the spot. A second definition under the same key fails.
  void DefineLabel(Block& out, bool data) {
    const Tok name = src_.Next();
    DeclaredName(name);
    src_.Next();
    const int id = labels_.Id(LabelKey(name.low, data));
    LabelTable::Label& label = labels_.At(id);
    if (label.defined) Fail(name, "Label already declared: " + name.text + ".");
    // Procedure code labels stay private to their procedure, so only main-code and data labels are
    // announced to the module scopes.
    if (!proc_ || data) Declared(Item::Label, name.low);
    label.defined = true;
    label.data = data;
    if (data) {
      label.offset = prog_.data.size();
      return;
    }
    label.block = blocks_.back();
    label.top = !proc_ && blocks_.back() == 1;
    auto* s = At(Make<LabelStmt>());
    s->id = id;
    out.push_back(s);
  }

  int UseLabel(const Tok& name, LabelTable::UseKind kind, uint64_t* offset = nullptr) {
    // Only Goto and Gosub name code labels; Restore, ?label and addresses in Data name data
    // labels.
    const bool data = kind != LabelTable::UseKind::Goto && kind != LabelTable::UseKind::Gosub;
    const int id = labels_.Id(LabelKey(name.low, data));
    // Each use keeps the stack of open blocks, the place to write the data offset, and the current
    // data size; for an address in Data that size is where ParseData reserves its 8 bytes right
    // after.
    labels_.AddUse(LabelTable::Use{id, name, kind, blocks_, offset, prog_.data.size()});
    return id;
  }

  void ParseJump(Block& out) {
    const Tok word = src_.Next();
    const Tok name = ExpectName();
    if (word.low == "goto"sv) {
      auto* g = At(Make<GotoStmt>());
      g->id = UseLabel(name, LabelTable::UseKind::Goto);
      out.push_back(g);
    } else {
      // Gosub is allowed only in the main code, and its return block is the main block.
      if (proc_) Fail(word, "'Gosub' can't be used in a procedure.");
      auto* g = At(Make<GosubStmt>());
      g->id = UseLabel(name, LabelTable::UseKind::Gosub);
      g->block = &prog_.main;
      out.push_back(g);
    }
    EndOfStatement();
  }

  // ---- data sections

  void ParseDataSection() {
    // A DataSection holds only labels, Data and IncludeBinary lines, blank lines skipped; each
    // line sets the error position, and a missing EndDataSection is reported at the opener.
    const Tok opener = src_.Next();
    EndOfStatement();
    for (;;) {
      const Tok& t = src_.Peek();
      if (t.k == Tk::Eof) Fail(opener, "'DataSection' without 'EndDataSection'.");
      if (t.k == Tk::Eol) {
        src_.Next();
        continue;
      }
      file_ = t.file;
      line_ = t.line;
      if (IsWord(t, "enddatasection")) {
        src_.Next();
        break;
      }
      Block none;
      // Data labels define no statement, so a throwaway block receives nothing.
      if (IsLabel(t)) {
        DefineLabel(none, true);
        continue;
      }
      if (IsWord(t, "data")) ParseData();
      else if (IsWord(t, "includebinary")) IncludeBinary();
      else FailHere("A DataSection holds Data, IncludeBinary and labels only.");
      EndOfStatement();
    }
    EndOfStatement();
  }

  // "Data[.type] v, ?label, ...": the type defaults to Integer and must be basic; strings need
  // ".s", numbers must not be strings.
  void ParseData() {
    src_.Next();
    Bt bt = Bt::I;
    if (PeekOp(".")) {
      src_.Next();
      const Type type = TypeNamed(src_.Next(), false);
      if (type.bt == Bt::Struct || type.proto >= 0) FailHere("Data takes a basic type.");
      bt = type.bt;
    }
    std::vector<uint8_t>& data = prog_.data;
    for (;;) {
      // "?label" stores a label's address, reserving 8 zero bytes that label resolution fills; it
      // needs Data.i or Data.q.
      if (PeekOp("?")) {
        src_.Next();
        if (bt != Bt::I && bt != Bt::Q) FailHere("An address needs Data.i.");
        UseLabel(ExpectName(), LabelTable::UseKind::AddressInData);
        data.resize(data.size() + 8);
      } else {
        const ConstValue c = Evaluate(ParseExpr());
        if (bt == Bt::S) {
          if (c.et != Et::Str) FailHere("A number can't be used here: a string is expected.");
          AppendString(data, c.s);
        } else {
          if (c.et == Et::Str) FailHere("A string can't be used here: a number is expected.");
          AppendNumber(data, bt, c.et == Et::Float, c.i, c.d);
        }
      }
      // The whole data area is capped at 2^26 bytes, counting each Data line and IncludeBinary.
      if (data.size() > (size_t(1) << 26)) FailHere("The DataSection is too large.");
      if (!PeekOp(",")) break;
      src_.Next();
    }
  }

  void IncludeBinary() {
    const Tok word = src_.Next();
    const ConstValue c = Evaluate(ParseExpr());
    if (c.et != Et::Str) FailHere("A file name is expected.");
    std::string path = c.s;
    // Backslashes become '/', and a path not starting with '/' is taken relative to the including
    // file's folder: "img\\a.bin" in "/src/main.pb" becomes "/src/img/a.bin".
    for (char& ch : path)
      if (ch == '\\') ch = '/';
    if (path.empty() || path[0] != '/') {
      const std::string here = src_.FilePath(word.file);
      path = here.substr(0, here.find_last_of('/') + 1) + path;
    }
    std::error_code error;
    std::ifstream in;
    // Only a regular file is opened; a folder or missing file gives "File not found" with the path
    // as written.
    if (std::filesystem::is_regular_file(path, error)) in.open(path, std::ios::binary);
    if (!in.is_open()) Fail(word, "File not found: " + c.s);
    std::vector<uint8_t> bytes;
    try {
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
      Fail(word, "The file can't be read: " + c.s);
    }
    if (prog_.data.size() + bytes.size() > (size_t(1) << 26)) FailHere("The DataSection is too large.");
    prog_.data.insert(prog_.data.end(), bytes.begin(), bytes.end());
  }

  // Read[.type] variable
  void ParseRead(Block& out) {
    // "Read[.type] place": the given type must be basic.
    src_.Next();
    auto* r = At(Make<ReadStmt>());
    Type given;
    bool typed = false;
    if (PeekOp(".")) {
      src_.Next();
      given = TypeNamed(src_.Next(), false);
      typed = true;
      if (given.bt == Bt::Struct || given.proto >= 0) FailHere("Read takes a basic type.");
    }
    const Tok name = src_.Peek();
    Expr* e = nullptr;
    // With a type and a name not yet known, the new variable takes Read's type unless its own
    // suffix names another, so "Read.d x" first met makes x a Double.
    if (name.k == Tk::Word && name.low[0] != '#' && !Lookup(name.low) && typed && !PeekOp("\\")) {
      src_.Next();
      bool suffix = false;
      const Type own = TypeSuffix(name.low, given, &suffix);
      e = ParseVariablePathTyped(name, own);
    } else {
      e = ParseExpr();
    }
    // The target must be a scalar place that isn't a structure stored in place.
    if (!e->IsPlace() || static_cast<Place*>(e)->kind != Kind::Scalar ||
        (static_cast<Place*>(e)->type.bt == Bt::Struct && !static_cast<Place*>(e)->type.ptr))
      FailHere("Read needs a variable, field or element.");
    r->p = static_cast<Place*>(e);
    // Without a given type, a pointer is read as an Integer and any other place as its own type;
    // string-ness must agree with the place.
    r->bt = typed ? given.bt : (r->p->type.ptr ? Bt::I : r->p->type.bt);
    if ((r->bt == Bt::S) != (r->p->et == Et::Str))
      FailHere(r->bt == Bt::S ? "A string can't be used here: a number is expected."
                              : "A number can't be used here: a string is expected.");
    out.push_back(r);
    EndOfStatement();
  }

  // A variable first met after Read.type takes that type.
  Expr* ParseVariablePathTyped(const Tok& name, const Type& type) {
    // Declares or finds the variable with the given type, then reads any "\field" chain.
    VarInfo* v = UseVariable(name, type, true);
    return Postfix(Make<VarPlace>(v), false);
  }

  // ---- interfaces

  void ParseInterface() {
    // An interface is a structure entry whose methods are prototypes and whose size is that of a
    // method table, 8 bytes a method.
    const Tok opener = src_.Next();
    const Tok name = ExpectName();
    if (structs_.count(modules_.Key(name.low)) || IsBuiltin(Item::Structure, name.low))
      Fail(name, "Interface already declared: " + name.text + ".");
    StructDef s;
    if (PeekWord("extends")) {
      src_.Next();
      const Tok base = ExpectBaseName();
      const auto b = structs_.find(Find(Item::Structure, base.low, base.text));
      if (b == structs_.end() || !prog_.structs[size_t(b->second)].isInterface)
        Fail(base, "Interface not found: " + base.text + ".");
      // Extends copies the base's method list and names, so the new methods follow them: a base
      // with two methods and one new method gives a size of 24, the new one at index 2.
      s = prog_.structs[size_t(b->second)];
    }
    s.name = name.text;
    s.isInterface = true;
    EndOfStatement();
    for (;;) {
      const Tok& t = src_.Peek();
      if (t.k == Tk::Eof) Fail(opener, "'Interface' without 'EndInterface'.");
      if (t.k == Tk::Eol) {
        src_.Next();
        continue;
      }
      file_ = t.file;
      line_ = t.line;
      if (IsWord(t, "endinterface")) {
        src_.Next();
        break;
      }
      const Tok method = ExpectName();
      for (const std::string& other : s.methodNames)
        if (other == method.low) Fail(method, "Interface method already declared: " + method.text + ".");
      Signature sig;
      if (PeekOp(".")) {
        src_.Next();
        const Tok ty = src_.Next();
        const Type type = TypeNamed(ty, false);
        if (type.bt == Bt::Struct || type.proto >= 0) Fail(ty, "A method returns a basic type only.");
        sig.ret = type.bt;
      }
      // Each method gets a hidden first parameter "*this", a pointer, ahead of the written ones.
      Param self;
      self.name = "*this";
      self.type.ptr = true;
      sig.params.push_back(self);
      Expect("(");
      while (!PeekOp(")")) {
        sig.params.push_back(ParseParam());
        if (PeekOp(",")) src_.Next();
        else if (!PeekOp(")")) FailHere("')' is expected.");
      }
      src_.Next();
      // Each method's signature becomes a new prototype, numbered by its place in prog_.protos.
      s.methods.push_back(int(prog_.protos.size()));
      s.methodNames.emplace_back(method.low);
      prog_.protos.push_back(ProtoDef{std::string(method.text), std::move(sig)});
      EndOfStatement();
    }
    // An interface keeps no fields, even when it extends another.
    s.size = s.methods.size() * 8;
    s.fields.clear();
    Declared(Item::Structure, name.low);
    structs_[modules_.Key(name.low)] = int(prog_.structs.size());
    prog_.structs.push_back(std::move(s));
    EndOfStatement();
  }

  // The method's index in the table; the byte place is index times 8.
  size_t MethodIndex(const StructDef& s, const Tok& method) {
    for (size_t k = 0; k < s.methodNames.size(); ++k)
      if (s.methodNames[k] == method.low) return k;
    Fail(method, "Interface method not found: " + method.text + ".");
  }

  // object\Method(args)
  Expr* MethodCall(Expr* object, const StructDef& s, const Tok& method) {
    // The arguments are read against the signature without "*this"; a ValueSlot is then put in
    // front as the first argument, and the full signature goes with the call.
    const size_t index = MethodIndex(s, method);
    Signature full = prog_.protos[size_t(s.methods[index])].sig;
    Signature shown = full;
    shown.params.erase(shown.params.begin());
    std::vector<Expr*> args = ParseArgs(shown);
    auto* self = Make<ValueSlot>();
    args.insert(args.begin(), self);
    return Make<CallMethod>(object, index, std::move(full), self, std::move(args));
  }

  // ---- modules

  bool HasItem(Item kind, const std::string& key) const {
    // Used by the module scopes to test whether a key exists in one of the parser's tables; labels
    // and other kinds give false.
    switch (kind) {
      case Item::Constant: return consts_.count(key) != 0;
      case Item::Structure: return structs_.count(key) != 0;
      case Item::Prototype: return protos_.count(key) != 0;
      case Item::Procedure: return procs_.count(key) != 0;
      case Item::Variable: return globals_.count(key) != 0 || mainVars_.count(key) != 0;
      case Item::Enumeration: return enumerations_.count(key) != 0;
      default: return false;
    }
  }

  // The language's own constants and structures, seen in every module.
  bool IsBuiltin(Item kind, std::string_view low) const {
    // Builtin constants and the basic structures are the items visible in every module.
    if (kind == Item::Constant) {
      const auto c = consts_.find(low);
      return c != consts_.end() && c->second.builtin;
    }
    if (kind == Item::Structure) {
      const auto st = structs_.find(low);
      return st != structs_.end() && st->second < basicStructs_;
    }
    return false;
  }

  // The key of the item a name stands for here; empty when there is none.
  std::string Find(Item kind, std::string_view low, std::string_view text = {}) {
    // Resolves a name to a table key through the module scopes; an empty key means nothing was
    // found. When text is given, a resolution error names the module part of the written name,
    // leading '#' dropped: "#Mod::X" gives "Module not found: Mod.".
    std::string error;
    std::string key = modules_.Resolve(
        kind, low, [this](Item k, const std::string& name) { return HasItem(k, name); },
        [this, kind](std::string_view name) { return IsBuiltin(kind, name); }, error);
    if (!error.empty() && !text.empty())
      FailHere("Module not found: " + std::string(text.substr(text[0] == '#', text.find("::") - (text[0] == '#'))) + ".");
    if (!error.empty()) FailHere(error);
    return key;
  }

  // Announces a declaration to the module scopes; an error string from them fails at the current
  // line.
  void Declared(Item kind, std::string_view low) {
    const std::string error = modules_.Declared(kind, low);
    if (!error.empty()) FailHere(error);
  }

  // DeclareModule ... EndDeclareModule, Module ... EndModule: their code runs
  // where it stands, their names are kept apart from the main code's.
  void ParseModule(Block& out) {
    // Modules are allowed only in the main code's top level: no procedure open and depth_ 1, the
    // main body's own level. Their statements go into the enclosing block, so they run where they
    // stand.
    const Tok opener = src_.Next();
    const bool declaration = opener.low == "declaremodule"sv;
    if (proc_ || depth_ > 1) Fail(opener, "'" + opener.text + "' is only allowed in the main code.");
    const Tok name = ExpectName();
    const std::string error = declaration ? modules_.OpenDeclaration(name.low, name.text)
                                          : modules_.OpenModule(name.low, name.text);
    if (!error.empty()) Fail(name, error);
    EndOfStatement();
    // EnableExplicit inside a module holds only there, and the main code's
    // does not reach it.
    const bool explicitBefore = explicit_;
    explicit_ = false;
    // EnableExplicit starts off inside each module and the outer setting comes back after it.
    ParseBlock(out, {declaration ? "enddeclaremodule" : "endmodule"}, &opener);
    Close(opener, declaration ? "enddeclaremodule" : "endmodule",
          declaration ? "EndDeclareModule" : "EndModule");
    if (declaration) modules_.CloseDeclaration();
    else modules_.CloseModule();
    explicit_ = explicitBefore;
    EndOfStatement();
  }

  // UseModule makes a module's names reachable without a prefix, UnuseModule undoes it; errors
  // come from the module scopes.
  void ParseUseModule() {
    const Tok word = src_.Next();
    const Tok name = ExpectName();
    const std::string error =
        word.low == "usemodule"sv
            ? modules_.Use(name.low, name.text, [this](Item k, const std::string& key) { return HasItem(k, key); })
            : modules_.Unuse(name.low, name.text);
    if (!error.empty()) Fail(name, error);
    EndOfStatement();
  }

  // ---- declarations

  Param ParseParam() {
    // A parameter: an optional List, Array or Map word, a name with its type, for a container its
    // "(...)" skipped, and an optional default.
    Param p;
    Kind kind = Kind::Scalar;
    if (PeekWord("list")) kind = Kind::List;
    else if (PeekWord("array")) kind = Kind::Array;
    else if (PeekWord("map")) kind = Kind::Map;
    if (kind != Kind::Scalar) src_.Next();
    const Tok name = ExpectName();
    p.name = name.low;
    p.kind = kind;
    p.type = TypeSuffix(name.low, Type{});
    if (kind != Kind::Scalar) {
      Expect("(");
      while (!PeekOp(")")) {
        const Tok t = src_.Next();
        if (t.k == Tk::Eol || t.k == Tk::Eof) FailHere("')' is expected.");
      }
      src_.Next();
    }
    // A default must be a constant expression, checked by Evaluate; the expression itself is kept
    // as the parameter's default.
    if (PeekOp("=")) {
      src_.Next();
      Expr* d = ParseExpr();
      Evaluate(d);
      if (p.type.bt == Bt::S && !p.type.ptr) Stringy(d);
      else Numeric(d);
      p.defaultValue = d;
    }
    return p;
  }

  // "[.type] Name(params)": the return type before the name must be basic and defaults to Integer,
  // e.g. "Procedure.s Name(a, b = 2)".
  Signature ParseSignature(Tok& name) {
    Signature sig;
    sig.ret = Bt::I;
    if (PeekOp(".")) {
      src_.Next();
      const Tok t = src_.Next();
      const Type ty = TypeNamed(t, false);
      if (ty.bt == Bt::Struct || ty.proto >= 0) Fail(t, "A procedure returns a basic type only.");
      sig.ret = ty.bt;
    }
    name = ExpectName();
    if (name.low[0] == '*') Fail(name, "A name is expected.");
    Expect("(");
    while (!PeekOp(")")) {
      const Tok at = src_.Peek();
      Param p = ParseParam();
      // Once a parameter has a default, every later one needs one too; names may not repeat.
      if (!p.defaultValue && !sig.params.empty() && sig.params.back().defaultValue)
        Fail(at, "Only the last parameters can have a default value.");
      for (const Param& other : sig.params)
        if (other.name == p.name) Fail(at, "A parameter is named twice: " + p.name + ".");
      sig.params.push_back(std::move(p));
      if (PeekOp(",")) src_.Next();
      else if (!PeekOp(")")) FailHere("')' is expected.");
    }
    src_.Next();
    return sig;
  }

  // Finds a procedure by its module key, or makes it and announces its name; Declare and Procedure
  // share the same entry.
  ProcDef& ProcNamed(const Tok& name) {
    auto found = procs_.find(modules_.Key(name.low));
    if (found != procs_.end()) return *prog_.procs[size_t(found->second)];
    Declared(Item::Procedure, name.low);
    auto p = std::make_unique<ProcDef>();
    p->name = name.text;
    p->declFile = name.file;
    p->declLine = name.line;
    procs_[modules_.Key(name.low)] = int(prog_.procs.size());
    prog_.procs.push_back(std::move(p));
    return *prog_.procs.back();
  }

  // A Declare and its Procedure say the same: the return type, and for each
  // parameter its kind, its type and its default (given in both with the same
  // value, or in neither). A pointer parameter is a pointer in both; the
  // structure it points to may be left out in one of them.
  bool SameSignature(const Signature& a, const Signature& b) {
    if (a.params.size() != b.params.size() || a.ret != b.ret) return false;
    for (size_t k = 0; k < a.params.size(); ++k) {
      const Param& x = a.params[k];
      const Param& y = b.params[k];
      if (x.kind != y.kind || x.type.ptr != y.type.ptr) return false;
      if (!x.type.ptr && (x.type.bt != y.type.bt || x.type.sid != y.type.sid || x.type.proto != y.type.proto))
        return false;
      // A pointer parameter may name its structure in one of the two and leave it out in the
      // other; named in both, they must agree.
      if (x.type.ptr && x.type.sid >= 0 && y.type.sid >= 0 && x.type.sid != y.type.sid) return false;
      if (!x.defaultValue != !y.defaultValue) return false;
      if (x.defaultValue) {
        // Defaults are compared by value, evaluating both expressions again.
        const ConstValue u = Evaluate(x.defaultValue), v = Evaluate(y.defaultValue);
        if (u.et != v.et || u.i != v.i || u.d != v.d || u.s != v.s) return false;
      }
    }
    return true;
  }

  // Declare may not stand in a procedure; Prototype may.
  void ParseSignatureStatement(bool prototype) {
    const Tok word = src_.Next();
    if (proc_ && !prototype) Fail(word, "'Declare' inside a procedure.");
    Tok name;
    Signature sig = ParseSignature(name);
    if (prototype) {
      // Prototypes and structures share the names after '.', so a prototype can't take a
      // structure's name.
      if (protos_.count(modules_.Key(name.low)) || structs_.count(modules_.Key(name.low)))
        Fail(name, "Prototype already declared: " + name.text + ".");
      Declared(Item::Prototype, name.low);
      protos_[modules_.Key(name.low)] = int(prog_.protos.size());
      prog_.protos.push_back(ProtoDef{std::string(name.text), std::move(sig)});
    } else {
      if (FindBuiltin(name.low)) Fail(name, name.text + "() is a built-in function.");
      const bool known = procs_.count(modules_.Key(name.low)) != 0;
      ProcDef& p = ProcNamed(name);
      // The first Declare or Procedure sets the signature; every later one must match it.
      if (known && !SameSignature(p.sig, sig))
        Fail(name, "Declare doesn't match the procedure: " + name.text + "().");
      if (!known) p.sig = std::move(sig);
    }
    EndOfStatement();
  }

  void ParseProcedure() {
    const Tok opener = src_.Next();
    if (proc_) Fail(opener, "A procedure can't be defined inside a procedure.");
    // A DeclareModule block may hold a procedure's Declare but not its body.
    if (modules_.Declaring())
      Fail(opener, "DeclareModule takes the Declare of a procedure; its body belongs in the Module.");
    Tok name;
    const bool typedInName = PeekOp(".");
    Signature sig = ParseSignature(name);
    // The Procedure$ forms return a string and may not also carry a ".type".
    if (opener.low.back() == '$') {
      if (typedInName) Fail(opener, "'" + opener.text + "' returns a string: no type may follow it.");
      sig.ret = Bt::S;
    }
    if (FindBuiltin(name.low)) Fail(name, name.text + "() is a built-in function.");
    const bool known = procs_.count(modules_.Key(name.low)) != 0;
    ProcDef& p = ProcNamed(name);
    if (p.defined) Fail(name, "Procedure already declared: " + name.text + "().");
    if (known && !SameSignature(p.sig, sig))
      Fail(name, "The procedure doesn't match its Declare: " + name.text + "().");
    p.sig = sig;
    p.defined = true;
    EndOfStatement();
    proc_ = &p;
    locals_.clear();
    // Parameters are declared first, as frame locals in order, so the first takes offset 0 of the
    // frame.
    for (const Param& param : sig.params) {
      VarInfo* v = Declare(param.name, param.type, param.kind, Where::Here);
      v->isParam = true;
      p.params.push_back(v);
    }
    // EnableExplicit inside a procedure ends with it, and With blocks open around the procedure
    // don't reach into its body.
    const bool explicitBefore = explicit_;
    std::vector<Expr*> withBefore;
    withBefore.swap(with_);
    ParseBlock(p.body, {"endprocedure"}, &opener);
    with_.swap(withBefore);
    explicit_ = explicitBefore;
    Close(opener, "endprocedure", "EndProcedure");
    proc_ = nullptr;
    locals_.clear();
    EndOfStatement();
  }

  // ProcedureReturn takes the procedure's return type; a value is optional and must be a string or
  // a number to match.
  void ParseReturn(Block& out) {
    const Tok t = src_.Next();
    if (!proc_) Fail(t, "'ProcedureReturn' outside of a procedure.");
    auto* s = At(Make<ReturnStmt>());
    s->ret = proc_->sig.ret;
    if (!AtEnd()) {
      s->v = ParseExpr();
      if (s->ret == Bt::S) Stringy(s->v);
      else Numeric(s->v);
    }
    out.push_back(s);
    EndOfStatement();
  }

  // Reads a structure's fields in order, placing each by FieldOffset and growing the size; a name
  // already used by a structure or a basic structure fails.
  void ParseStructure() {
    const Tok opener = src_.Next();
    const Tok name = ExpectName();
    if (name.low[0] == '*') Fail(name, "A name is expected.");
    if (structs_.count(modules_.Key(name.low)) || IsBuiltin(Item::Structure, name.low))
      Fail(name, "Structure already declared: " + name.text + ".");
    Declared(Item::Structure, name.low);
    StructDef s;
    s.name = name.text;
    if (PeekWord("extends")) {
      src_.Next();
      const Tok base = ExpectBaseName();
      // Extends copies the whole base, fields and size included, so the new fields follow the
      // base's.
      const auto b = structs_.find(Find(Item::Structure, base.low));
      if (b == structs_.end()) Fail(base, "Structure not found: " + base.text + ".");
      s = prog_.structs[size_t(b->second)];
      s.name = name.text;
    }
    align_ = 1;
    widest_ = 1;
    if (PeekWord("align")) {
      src_.Next();
      const ConstValue c = Evaluate(ParseExpr());
      // The alignment is -1 (C alignment) or from 1 to 4096.
      if (c.et != Et::Int || (c.i != -1 && (c.i < 1 || c.i > 4096))) FailHere("Bad structure alignment.");
      align_ = c.i;
    }
    EndOfStatement();
    // Known from here on, for pointers to structures of its own kind.
    const int sid = int(prog_.structs.size());
    // The name is registered before the fields, so a field may point to a structure of its own
    // kind; the placeholder entry is replaced by the finished structure at the end.
    structs_[modules_.Key(name.low)] = sid;
    prog_.structs.emplace_back();
    prog_.structs.back().name = name.text;
    defining_ = sid;
    std::optional<size_t> unionStart;
    size_t unionEnd = 0;
    for (;;) {
      const Tok& t = src_.Peek();
      if (t.k == Tk::Eof) Fail(opener, "'Structure' without 'EndStructure'.");
      if (t.k == Tk::Eol) {
        src_.Next();
        continue;
      }
      if (IsWord(t, "endstructure")) {
        src_.Next();
        break;
      }
      file_ = t.file;
      line_ = t.line;
      // The fields of a StructureUnion share their place; the union is as
      // large as its largest field.
      if (IsWord(t, "structureunion")) {
        // StructureUnion blocks can't nest.
        if (unionStart) FailHere("A StructureUnion can't hold another one.");
        src_.Next();
        unionStart = s.size;
        unionEnd = s.size;
        EndOfStatement();
        continue;
      }
      if (IsWord(t, "endstructureunion")) {
        if (!unionStart) FailHere("'EndStructureUnion' without 'StructureUnion'.");
        src_.Next();
        // The union takes as many bytes as its largest field, measured from where it starts.
        s.size = *unionStart;
        if (unionEnd > s.size) s.size = unionEnd;
        unionStart.reset();
        EndOfStatement();
        continue;
      }
      // Every field of a union starts at the union's start.
      if (unionStart) s.size = *unionStart;
      ParseField(s);
      if (unionStart) {
        // Fields in a union must be plain scalars: no containers, and no string or dynamic
        // structure stored in place; pointers are allowed.
        if (s.fields.back().kind != Kind::Scalar ||
            (!s.fields.back().type.ptr && (s.fields.back().type.bt == Bt::S ||
                                           (s.fields.back().type.bt == Bt::Struct &&
                                            prog_.structs[size_t(s.fields.back().type.sid)].dynamic))))
          FailHere("Not supported by the test runtime: a string, list, array or map in a StructureUnion.");
        unionEnd = std::max(unionEnd, s.size);
      }
      EndOfStatement();
    }
    if (unionStart) Fail(opener, "'StructureUnion' without 'EndStructureUnion'.");
    defining_ = -1;
    // With Align N the size is padded to a multiple of N, with C alignment to the widest field,
    // e.g. a size of 12 with Align 8 becomes 16.
    if (align_ != 1) s.size = AlignedOffset(s.size, align_ > 0 ? size_t(align_) : widest_);
    align_ = 1;
    prog_.structs[size_t(sid)] = std::move(s);
    EndOfStatement();
  }

  // Rounds up to a multiple of align: offset 13 with align 8 gives 16, while an offset already on
  // a multiple stays.
  static size_t AlignedOffset(size_t offset, size_t align) { return (offset + align - 1) / align * align; }

  // Where a field of natural alignment `natural` starts: "Align N" puts
  // every field on a multiple of N, #PB_Structure_AlignC (-1) on its own size.
  size_t FieldOffset(size_t offset, size_t natural) {
    // Without Align fields are packed; with C alignment each field goes on a multiple of its own
    // size, and the widest so far is kept for the final padding.
    if (align_ == 1) return offset;
    if (align_ < 0) {
      widest_ = std::max(widest_, natural);
      return AlignedOffset(offset, natural);
    }
    return AlignedOffset(offset, size_t(align_));
  }

  // Fields are lists, arrays or maps stored as 8-byte slots, or scalars with an optional static
  // array count "[n]".
  void ParseField(StructDef& s) {
    Field f;
    if (PeekWord("list")) f.kind = Kind::List;
    else if (PeekWord("array")) f.kind = Kind::Array;
    else if (PeekWord("map")) f.kind = Kind::Map;
    if (f.kind != Kind::Scalar) src_.Next();
    const Tok name = ExpectName();
    // Fields are named without their '*', so "*next" is reached as "next".
    f.name = name.low[0] == '*' ? name.low.substr(1) : name.low;
    for (const Field& other : s.fields)
      if (other.name == f.name) Fail(name, "Structure field already declared: " + name.text + ".");
    f.type = TypeSuffix(name.low, Type{});
    // A structure may hold a pointer to its own kind but not itself by value.
    if (f.kind == Kind::Scalar && f.type.bt == Bt::Struct && !f.type.ptr && f.type.sid == defining_)
      Fail(name, "A structure can't contain itself: " + name.text + ".");
    if (f.kind != Kind::Scalar) {
      if (PeekOp("(")) {
        src_.Next();
        while (!PeekOp(")")) {
          const ConstValue c = Evaluate(ParseExpr());
          // A size n in the declaration gives n + 1 entries, e.g. "Array a.l(9)" keeps 10; an
          // array without sizes gets one dimension of size 0.
          f.dimSizes.push_back(c.i + 1);
          ++f.dims;
          if (PeekOp(",")) src_.Next();
          else if (!PeekOp(")")) FailHere("')' is expected.");
        }
        src_.Next();
      }
      if (f.kind == Kind::Array && f.dims == 0) {
        f.dims = 1;
        f.dimSizes.push_back(0);
      }
      // Containers make the structure dynamic, whatever their element type.
      f.offset = s.size = FieldOffset(s.size, 8);
      s.size += 8;
      s.dynamic = true;
    } else {
      if (PeekOp("[")) {
        src_.Next();
        const ConstValue c = Evaluate(ParseExpr());
        // A static array count is a constant integer from 0 to 2^20.
        if (c.et != Et::Int || c.i < 0 || c.i > (int64_t(1) << 20)) FailHere("Bad array size.");
        f.count = c.i;
        Expect("]");
      }
      // Alignment is 8 for structures stored in place and 2 for fixed strings; every other field
      // aligns on its own size.
      const bool wide = (f.type.bt == Bt::Struct && !f.type.ptr) || f.type.fixed;
      f.offset = s.size = FieldOffset(s.size, wide ? (f.type.fixed ? 2 : 8) : SizeOfType(f.type));
      s.size += SizeOfType(f.type) * size_t(f.count < 0 ? 1 : f.count);
      if (s.size > kMaxSize) FailHere("The structure is too large for the test runtime.");
      // A plain string or a dynamic structure stored in place makes the whole structure dynamic.
      if (!f.type.ptr && ((f.type.bt == Bt::S && !f.type.fixed) ||
                          (f.type.bt == Bt::Struct && prog_.structs[size_t(f.type.sid)].dynamic)))
        s.dynamic = true;
    }
    s.fields.push_back(std::move(f));
  }

  // Global, Protected, Define, Static: names with types and values.
  void ParseDeclaration(Block& out) {
    // Global and Threaded declare globals, Static gives global storage named only in the
    // procedure, Protected and Define declare in the current scope. A ".type" right after the word
    // is the default type for the names that follow.
    const Tok word = src_.Next();
    Where where = Where::Here;
    // Without threads, a Threaded variable is a global one.
    if (word.low == "global"sv || word.low == "threaded"sv) where = Where::Global;
    if (word.low == "threaded"sv && proc_) Fail(word, "'Threaded' can't be used in a procedure.");
    if (word.low == "static"sv) {
      if (!proc_) Fail(word, "'Static' outside of a procedure.");
      where = Where::Static;
    }
    if (word.low == "protected"sv && !proc_) Fail(word, "'Protected' outside of a procedure.");
    Type fallback;
    if (PeekOp(".")) {
      src_.Next();
      fallback = TypeNamed(src_.Next(), false);
    }
    if (AtEnd()) FailHere("A name is expected.");
    for (;;) {
      const Tok& t = src_.Peek();
      // NewList, NewMap and Dim may follow the word, declaring containers in the same scope.
      if (t.k == Tk::Word && (t.low == "newlist"sv || t.low == "newmap"sv || t.low == "dim"sv)) {
        const std::string w(src_.Next().low);
        ParseContainerDeclaration(w, where, fallback, out, true);
      } else {
        const Tok name = ExpectName();
        const Type type = TypeSuffix(name.low, fallback);
        VarInfo* v = nullptr;
        const VarInfo* old = Lookup(name.low);
        const std::string key = modules_.Key(name.low);
        // Redeclaring in the same scope is allowed only for Define and Global, and only with the
        // same type; Protected or Static twice fails.
        const bool sameScope = old && ((where == Where::Global && globals_.count(key)) ||
                                       (where != Where::Global && (proc_ ? locals_.count(name.low) : mainVars_.count(key))));
        if (sameScope && word.low != "define"sv && where != Where::Global)
          Fail(name, "Variable already declared: " + name.text + ".");
        if (sameScope) {
          v = const_cast<VarInfo*>(old);
          if (v->type.bt != type.bt || v->type.sid != type.sid)
            Fail(name, "Variable already declared with another type: " + name.text + ".");
        } else {
          v = Declare(name.low, type, Kind::Scalar, where);
        }
        Place* p = Make<VarPlace>(v);
        if (PeekOp("=")) {
          src_.Next();
          // A structure stored in place takes a copy of another; Static structures can't take a
          // value.
          if (type.bt == Bt::Struct && !type.ptr) {
            if (where == Where::Static) FailHere("A static structure can't take a value.");
            out.push_back(StructureCopy(p));
            if (!PeekOp(",")) break;
            src_.Next();
            continue;
          }
          Expr* value = ParseExpr();
          if (p->et == Et::Str) Stringy(value);
          else Numeric(value);
          // A static variable takes its value once, before the program runs.
          if (where == Where::Static) {
            // A static variable takes its value once, before the program runs.
            const ConstValue c = Evaluate(value);
            auto* s = At(Make<Assign>(p, ConstExpr(c)));
            // Each Static value goes to the very front of main, so later ones come before earlier
            // ones.
            prog_.main.insert(prog_.main.begin(), s);
          } else {
            out.push_back(At(Make<Assign>(p, value)));
          }
        }
      }
      if (!PeekOp(",")) break;
      src_.Next();
    }
    EndOfStatement();
  }

  // "a = b" for a structure: b must be a structure of the same kind.
  Stmt* StructureCopy(Place* to) {
    // The source must be a place holding a structure of the same kind, stored in place, e.g.
    // "a.Point = b" with b a Point.
    Expr* from = ParseExpr();
    if (!from->IsPlace() || from->sid != to->sid || static_cast<Place*>(from)->kind != Kind::Scalar ||
        static_cast<Place*>(from)->type.bt != Bt::Struct || static_cast<Place*>(from)->type.ptr)
      FailHere("A structure can only take a structure of the same kind.");
    auto* s = At(Make<CopyStmt>());
    s->to = to;
    s->from = static_cast<Place*>(from);
    return s;
  }

  // Swap takes two scalar places of the same basic type and pointer-ness; structures stored in
  // place are refused.
  void ParseSwap(Block& out) {
    src_.Next();
    auto place = [&]() {
      Expr* e = ParseExpr();
      if (!e->IsPlace() || static_cast<Place*>(e)->kind != Kind::Scalar)
        FailHere("Swap needs two variables, fields or elements.");
      return static_cast<Place*>(e);
    };
    auto* s = At(Make<SwapStmt>());
    s->a = place();
    Expect(",");
    s->b = place();
    const Type &x = s->a->type, &y = s->b->type;
    if ((x.bt == Bt::Struct && !x.ptr) || (y.bt == Bt::Struct && !y.ptr))
      FailHere("Swap needs values of a basic type, not structures.");
    if (x.bt != y.bt || x.ptr != y.ptr) FailHere("Swap needs two values of the same type.");
    out.push_back(s);
    EndOfStatement();
  }

  // Runtime before a procedure or an enumeration, or a list of variables and
  // constants: what it lists stays as it is here.
  void ParseRuntime(Block& out) {
    src_.Next();
    const Tok& t = src_.Peek();
    // Runtime before a procedure or an enumeration reads it as usual.
    if (IsWord(t, "procedure") || IsWord(t, "procedurec") || IsWord(t, "procedure$")) return ParseProcedure();
    if (IsWord(t, "enumeration") || IsWord(t, "enumerationbinary")) {
      const std::string w(t.low);
      return ParseEnumeration(w);
    }
    // Otherwise a list of constants and variables, each of which must already exist; no statement
    // is made.
    for (;;) {
      const Tok name = src_.Next();
      if (name.k != Tk::Word) FailHere("A variable, constant or procedure is expected after 'Runtime'.");
      if (name.low[0] == '#') {
        if (consts_.find(Find(Item::Constant, name.low, name.text)) == consts_.end())
          Fail(name, "Constant not found: " + name.text + ".");
      } else if (!Lookup(name.low)) {
        Fail(name, "Variable not declared: " + name.text + ".");
      }
      if (!PeekOp(",")) break;
      src_.Next();
    }
    (void)out;
    EndOfStatement();
  }

  // Makes a main-code or global variable visible in this procedure under its plain name. For
  // "name()" the parentheses are skipped.
  void ParseShared() {
    const Tok word = src_.Next();
    if (!proc_) Fail(word, "'Shared' outside of a procedure.");
    for (;;) {
      const Tok name = ExpectName();
      TypeSuffix(name.low, Type{});
      if (PeekOp("(")) {
        src_.Next();
        Expect(")");
      }
      VarInfo* v = nullptr;
      if (auto f = mainVars_.find(modules_.Key(name.low)); f != mainVars_.end()) v = f->second;
      else if (auto g = globals_.find(modules_.Key(name.low)); g != globals_.end()) v = g->second;
      // When the main code hasn't declared it yet, proc_ is cleared for the call so Declare makes
      // a main-code variable in global storage, then restored.
      if (!v) {
        // Shared before the main code uses it: the main code's variable.
        ProcDef* p = proc_;
        proc_ = nullptr;
        v = Declare(name.low, TypeSuffix(name.low, Type{}), Kind::Scalar, Where::Here);
        proc_ = p;
      }
      locals_[std::string(name.low)] = v;
      if (!PeekOp(",")) break;
      src_.Next();
    }
    EndOfStatement();
  }

  // NewList name.T(), NewMap name.T(), Dim name.T(sizes), ReDim name(sizes).
  void ParseContainerDeclaration(std::string_view w, Where where, const Type& fallback, Block& out,
                                 bool inDeclaration) {
    // Either declares a new container, or re-makes an existing one or a container field. Protected
    // and Static make the procedure's own container even when a global one has the name.
    const Kind kind = w == "newlist"sv ? Kind::List : w == "newmap"sv ? Kind::Map : Kind::Array;
    const Tok& first = src_.Peek();
    Place* slot = nullptr;
    // Protected and Static make a procedure's own container, also where a
    // global one has the name; a static one is made once, before the program.
    const bool own = inDeclaration && proc_ && where != Where::Global && !locals_.count(first.low);
    // Static containers are made once, before the program (staticInits_); all others where the
    // statement stands.
    Block& made = where == Where::Static ? staticInits_ : out;
    // A new name is declared with its suffix or the declaration's default type; for an array its
    // number of sizes is kept for Element's check, e.g. "Dim a(10)" gives 1.
    if (first.k == Tk::Word && first.low[0] != '#' && (own || !Lookup(first.low)) && !IsKeyword(first.low)) {
      const Tok name = src_.Next();
      // ReDim works only on an existing array.
      if (w == "redim"sv) Fail(name, "ReDim of an array not declared: " + name.text + "().");
      const Type type = TypeSuffix(name.low, fallback);
      VarInfo* v = Declare(name.low, type, kind, where);
      slot = Make<VarPlace>(v);
      if (kind == Kind::Array) {
        DimStmt* d = ParseDims(slot, false);
        v->dims = int(d->dims.size());
        made.push_back(d);
        return;
      }
      Expect("(");
      Expect(")");
      auto* s = At(Make<NewContainerStmt>());
      s->slot = slot;
      made.push_back(s);
      return;
    } else {
      // slotOnly_ makes Postfix give a container field itself; it is cleared on every way out.
      slotOnly_ = true;
      Expr* e = nullptr;
      try {
        const Tok t = src_.Next();
        if (IsOp(t, "\\")) {
          if (with_.empty()) FailHere("'\\' is used outside of a With block.");
          e = Postfix(with_.back(), true);
        } else {
          if (t.k != Tk::Word) FailHere("A name is expected.");
          Type given = TypeSuffix(t.low, fallback);
          (void)given;
          VarInfo* v = Lookup(t.low);
          // An existing container of the right kind is taken as it is, while a scalar leads into a
          // "\field" chain to a container field.
          if (v && v->kind == kind && !PeekOp("\\")) {
            e = Make<VarPlace>(v);
          } else if (v && v->kind == Kind::Scalar) {
            e = Postfix(Make<VarPlace>(v), false);
          } else {
            Fail(t, "'" + t.text + "' is declared as something else.");
          }
        }
      } catch (...) {
        slotOnly_ = false;
        throw;
      }
      slotOnly_ = false;
      if (!e->IsPlace() || static_cast<Place*>(e)->kind != kind)
        FailHere(KindName(kind) + " is expected.");
      slot = static_cast<Place*>(e);
      // An existing array gets a DimStmt, marked as ReDim when the word was ReDim.
      if (kind == Kind::Array) {
        out.push_back(ParseDims(slot, w == "redim"sv));
        return;
      }
    }
    Expect("(");
    Expect(")");
    auto* s = At(Make<NewContainerStmt>());
    s->slot = slot;
    out.push_back(s);
  }

  // The sizes are numeric expressions evaluated when the statement runs; at least one is needed.
  DimStmt* ParseDims(Place* slot, bool redim) {
    auto* d = At(Make<DimStmt>());
    d->slot = slot;
    d->redim = redim;
    Expect("(");
    while (!PeekOp(")")) {
      Expr* e = ParseExpr();
      Numeric(e);
      d->dims.push_back(e);
      if (PeekOp(",")) src_.Next();
      else if (!PeekOp(")")) FailHere("')' is expected.");
    }
    src_.Next();
    if (d->dims.empty()) FailHere("An array size is expected.");
    return d;
  }

  // The Program being filled; every node the parser makes belongs to it.
  Program& prog_;
  TokenSource src_;
  // A separate empty program and a machine over it, used only by Evaluate to fold constants;
  // declared in this order so scratch_ is built after scratchProgram_.
  Program scratchProgram_;
  Machine scratch_{scratchProgram_, 0};
  // Constants by their resolved key; builtins under their plain lowercase name.
  NameMap<ConstValue> consts_;
  // Each maps a resolved key to an index in prog_.structs, prog_.protos or prog_.procs.
  NameMap<int> structs_, protos_, procs_;
  // The count of basic structures, which take the lowest indexes.
  int basicStructs_ = 0;
  LabelTable labels_;
  std::vector<int> blocks_;  // the numbers of the blocks being read
  int lastBlock_ = 0;
  NameMap<std::pair<int64_t, int64_t>> enumerations_;  // named: next value, step
  // The value #PB_Compiler_EnumerationValue gives: where the last enumeration stopped.
  int64_t enumerationValue_ = 0;
  ModuleScopes modules_;
  // globals_ and mainVars_ by resolved key, locals_ by plain lowercase name, cleared at each
  // procedure's start and end.
  Scope globals_, mainVars_, locals_;
  // The procedure whose body is being read; null in the main code.
  ProcDef* proc_ = nullptr;
  // Bytes of global storage given out so far; copied to prog_.globalSize when parsing ends.
  size_t globalSize_ = 0;
  // EnableExplicit: new names must be declared before use.
  bool explicit_ = false;
  bool debuggerOff_ = false;
  // Lets Postfix and Element give a container itself where "name()" or a bare container field is
  // met.
  bool containerWanted_ = false;
  bool slotOnly_ = false;  // a declaration: the field's list, array or map itself
  int loops_ = 0;
  int defining_ = -1;  // the structure being declared
  // Current nesting, counted by Nesting.
  int depth_ = 0;
  // The position of the statement being read, for FailHere and At.
  int file_ = 0, line_ = 0;
  // The expressions of the open With blocks, innermost last.
  std::vector<Expr*> with_;
  // The variable the current statement's first use created, if any.
  VarInfo* lastDeclared_ = nullptr;
  Block staticInits_;  // the containers of Static declarations
  int64_t align_ = 1;  // of the structure being declared
  size_t widest_ = 1;  // its widest field, for C alignment
};

}  // namespace

// One Parser per call, filling program; on failure a PbError leaves with program.files already
// set.
void ParseProgram(const std::string& path, Program& program) {
  Parser parser(program);
  parser.Run(path);
}

}  // namespace qblx::pbrun
