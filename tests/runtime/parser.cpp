#include <string_view>

#include "runtime/parser.h"

#include <cctype>
#include <cmath>
#include <tuple>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#include "language/keyword_tables.h"
#include "runtime/builtins.h"
#include "runtime/lexer.h"
#include "runtime/nodes.h"

namespace qblx::pbrun {

using namespace std::string_view_literals;

namespace {

// Kinds of Defined(name, kind).
enum DefinedKind : int64_t {
  kDefConstant = 0x5000, kDefVariable, kDefArray, kDefList, kDefMap, kDefStructure,
  kDefInterface, kDefProcedure, kDefFunction, kDefOSFunction, kDefLabel, kDefPrototype,
  kDefModule, kDefEnumeration,
};

struct ConstValue {
  Et et = Et::Int;
  int64_t i = 0;
  double d = 0;
  std::string s;
};

// Block words that close or continue a block, with the word that opens it.
struct Closer {
  const char* word;
  const char* opener;
};
const Closer kClosers[] = {
    {"endif", "If"},         {"else", "If"},          {"elseif", "If"},
    {"endselect", "Select"}, {"case", "Select"},      {"default", "Select"},
    {"next", "For"},         {"wend", "While"},       {"until", "Repeat"},
    {"forever", "Repeat"},   {"endprocedure", "Procedure"}, {"endstructure", "Structure"},
    {"endwith", "With"},     {"endmacro", "Macro"},   {"endenumeration", "Enumeration"},
    {"compilerendif", "CompilerIf"},
};

// The block a closing word belongs to; null for other words.
const char* CloserOpener(std::string_view low) {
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

class Parser final : public DirectiveHooks {
 public:
  explicit Parser(Program& program) : prog_(program), src_(*this) {
    Builtins();
    BasicStructures();
  }

  void Run(const std::string& path) {
    PbError error;
    if (!src_.Open(path, error)) {
      prog_.files = src_.FileNames();
      throw error;
    }
    try {
      Block& main = prog_.main;
      ParseBlock(main, {}, nullptr);
      const Tok& t = src_.Peek();
      if (t.k != Tk::Eof) Fail(t, "Syntax error.");
      for (auto& p : prog_.procs) {
        if (!p->defined && p->firstUseFile >= 0)
          throw PbError{p->firstUseFile, p->firstUseLine,
                        "The procedure " + p->name + "() is declared but not defined."};
      }
      prog_.globalSize = globalSize_;
    } catch (...) {
      prog_.files = src_.FileNames();
      throw;
    }
    prog_.files = src_.FileNames();
  }

  bool IsDefined(std::string_view low, int64_t kind) override {
    const std::string bare(low.substr(!low.empty() && low[0] == '#' ? 1 : 0));
    switch (kind) {
      case kDefConstant: return consts_.count("#" + bare) != 0;
      case kDefVariable: {
        const VarInfo* v = Lookup(low);
        return v && v->kind == Kind::Scalar;
      }
      case kDefArray:
      case kDefList:
      case kDefMap: {
        const VarInfo* v = Lookup(low);
        const Kind k = kind == kDefArray ? Kind::Array : kind == kDefList ? Kind::List : Kind::Map;
        return v && v->kind == k;
      }
      case kDefStructure: return structs_.count(low) != 0;
      case kDefPrototype: return protos_.count(low) != 0;
      case kDefProcedure: return procs_.count(low) != 0;
      case kDefFunction: return FindBuiltin(low) != nullptr;
      default: return false;
    }
  }

  bool ConstantValue(std::string_view low, int64_t& value) override {
    const auto found = consts_.find(low);
    if (found == consts_.end() || found->second.et != Et::Int) return false;
    value = found->second.i;
    return true;
  }

 private:
  // ---- errors and tokens

  [[noreturn]] void Fail(const Tok& at, const std::string& text) {
    throw PbError{at.file, at.line, text};
  }
  [[noreturn]] void FailHere(const std::string& text) { throw PbError{file_, line_, text}; }

  static bool IsOp(const Tok& t, std::string_view op) { return t.k == Tk::Op && t.text == op; }
  static bool IsWord(const Tok& t, std::string_view w) { return t.k == Tk::Word && t.low == w; }
  bool PeekOp(std::string_view op) { return IsOp(src_.Peek(), op); }
  bool PeekWord(std::string_view w) { return IsWord(src_.Peek(), w); }
  void Expect(std::string_view op) {
    const Tok t = src_.Next();
    if (!IsOp(t, op)) FailHere("'" + std::string(op) + "' is expected.");
  }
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
    return t;
  }
  bool AtEnd() {
    const Tok& t = src_.Peek();
    return t.k == Tk::Eol || t.k == Tk::Eof;
  }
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
    return prog_.Make<T>(std::forward<A>(args)...);
  }
  template <class T>
  T* At(T* stmt) {
    stmt->file = file_;
    stmt->line = line_;
    return stmt;
  }

  // ---- constants

  void Builtins() {
    auto add = [&](const char* name, int64_t v) {
      ConstValue c;
      c.i = v;
      consts_[name] = c;
    };
    auto addS = [&](const char* name, const char* v) {
      ConstValue c;
      c.et = Et::Str;
      c.s = v;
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
    static const char* const kSortTypes[] = {"#pb_byte", "#pb_ascii", "#pb_word", "#pb_unicode",
                                             "#pb_character", "#pb_long", "#pb_integer", "#pb_quad",
                                             "#pb_float", "#pb_double", "#pb_string"};
    for (int k = 0; k < 11; ++k) add(kSortTypes[k], k + 1);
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
  }

  Expr* ConstExpr(const ConstValue& c) {
    if (c.et == Et::Str) return Make<StrLit>(c.s);
    if (c.et == Et::Float) return Make<FloatLit>(c.d);
    return Make<IntLit>(c.i);
  }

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
    if (const auto s = structs_.find(n); s != structs_.end()) {
      t.bt = Bt::Struct;
      t.sid = s->second;
      t.ptr = pointer;
      return t;
    }
    if (const auto p = protos_.find(n); p != protos_.end()) {
      t.bt = Bt::I;
      t.proto = p->second;
      t.ptr = pointer;
      return t;
    }
    Fail(name, "Structure not found: " + name.text + ".");
  }

  // The optional ".type" after a name; `fallback` when there is none.
  Type TypeSuffix(std::string_view low, const Type& fallback, bool* given = nullptr) {
    const bool pointer = !low.empty() && low[0] == '*';
    if (given) *given = false;
    if (PeekOp(".")) {
      src_.Next();
      const Tok name = src_.Next();
      if (name.k != Tk::Word) FailHere("A type is expected after '.'.");
      if (given) *given = true;
      Type t = TypeNamed(name, pointer);
      if (PeekOp("{")) FailHere("Fixed strings are not supported by the test runtime.");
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

  size_t SizeOfType(const Type& t) const {
    if (t.bt == Bt::Struct && !t.ptr) return prog_.structs[size_t(t.sid)].size;
    return BasicSize(t.bt);
  }

  // ---- variables

  using Scope = NameMap<VarInfo*>;

  VarInfo* Lookup(std::string_view low) {
    if (proc_) {
      if (auto f = locals_.find(low); f != locals_.end()) return f->second;
    } else {
      if (auto f = mainVars_.find(low); f != mainVars_.end()) return f->second;
    }
    if (auto f = globals_.find(low); f != globals_.end()) return f->second;
    return nullptr;
  }

  enum class Where { Here, Global, Static };

  VarInfo* Declare(std::string_view low, const Type& type, Kind kind, Where where) {
    auto v = std::make_unique<VarInfo>();
    v->name = low;
    v->type = type;
    v->kind = kind;
    const size_t size = kind == Kind::Scalar ? SizeOfType(type) : 8;
    const bool frame = proc_ && where == Where::Here;
    if (frame) {
      v->storage = Storage::Frame;
      v->offset = proc_->frameSize;
      proc_->frameSize += size;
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
    if (where == Where::Global) globals_[std::string(low)] = raw;
    else if (proc_) locals_[std::string(low)] = raw;
    else mainVars_[std::string(low)] = raw;
    if (!frame && kind == Kind::Scalar && type.bt == Bt::Struct && !type.ptr &&
        prog_.structs[size_t(type.sid)].dynamic)
      prog_.globalsToInit.push_back(raw);
    return raw;
  }

  // A variable met in code: known, or made on first use.
  VarInfo* UseVariable(const Tok& name, const Type& type, bool typed) {
    VarInfo* v = Lookup(name.low);
    if (v) {
      if (typed && v->kind == Kind::Scalar && (v->type.bt != type.bt || v->type.sid != type.sid ||
                                               v->type.proto != type.proto))
        Fail(name, "Variable already declared with another type: " + name.text + ".");
      return v;
    }
    if (explicit_) Fail(name, "Variable not declared: " + name.text + ".");
    return Declare(name.low, type, Kind::Scalar, Where::Here);
  }

  // ---- expressions

  // Counts the parser's own nesting while it lives: garbage such as a
  // thousand "(" or "If" is refused before the stack runs out.
  class Nesting {
   public:
    explicit Nesting(Parser& p) : p_(p) {
      if (++p_.depth_ > 300) p_.FailHere("The code is nested too deeply.");
    }
    ~Nesting() { --p_.depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    Parser& p_;
  };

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
    Expr* e = (this->*next)();
    while (PeekOp(op1) || PeekOp(op2)) {
      const std::string op(src_.Next().text);
      e = Arithmetic(op, e, (this->*next)());
    }
    return e;
  }
  Expr* ParseSum() { return ParseLevel("+", "-", &Parser::ParseProduct); }
  Expr* ParseProduct() { return ParseLevel("*", "/", &Parser::ParseBits); }
  Expr* ParseBits() { return ParseLevel("|", "&", &Parser::ParseShift); }

  Expr* ParseShift() {
    Expr* e = ParseUnary();
    for (;;) {
      const Tok& t = src_.Peek();
      if (!(IsOp(t, "<<") || IsOp(t, ">>") || IsOp(t, "%") || IsOp(t, "!"))) return e;
      const std::string op(src_.Next().text);
      e = Arithmetic(op == "<<"sv ? "<" : op == ">>"sv ? ">" : op, e, ParseUnary());
    }
  }

  Expr* ParseUnary() {
    Nesting nesting(*this);
    if (PeekOp("-")) {
      src_.Next();
      Expr* e = ParseUnary();
      Numeric(e);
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
    if (s[0] == '\'') {
      if (s.size() < 3) Fail(t, "Bad character constant.");
      return Make<IntLit>(static_cast<unsigned char>(s[1]));
    }
    if (s[0] == '$' || s[0] == '%') {
      std::string digits;
      for (char c : s.substr(1))
        if (c != ' ' && c != '\t') digits += c;
      if (digits.empty()) Fail(t, "Bad number: " + s);
      return Make<IntLit>(int64_t(std::strtoull(digits.c_str(), nullptr, s[0] == '$' ? 16 : 2)));
    }
    if (s.find_first_of(".eE") != std::string::npos) return Make<FloatLit>(std::strtod(s.c_str(), nullptr));
    errno = 0;
    const unsigned long long v = std::strtoull(s.c_str(), nullptr, 10);
    return Make<IntLit>(int64_t(v));
  }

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
        case 'q': out += '"'; break;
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
    if (IsOp(t, "\\")) {
      if (with_.empty()) FailHere("'\\' is used outside of a With block.");
      return Postfix(with_.back(), true);
    }
    if (t.k != Tk::Word) Fail(t, "Syntax error: '" + t.text + "'.");
    if (t.low[0] == '#') {
      const auto c = consts_.find(t.low);
      if (c == consts_.end()) Fail(t, "Constant not found: " + t.text + ".");
      return ConstExpr(c->second);
    }
    if (IsKeyword(t.low)) Fail(t, "Syntax error: '" + t.text + "' is a keyword.");
    if (PeekOp("(")) {
      if (auto p = procs_.find(t.low); p != procs_.end()) return ParseCall(t, *prog_.procs[size_t(p->second)]);
      const VarInfo* v = Lookup(t.low);
      if (!v || v->kind == Kind::Scalar) {
        if (const BuiltinSignature* b = FindBuiltin(t.low)) {
          if (!v || v->type.proto < 0) return ParseBuiltin(t, *b);
        }
      }
    }
    return ParseVariablePath(t, false);
  }

  static bool IsKeyword(std::string_view low) {
    static const std::unordered_set<std::string_view> kWords = {
        "if", "else", "elseif", "endif", "while", "wend", "repeat", "until", "forever", "for",
        "next", "foreach", "select", "case", "default", "endselect", "procedure",
        "endprocedure", "procedurereturn", "structure", "endstructure", "global", "protected",
        "define", "shared", "static", "newlist", "newmap", "dim", "redim", "with", "endwith",
        "break", "continue", "declare", "prototype", "debug", "to", "step", "and", "or",
        "xor", "not", "end", "endmacro", "enumeration", "endenumeration"};
    return kWords.count(low) != 0;
  }

  Expr* ParseAddress() {
    const Tok t = src_.Next();
    if (t.k == Tk::Word && t.low[0] != '#' && PeekOp("(")) {
      if (auto p = procs_.find(t.low); p != procs_.end()) {
        Expect("(");
        Expect(")");
        NoteUse(*prog_.procs[size_t(p->second)]);
        return Make<ProcAddr>(int64_t(Machine::kProcBase + uint64_t(p->second)));
      }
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
    bool typed = false;
    const Type type = TypeSuffix(name.low, Type{}, &typed);
    if (PeekOp("(")) {
      VarInfo* v = Lookup(name.low);
      if (!v) Fail(name, name.text + "() is not a function, array, list, map or macro.");
      if (v->kind == Kind::Scalar) {
        if (v->type.proto >= 0) {
          Place* target = Make<VarPlace>(v);
          return Postfix(ParseProtoCall(target, v->type.proto), false);
        }
        Fail(name, name.text + "() is not a function, array, list, map or macro.");
      }
      return Postfix(Element(Make<VarPlace>(v), v->dims, container), false);
    }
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
    while (started || PeekOp("\\")) {
      if (!started) src_.Next();
      started = false;
      if (e->sid < 0) FailHere("'\\' needs a structure or a structured pointer.");
      const Tok f = src_.Next();
      if (f.k != Tk::Word) FailHere("A structure field is expected after '\\'.");
      std::string low(f.low);
      if (low[0] == '*') low.erase(0, 1);
      // A copy: the index below is read while the table of structures is open.
      Field field;
      bool found = false;
      for (const Field& candidate : prog_.structs[size_t(e->sid)].fields)
        if (candidate.name == low) {
          field = candidate;
          found = true;
        }
      if (!found) Fail(f, "Structure field not found: " + f.text + ".");
      if (PeekOp(".")) {
        // A field may be written with its type.
        src_.Next();
        src_.Next();
      }
      const bool basePtr =
          !(e->IsPlace() && static_cast<Place*>(e)->type.bt == Bt::Struct && !static_cast<Place*>(e)->type.ptr);
      auto* place = Make<FieldPlace>(e, basePtr, field);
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
      if (field.type.proto >= 0 && PeekOp("(")) {
        e = ParseProtoCall(place, field.type.proto);
      }
    }
    return e;
  }

  // ---- calls

  void NoteUse(ProcDef& p) {
    if (p.firstUseFile < 0) {
      p.firstUseFile = file_;
      p.firstUseLine = line_;
    }
  }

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
    if (args.size() > sig.params.size() || args.size() < sig.Required())
      FailHere("Incorrect number of parameters.");
    return args;
  }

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

  Expr* ParseCall(const Tok& name, ProcDef& p) {
    NoteUse(p);
    std::vector<Expr*> args = ParseArgs(p.sig);
    (void)name;
    return Postfix(Make<CallProc>(&p, std::move(args)), false);
  }

  // A copy of the signature: the arguments are read while the table of
  // prototypes may still grow.
  Expr* ParseProtoCall(Expr* target, int protoId) {
    const Signature sig = prog_.protos[size_t(protoId)].sig;
    std::vector<Expr*> args = ParseArgs(sig);
    return Make<CallPtr>(target, protoId, sig.ret, std::move(args));
  }

  Type ParseTypeArg() {
    const Tok t = src_.Next();
    if (t.k != Tk::Word) FailHere("A structure or type is expected.");
    return TypeNamed(t, false);
  }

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
      if (lc == 't') {
        type = ParseTypeArg();
      } else if (lc == 'o') {
        type = ParseTypeArg();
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
      if (PeekOp(",")) {
        src_.Next();
        if (PeekOp(")")) FailHere("An expression is expected.");
      } else if (!PeekOp(")")) {
        FailHere("')' is expected.");
      }
    }
    src_.Next();
    size_t required = 0;
    for (char c : kinds)
      if (std::islower(static_cast<unsigned char>(c))) ++required;
    if (k < required) Fail(name, "Incorrect number of parameters.");
    auto* call = Make<BuiltinCall>(signature.id, std::move(args));
    call->et = signature.ret;
    call->type = type;
    switch (signature.id) {
      case kSizeOf:
        call->n = int64_t(SizeOfType(type));
        break;
      case kInitializeStructure:
      case kClearStructure:
        if (type.bt != Bt::Struct) FailHere("A structure is expected.");
        break;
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

  void Close(const Tok& opener, const char* end, const char* endName) {
    const Tok& t = src_.Peek();
    if (!IsWord(t, end)) Fail(opener, "'" + opener.text + "' without '" + endName + "'.");
    Mark(t);
    src_.Next();
  }

  // A block's own line after its body (ElseIf, Case, Until...): what is
  // refused on it is refused there.
  void Mark(const Tok& t) {
    file_ = t.file;
    line_ = t.line;
  }

  Expr* Condition() {
    Expr* e = ParseExpr();
    Numeric(e);
    return e;
  }

  void ParseStatement(Block& out) {
    const Tok t = src_.Peek();
    file_ = t.file;
    line_ = t.line;
    lastDeclared_ = nullptr;
    if (t.k == Tk::Word) {
      const std::string_view w = t.low;
      if (w[0] == '#') {
        ParseConstant();
        return;
      }
      if (Keyword(w, out)) return;
      Unsupported(t);
    }
    ParseSimple(out);
    EndOfStatement();
  }

  bool Keyword(std::string_view w, Block& out) {
    if (w == "if"sv) return ParseIf(out), true;
    if (w == "select"sv) return ParseSelect(out), true;
    if (w == "for"sv) return ParseFor(out), true;
    if (w == "foreach"sv) return ParseForEach(out), true;
    if (w == "while"sv) return ParseWhile(out), true;
    if (w == "repeat"sv) return ParseRepeat(out), true;
    if (w == "break"sv || w == "continue"sv) return ParseBreak(out), true;
    if (w == "procedure"sv || w == "procedurec"sv || w == "proceduredll"sv || w == "procedurecdll"sv)
      return ParseProcedure(), true;
    if (w == "procedurereturn"sv) return ParseReturn(out), true;
    if (w == "declare"sv || w == "declarec"sv || w == "declaredll"sv || w == "declarecdll"sv)
      return ParseSignatureStatement(false), true;
    if (w == "prototype"sv || w == "prototypec"sv) return ParseSignatureStatement(true), true;
    if (w == "structure"sv) return ParseStructure(), true;
    if (w == "global"sv || w == "protected"sv || w == "define"sv || w == "static"sv)
      return ParseDeclaration(out), true;
    if (w == "shared"sv) return ParseShared(), true;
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
    if (w == "enabledebugger"sv || w == "disabledebugger"sv) {
      src_.Next();
      debuggerOff_ = w == "disabledebugger"sv;
      EndOfStatement();
      return true;
    }
    if (w == "debug"sv) return ParseDebug(out), true;
    if (w == "with"sv) return ParseWith(out), true;
    if (w == "end"sv) {
      src_.Next();
      out.push_back(At(Make<EndStmt>()));
      if (!AtEnd()) ParseExpr();
      EndOfStatement();
      return true;
    }
    if (w == "enumeration"sv || w == "enumerationbinary"sv) return ParseEnumeration(w), true;
    if (w == "declaremodule"sv || w == "module"sv || w == "interface"sv ||
        w == "goto"sv || w == "gosub"sv || w == "datasection"sv || w == "import"sv || w == "threaded"sv)
      FailHere("Not supported by the test runtime: " + src_.Peek().text + ".");
    return false;
  }

  // A statement that starts with a word of the language the runtime does
  // not carry out is refused as such, not as a fault of the program.
  void Unsupported(const Tok& t) {
    static const std::unordered_set<std::string_view> kNotStatements = {
        "and", "or", "xor", "not", "to", "step", "as", "align", "extends", "list", "array", "map"};
    static const std::unordered_set<std::string_view> kStringForms = {
        "procedure$", "procedurec$", "proceduredll$", "procedurecdll$", "declare$", "declarec$",
        "declaredll$", "declarecdll$", "prototype$", "prototypec$"};
    if (kStringForms.count(t.low) ||
        (!kNotStatements.count(t.low) && IsPureBasicKeyword(StrView(U(t.text)))))
      Fail(t, "Not supported by the test runtime: " + t.text + ".");
  }

  void ParseConstant() {
    const Tok name = src_.Next();
    Expect("=");
    const ConstValue c = Evaluate(ParseExpr());
    const auto old = consts_.find(name.low);
    if (old != consts_.end()) {
      const ConstValue& o = old->second;
      if (o.et != c.et || o.i != c.i || o.s != c.s || o.d != c.d)
        Fail(name, "Constant already declared: " + name.text + ".");
    }
    consts_[std::string(name.low)] = c;
    EndOfStatement();
  }

  void ParseEnumeration(std::string_view w) {
    const Tok opener = src_.Next();
    int64_t value = w == "enumerationbinary"sv ? 1 : 0, step = 1;
    if (!AtEnd()) {
      const ConstValue c = Evaluate(ParseExpr());
      value = c.i;
      if (PeekWord("step")) {
        src_.Next();
        step = Evaluate(ParseExpr()).i;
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
      if (IsWord(t, "endenumeration")) {
        src_.Next();
        EndOfStatement();
        return;
      }
      const Tok name = src_.Next();
      if (name.k != Tk::Word || name.low[0] != '#') Fail(name, "A constant is expected.");
      if (PeekOp("=")) {
        src_.Next();
        value = Evaluate(ParseExpr()).i;
      }
      ConstValue c;
      c.i = value;
      consts_[std::string(name.low)] = c;
      value = w == "enumerationbinary"sv ? value * 2 : value + step;
      EndOfStatement();
    }
  }

  // An assignment, a call, or a declaration by first use.
  void ParseSimple(Block& out) {
    const Tok t = src_.Peek();
    Expr* e = ParseUnaryStart();
    if (PeekOp("=")) {
      src_.Next();
      if (!e->IsPlace()) FailHere("Only a variable, field or element can be assigned.");
      auto* p = static_cast<Place*>(e);
      if (p->kind != Kind::Scalar || (p->type.bt == Bt::Struct && !p->type.ptr))
        FailHere("A whole structure, list, array or map can't be assigned.");
      Expr* v = ParseExpr();
      if (p->et == Et::Str) Stringy(v);
      else Numeric(v);
      out.push_back(At(Make<Assign>(p, v)));
      return;
    }
    const Tok& op = src_.Peek();
    if (op.k == Tk::Op && (op.text == "+"sv || op.text == "-"sv || op.text == "*"sv || op.text == "/"sv ||
                           op.text == "|"sv || op.text == "&"sv || op.text == "%"sv)) {
      if (!e->IsPlace()) FailHere("Syntax error.");
      const std::string o(src_.Next().text);
      auto* p = static_cast<Place*>(e);
      Expr* v = Arithmetic(o, p, ParseExpr());
      if (p->et == Et::Str) Stringy(v);
      out.push_back(At(Make<Assign>(p, v)));
      return;
    }
    if (dynamic_cast<CallProc*>(e) || dynamic_cast<CallPtr*>(e) || dynamic_cast<BuiltinCall*>(e)) {
      out.push_back(At(Make<ExprStmt>(e)));
      return;
    }
    if (auto* v = dynamic_cast<VarPlace*>(e); v && lastDeclared_ == v->var) {
      return;  // a declaration by use, such as "x.Point"
    }
    Fail(t, "Syntax error.");
  }

  // A statement's first value: a name path or a call.
  Expr* ParseUnaryStart() {
    const Tok& t = src_.Peek();
    if (t.k != Tk::Word && !IsOp(t, "\\")) FailHere("Syntax error.");
    return ParsePrimary();
  }

  void ParseIf(Block& out) {
    const Tok opener = src_.Next();
    auto* s = At(Make<IfStmt>());
    s->branches.emplace_back(Condition(), Block());
    EndOfStatement();
    ParseBlock(s->branches.back().second, {"elseif", "else", "endif"}, &opener);
    for (;;) {
      const Tok& t = src_.Peek();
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

  void LoopBody(Block& body, std::initializer_list<const char*> ends, const Tok& opener) {
    ++loops_;
    ParseBlock(body, ends, &opener);
    --loops_;
  }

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
      if (!s->step->IsConst()) FailHere("'Step' needs a constant.");
      if (s->step->et == Et::Float) FailHere("'For' works with integers only.");
    }
    EndOfStatement();
    LoopBody(s->body, {"next"}, opener);
    Close(opener, "next", "Next");
    if (!AtEnd()) {
      // "Next i" names the variable of its own For.
      const Tok after = src_.Next();
      if (after.k != Tk::Word || after.low != name.low)
        Fail(after, "'Next' names another variable than its 'For': " + after.text + ".");
    }
    out.push_back(s);
    EndOfStatement();
  }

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

  void ParseDebug(Block& out) {
    src_.Next();
    auto* s = At(Make<DebugStmt>());
    s->v = ParseExpr();
    if (s->v->et == Et::None) FailHere("This expression gives no value.");
    if (PeekOp(",")) {
      src_.Next();
      Evaluate(ParseExpr());
    }
    if (!debuggerOff_) out.push_back(s);
    EndOfStatement();
  }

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

  // ---- declarations

  Param ParseParam() {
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

  ProcDef& ProcNamed(const Tok& name) {
    auto found = procs_.find(name.low);
    if (found != procs_.end()) return *prog_.procs[size_t(found->second)];
    auto p = std::make_unique<ProcDef>();
    p->name = name.text;
    p->declFile = name.file;
    p->declLine = name.line;
    procs_[std::string(name.low)] = int(prog_.procs.size());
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
      if (x.type.ptr && x.type.sid >= 0 && y.type.sid >= 0 && x.type.sid != y.type.sid) return false;
      if (!x.defaultValue != !y.defaultValue) return false;
      if (x.defaultValue) {
        const ConstValue u = Evaluate(x.defaultValue), v = Evaluate(y.defaultValue);
        if (u.et != v.et || u.i != v.i || u.d != v.d || u.s != v.s) return false;
      }
    }
    return true;
  }

  void ParseSignatureStatement(bool prototype) {
    const Tok word = src_.Next();
    if (proc_ && !prototype) Fail(word, "'Declare' inside a procedure.");
    Tok name;
    Signature sig = ParseSignature(name);
    if (prototype) {
      if (protos_.count(name.low) || structs_.count(name.low))
        Fail(name, "Prototype already declared: " + name.text + ".");
      protos_[std::string(name.low)] = int(prog_.protos.size());
      prog_.protos.push_back(ProtoDef{std::string(name.text), std::move(sig)});
    } else {
      if (FindBuiltin(name.low)) Fail(name, name.text + "() is a built-in function.");
      const bool known = procs_.count(name.low) != 0;
      ProcDef& p = ProcNamed(name);
      if (known && !SameSignature(p.sig, sig))
        Fail(name, "Declare doesn't match the procedure: " + name.text + "().");
      if (!known) p.sig = std::move(sig);
    }
    EndOfStatement();
  }

  void ParseProcedure() {
    const Tok opener = src_.Next();
    if (proc_) Fail(opener, "A procedure can't be defined inside a procedure.");
    Tok name;
    Signature sig = ParseSignature(name);
    if (FindBuiltin(name.low)) Fail(name, name.text + "() is a built-in function.");
    const bool known = procs_.count(name.low) != 0;
    ProcDef& p = ProcNamed(name);
    if (p.defined) Fail(name, "Procedure already declared: " + name.text + "().");
    if (known && !SameSignature(p.sig, sig))
      Fail(name, "The procedure doesn't match its Declare: " + name.text + "().");
    p.sig = sig;
    p.defined = true;
    EndOfStatement();
    proc_ = &p;
    locals_.clear();
    for (const Param& param : sig.params) {
      VarInfo* v = Declare(param.name, param.type, param.kind, Where::Here);
      v->isParam = true;
      p.params.push_back(v);
    }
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

  void ParseStructure() {
    const Tok opener = src_.Next();
    const Tok name = ExpectName();
    if (name.low[0] == '*') Fail(name, "A name is expected.");
    if (structs_.count(name.low)) Fail(name, "Structure already declared: " + name.text + ".");
    StructDef s;
    s.name = name.text;
    if (PeekWord("extends")) {
      src_.Next();
      const Tok base = ExpectName();
      const auto b = structs_.find(base.low);
      if (b == structs_.end()) Fail(base, "Structure not found: " + base.text + ".");
      s = prog_.structs[size_t(b->second)];
      s.name = name.text;
    }
    if (PeekWord("align")) {
      src_.Next();
      Evaluate(ParseExpr());
    }
    EndOfStatement();
    // Known from here on, for pointers to structures of its own kind.
    const int sid = int(prog_.structs.size());
    structs_[std::string(name.low)] = sid;
    prog_.structs.emplace_back();
    prog_.structs.back().name = name.text;
    defining_ = sid;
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
      if (IsWord(t, "structureunion") || IsWord(t, "endstructureunion"))
        Fail(t, "Not supported by the test runtime: " + t.text + ".");
      file_ = t.file;
      line_ = t.line;
      ParseField(s);
      EndOfStatement();
    }
    defining_ = -1;
    prog_.structs[size_t(sid)] = std::move(s);
    EndOfStatement();
  }

  void ParseField(StructDef& s) {
    Field f;
    if (PeekWord("list")) f.kind = Kind::List;
    else if (PeekWord("array")) f.kind = Kind::Array;
    else if (PeekWord("map")) f.kind = Kind::Map;
    if (f.kind != Kind::Scalar) src_.Next();
    const Tok name = ExpectName();
    f.name = name.low[0] == '*' ? name.low.substr(1) : name.low;
    for (const Field& other : s.fields)
      if (other.name == f.name) Fail(name, "Structure field already declared: " + name.text + ".");
    f.type = TypeSuffix(name.low, Type{});
    if (f.type.bt == Bt::Struct && !f.type.ptr && f.type.sid == defining_)
      Fail(name, "A structure can't contain itself: " + name.text + ".");
    if (f.kind != Kind::Scalar) {
      if (PeekOp("(")) {
        src_.Next();
        while (!PeekOp(")")) {
          const ConstValue c = Evaluate(ParseExpr());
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
      f.offset = s.size;
      s.size += 8;
      s.dynamic = true;
    } else {
      if (PeekOp("[")) {
        src_.Next();
        const ConstValue c = Evaluate(ParseExpr());
        if (c.et != Et::Int || c.i < 0 || c.i > (int64_t(1) << 20)) FailHere("Bad array size.");
        f.count = c.i;
        Expect("]");
      }
      f.offset = s.size;
      s.size += SizeOfType(f.type) * size_t(f.count < 0 ? 1 : f.count);
      if (s.size > kMaxSize) FailHere("The structure is too large for the test runtime.");
      if (!f.type.ptr && (f.type.bt == Bt::S || (f.type.bt == Bt::Struct && prog_.structs[size_t(f.type.sid)].dynamic)))
        s.dynamic = true;
    }
    s.fields.push_back(std::move(f));
  }

  // Global, Protected, Define, Static: names with types and values.
  void ParseDeclaration(Block& out) {
    const Tok word = src_.Next();
    Where where = Where::Here;
    if (word.low == "global"sv) where = Where::Global;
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
      if (t.k == Tk::Word && (t.low == "newlist"sv || t.low == "newmap"sv || t.low == "dim"sv)) {
        const std::string w(src_.Next().low);
        ParseContainerDeclaration(w, where, fallback, out, true);
      } else {
        const Tok name = ExpectName();
        const Type type = TypeSuffix(name.low, fallback);
        VarInfo* v = nullptr;
        const VarInfo* old = Lookup(name.low);
        const bool sameScope = old && ((where == Where::Global && globals_.count(name.low)) ||
                                       (where != Where::Global && (proc_ ? locals_.count(name.low) : mainVars_.count(name.low))));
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
          Expr* value = ParseExpr();
          if (type.bt == Bt::Struct && !type.ptr) FailHere("A structure can't be assigned.");
          if (p->et == Et::Str) Stringy(value);
          else Numeric(value);
          if (where == Where::Static) {
            // A static variable takes its value once, before the program runs.
            const ConstValue c = Evaluate(value);
            auto* s = At(Make<Assign>(p, ConstExpr(c)));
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
      if (auto f = mainVars_.find(name.low); f != mainVars_.end()) v = f->second;
      else if (auto g = globals_.find(name.low); g != globals_.end()) v = g->second;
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
    (void)inDeclaration;
    const Kind kind = w == "newlist"sv ? Kind::List : w == "newmap"sv ? Kind::Map : Kind::Array;
    const Tok& first = src_.Peek();
    Place* slot = nullptr;
    if (first.k == Tk::Word && first.low[0] != '#' && !Lookup(first.low) && !IsKeyword(first.low)) {
      const Tok name = src_.Next();
      if (w == "redim"sv) Fail(name, "ReDim of an array not declared: " + name.text + "().");
      const Type type = TypeSuffix(name.low, fallback);
      VarInfo* v = Declare(name.low, type, kind, where);
      slot = Make<VarPlace>(v);
      if (kind == Kind::Array) {
        DimStmt* d = ParseDims(slot, false);
        v->dims = int(d->dims.size());
        out.push_back(d);
        return;
      }
    } else {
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

  Program& prog_;
  TokenSource src_;
  Program scratchProgram_;
  Machine scratch_{scratchProgram_, 0};
  NameMap<ConstValue> consts_;
  NameMap<int> structs_, protos_, procs_;
  Scope globals_, mainVars_, locals_;
  ProcDef* proc_ = nullptr;
  size_t globalSize_ = 0;
  bool explicit_ = false;
  bool debuggerOff_ = false;
  bool containerWanted_ = false;
  bool slotOnly_ = false;  // a declaration: the field's list, array or map itself
  int loops_ = 0;
  int defining_ = -1;  // the structure being declared
  int depth_ = 0;
  int file_ = 0, line_ = 0;
  std::vector<Expr*> with_;
  VarInfo* lastDeclared_ = nullptr;
};

}  // namespace

void ParseProgram(const std::string& path, Program& program) {
  Parser parser(program);
  parser.Run(path);
}

}  // namespace qblx::pbrun
