#include "runtime/lexer.h"

#include <fstream>
#include <sstream>

#include "foundation/line_store.h"
#include "foundation/run_context.h"
#include "foundation/text_file.h"
#include "platform/platform.h"

namespace qblx::pbrun {

namespace {

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
  return s;
}

std::string Folder(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string Normalized(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

bool IsBlank(StrView text) {
  for (char16_t c : text)
    if (c != u' ' && c != u'\t' && c != 0xA0) return false;
  return true;
}

// Ends a line that the next one continues.
bool Continues(const Tok& last) {
  if (last.k == Tk::Op) return last.text == "," || last.text == "+" || last.text == "|";
  return last.k == Tk::Word && (last.low == "and" || last.low == "or" || last.low == "xor");
}

}  // namespace

// The files of a program, each read once and cut into tokens.
class SourceFiles {
 public:
  SourceFiles() : platform_(CreateSystemPlatform()), ctx_(*platform_, u"qblx_pbrun") {}

  // The index of the file's tokens; -1 when it cannot be read.
  int Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1;
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string bytes = buffer.str();
    const int index = int(names.size());
    names.push_back(path);
    tokens.emplace_back();
    std::vector<Tok>& out = tokens.back();
    size_t mark = 0;
    const TextFormat format = DetectFormat(bytes, &mark);
    int lineNumber = 0;
    bool continued = false;
    ForEachLine(*platform_, std::string_view(bytes).substr(mark), format, [&](Str&& line) {
      ++lineNumber;
      const size_t before = out.size();
      Cut(line, index, lineNumber, out);
      if (out.size() > before) {
        continued = Continues(out.back());
        if (!continued) out.push_back(Tok{Tk::Eol, "", "", index, lineNumber});
      } else if (continued) {
        // A blank line ends the continued statement.
        out.push_back(Tok{Tk::Eol, "", "", index, lineNumber});
        continued = false;
      }
    });
    if (continued) out.push_back(Tok{Tk::Eol, "", "", index, lineNumber});
    out.push_back(Tok{Tk::Eof, "", "", index, lineNumber + 1});
    return index;
  }

  std::vector<std::string> names;
  std::vector<std::vector<Tok>> tokens;

 private:
  void Cut(const Str& line, int file, int lineNumber, std::vector<Tok>& out) {
    std::vector<TokenView> views;
    if (!ScanLineTokens(ctx_, line, views)) return;
    // The line's tokens keep the statement's first line: a continued
    // statement reports where it starts.
    const int line0 = (!out.empty() && out.back().k != Tk::Eol && Continues(out.back()))
                          ? out.back().line
                          : lineNumber;
    bool afterOperand = false;
    for (size_t i = 0; i < views.size(); ++i) {
      const TokenView& v = views[i];
      if (v.Type == kPbscTypeComment || v.Type == kPbscTypeNewLine) continue;
      if (v.Type == kPbscTypeOther && IsBlank(v.Text)) continue;
      Tok t;
      t.file = file;
      t.line = line0;
      std::string text = ToUtf8(v.Text);
      if (v.Type == kPbscTypeString) {
        t.k = Tk::Str;
        if (text.size() < 2 || text.back() != '"') {
          t.k = Tk::Op;  // an unclosed string: refused by the parser
          t.text = "\"";
          out.push_back(t);
          afterOperand = true;
          continue;
        }
        t.text = text.substr(1, text.size() - 2);
        if (!out.empty() && out.back().k == Tk::Op && out.back().text == "~" &&
            out.back().line == line0) {
          out.pop_back();
          t.escaped = true;
        }
        out.push_back(std::move(t));
        afterOperand = true;
        continue;
      }
      if (v.Type == kPbscTypeNumber) {
        t.k = Tk::Num;
        t.text = text;
        out.push_back(std::move(t));
        afterOperand = true;
        continue;
      }
      if (v.Type == kPbscTypeIdentifier) {
        // "x*y" comes as x and *y: a product after an operand.
        if (text.size() > 1 && text[0] == '*' && afterOperand) {
          out.push_back(Tok{Tk::Op, "*", "*", file, line0});
          text.erase(0, 1);
        }
        // A "*" or "#" joined over blanks ("* p") loses them.
        if (text.size() > 1 && (text[0] == '*' || text[0] == '#')) {
          size_t k = 1;
          while (k < text.size() && (text[k] == ' ' || text[k] == '\t')) ++k;
          text.erase(1, k - 1);
        }
        t.k = Tk::Word;
        t.low = LowerAscii(text);
        t.text = std::move(text);
        afterOperand = !IsOperatorWord(t.low);
        out.push_back(std::move(t));
        continue;
      }
      t.k = Tk::Op;
      t.text = text;
      t.low = text;
      if (text == ":") {
        t.k = Tk::Eol;
        afterOperand = false;
      } else {
        afterOperand = text == ")" || text == "]";
      }
      out.push_back(std::move(t));
    }
  }

  static bool IsOperatorWord(const std::string& low) {
    static const char* const kWords[] = {
        "and", "or", "xor", "not", "if", "elseif", "while", "until", "case", "to", "step",
        "debug", "procedurereturn", "protected", "global", "define", "shared", "static",
        "with", "foreach", "select", "procedure", "declare", "prototype", "return",
        "list", "array", "map", "newlist", "newmap", "dim", "redim"};
    for (const char* w : kWords)
      if (low == w) return true;
    return false;
  }

  std::unique_ptr<Platform> platform_;
  RunContext ctx_;
};

TokenSource::TokenSource(DirectiveHooks& hooks)
    : filesOwner_(std::make_unique<SourceFiles>()), files_(*filesOwner_), hooks_(hooks) {}
TokenSource::~TokenSource() = default;

const std::vector<std::string>& TokenSource::FileNames() const { return files_.names; }

bool TokenSource::Open(const std::string& path, PbError& error) {
  const int index = files_.Load(path);
  if (index < 0) {
    error = PbError{-1, 0, "File not found: " + path};
    return false;
  }
  included_.insert(Normalized(path));
  stack_.push_back(FilePos{index, 0});
  return true;
}

void TokenSource::Fail(const Tok& at, const std::string& text) {
  throw PbError{at.file, at.line, text};
}

const Tok& TokenSource::RawPeek() {
  if (!pending_.empty()) return pending_.front();
  while (!stack_.empty()) {
    FilePos& top = stack_.back();
    const std::vector<Tok>& tokens = files_.tokens[size_t(top.file)];
    if (tokens[top.pos].k != Tk::Eof || stack_.size() == 1) return tokens[top.pos];
    stack_.pop_back();
  }
  return eof_;
}

Tok TokenSource::RawNext() {
  if (!pending_.empty()) {
    Tok t = std::move(pending_.front());
    pending_.pop_front();
    return t;
  }
  const Tok& t = RawPeek();
  if (t.k == Tk::Eof) return t;
  return files_.tokens[size_t(stack_.back().file)][stack_.back().pos++];
}

const Tok& TokenSource::Peek(size_t ahead) {
  while (ready_.size() <= ahead) {
    Fill();
    if (!ready_.empty() && ready_.back().k == Tk::Eof) break;
  }
  return ready_.size() > ahead ? ready_[ahead] : ready_.back();
}

Tok TokenSource::Next() {
  Peek(0);
  Tok t = ready_.front();
  if (t.k != Tk::Eof) ready_.pop_front();
  return t;
}

void TokenSource::Fill() {
  for (;;) {
    Tok t = RawNext();
    if (t.k == Tk::Eof) {
      if (!conditions_.empty()) Fail(t, "Missing 'CompilerEndIf'.");
      ready_.push_back(std::move(t));
      return;
    }
    if (t.k == Tk::Word && atStart_) {
      const std::string& w = t.low;
      if (w == "compilerif" || w == "compilerelseif" || w == "compilerelse" ||
          w == "compilerendif" || w == "macro" || w == "includefile" || w == "xincludefile" ||
          w == "includepath") {
        Directive(t);
        continue;
      }
    }
    if (t.k == Tk::Word && macros_.count(t.low)) {
      if (Expand(t, 0)) continue;
    }
    atStart_ = t.k == Tk::Eol;
    ready_.push_back(std::move(t));
    return;
  }
}

void TokenSource::Directive(const Tok& word) {
  const std::string& w = word.low;
  if (w == "compilerif") {
    const bool yes = CondExpr(word) != 0;
    conditions_.push_back(yes);
    if (!yes) SkipBranch(false, word);
  } else if (w == "compilerelseif" || w == "compilerelse") {
    if (conditions_.empty()) Fail(word, "'" + word.text + "' without 'CompilerIf'.");
    // Reached while reading a taken branch: the rest is left out.
    if (w == "compilerelseif") CondExpr(word);
    SkipBranch(true, word);
  } else if (w == "compilerendif") {
    if (conditions_.empty()) Fail(word, "'CompilerEndIf' without 'CompilerIf'.");
    conditions_.pop_back();
  } else if (w == "macro") {
    DefineMacro(word);
  } else if (w == "includepath") {
    const Tok path = RawNext();
    if (path.k != Tk::Str) Fail(word, "IncludePath needs a string.");
    includePath_ = Normalized(path.text);
    if (!includePath_.empty() && includePath_.back() != '/') includePath_ += '/';
  } else {
    Include(word, w == "xincludefile");
  }
  atStart_ = true;
}

// Skips the tokens of a branch left out: up to the next branch of the same
// CompilerIf (taken when its condition holds), or to its end.
void TokenSource::SkipBranch(bool toEnd, const Tok& at) {
  int depth = 0;
  bool start = true;
  for (;;) {
    const Tok t = RawNext();
    if (t.k == Tk::Eof) Fail(at, "Missing 'CompilerEndIf'.");
    if (t.k == Tk::Word && start) {
      if (t.low == "compilerif") {
        ++depth;
      } else if (t.low == "compilerendif") {
        if (depth == 0) {
          conditions_.pop_back();
          return;
        }
        --depth;
      } else if (depth == 0 && !toEnd && !conditions_.back()) {
        if (t.low == "compilerelse") {
          conditions_.back() = true;
          return;
        }
        if (t.low == "compilerelseif" && CondExpr(t) != 0) {
          conditions_.back() = true;
          return;
        }
        if (t.low == "compilerelseif") {
          start = true;
          continue;
        }
      }
    }
    start = t.k == Tk::Eol;
  }
}

int64_t TokenSource::CondExpr(const Tok& at) {
  const int64_t v = CondOr(at);
  const Tok& t = RawPeek();
  if (t.k != Tk::Eol && t.k != Tk::Eof) Fail(at, "Garbage at the end of the line.");
  RawNext();
  return v;
}

int64_t TokenSource::CondOr(const Tok& at) {
  int64_t v = CondAnd(at);
  while (RawPeek().k == Tk::Word && (RawPeek().low == "or" || RawPeek().low == "xor")) {
    const bool isOr = RawNext().low == "or";
    const int64_t r = CondAnd(at);
    v = isOr ? (v || r) : ((v != 0) != (r != 0));
  }
  return v;
}

int64_t TokenSource::CondAnd(const Tok& at) {
  int64_t v = CondCompare(at);
  while (RawPeek().k == Tk::Word && RawPeek().low == "and") {
    RawNext();
    const int64_t r = CondCompare(at);
    v = v && r;
  }
  return v;
}

int64_t TokenSource::CondCompare(const Tok& at) {
  if (RawPeek().k == Tk::Word && RawPeek().low == "not") {
    RawNext();
    return !CondCompare(at);
  }
  const int64_t a = CondSum(at);
  const Tok& t = RawPeek();
  if (t.k != Tk::Op) return a;
  const std::string op = t.text;
  if (op != "=" && op != "<>" && op != "<" && op != ">" && op != "<=" && op != ">=") return a;
  RawNext();
  const int64_t b = CondSum(at);
  if (op == "=") return a == b;
  if (op == "<>") return a != b;
  if (op == "<") return a < b;
  if (op == ">") return a > b;
  if (op == "<=") return a <= b;
  return a >= b;
}

int64_t TokenSource::CondSum(const Tok& at) {
  int64_t v = CondPrimary(at);
  while (RawPeek().k == Tk::Op && (RawPeek().text == "+" || RawPeek().text == "-")) {
    const bool plus = RawNext().text == "+";
    const int64_t r = CondPrimary(at);
    v = plus ? int64_t(uint64_t(v) + uint64_t(r)) : int64_t(uint64_t(v) - uint64_t(r));
  }
  return v;
}

int64_t TokenSource::CondPrimary(const Tok& at) {
  const Tok t = RawNext();
  if (t.k == Tk::Num) {
    try {
      if (t.text[0] == '$') return int64_t(std::stoull(t.text.substr(1), nullptr, 16));
      return std::stoll(t.text);
    } catch (...) {
      Fail(at, "Bad number: " + t.text);
    }
  }
  if (t.k == Tk::Op && t.text == "(") {
    const int64_t v = CondOr(at);
    if (RawNext().text != ")") Fail(at, "Missing ')'.");
    return v;
  }
  if (t.k == Tk::Op && t.text == "-") return -CondPrimary(at);
  if (t.k == Tk::Word && t.low == "defined") {
    if (RawNext().text != "(") Fail(at, "Syntax error.");
    const Tok name = RawNext();
    if (name.k != Tk::Word) Fail(at, "Syntax error.");
    if (RawNext().text != ",") Fail(at, "Syntax error.");
    const Tok kind = RawNext();
    int64_t k = 0;
    if (kind.k != Tk::Word || !hooks_.ConstantValue(kind.low, k))
      Fail(at, "Constant not found: " + kind.text + ".");
    if (RawNext().text != ")") Fail(at, "Missing ')'.");
    return hooks_.IsDefined(name.low, k) ? 1 : 0;
  }
  if (t.k == Tk::Word && t.low[0] == '#') {
    int64_t v = 0;
    if (!hooks_.ConstantValue(t.low, v)) Fail(at, "Constant not found: " + t.text + ".");
    return v;
  }
  Fail(at, "A constant expression is expected.");
}

void TokenSource::DefineMacro(const Tok& at) {
  const Tok name = RawNext();
  if (name.k != Tk::Word || name.low[0] == '#' || name.low[0] == '*')
    Fail(at, "A macro name is expected.");
  Macro m;
  if (RawPeek().k == Tk::Op && RawPeek().text == "(") {
    RawNext();
    m.hasParens = true;
    while (!(RawPeek().k == Tk::Op && RawPeek().text == ")")) {
      const Tok p = RawNext();
      if (p.k != Tk::Word) Fail(at, "Macro parameters are names.");
      m.params.push_back(p.low);
      if (RawPeek().k == Tk::Op && RawPeek().text == ",") RawNext();
      else if (!(RawPeek().k == Tk::Op && RawPeek().text == ")")) Fail(at, "Missing ')'.");
    }
    RawNext();
  }
  bool start = false;
  for (;;) {
    Tok t = RawNext();
    if (t.k == Tk::Eof) Fail(at, "'Macro' without 'EndMacro'.");
    if (t.k == Tk::Word && t.low == "endmacro" && start) break;
    start = t.k == Tk::Eol;
    m.body.push_back(std::move(t));
  }
  while (!m.body.empty() && m.body.front().k == Tk::Eol) m.body.erase(m.body.begin());
  while (!m.body.empty() && m.body.back().k == Tk::Eol) m.body.pop_back();
  macros_[name.low] = std::move(m);
}

// Replaces a macro's name (and arguments) by its body; false for a macro with
// parameters written without them.
bool TokenSource::Expand(const Tok& word, int depth) {
  const Macro& m = macros_.at(word.low);
  if (++expansions_ > 1'000'000) Fail(word, "Macro expansions never end.");
  std::vector<std::vector<Tok>> args;
  if (m.hasParens) {
    if (!(RawPeek().k == Tk::Op && RawPeek().text == "(")) return false;
    RawNext();
    args.emplace_back();
    int level = 0;
    for (;;) {
      Tok t = RawNext();
      if (t.k == Tk::Eol || t.k == Tk::Eof) Fail(word, "Missing ')'.");
      if (t.k == Tk::Op && (t.text == "(" || t.text == "[")) ++level;
      if (t.k == Tk::Op && (t.text == ")" || t.text == "]")) {
        if (level == 0) break;
        --level;
      }
      if (t.k == Tk::Op && t.text == "," && level == 0) {
        args.emplace_back();
        continue;
      }
      args.back().push_back(std::move(t));
    }
    if (args.size() == 1 && args[0].empty() && m.params.empty()) args.clear();
    if (args.size() != m.params.size()) Fail(word, "Incorrect number of parameters.");
  }
  std::vector<Tok> out;
  for (const Tok& b : m.body) {
    bool replaced = false;
    if (b.k == Tk::Word) {
      for (size_t i = 0; i < m.params.size(); ++i) {
        if (m.params[i] == b.low) {
          for (Tok a : args[i]) {
            a.file = word.file;
            a.line = word.line;
            out.push_back(std::move(a));
          }
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) {
      Tok c = b;
      c.file = word.file;
      c.line = word.line;
      out.push_back(std::move(c));
    }
  }
  (void)depth;
  for (auto it = out.rbegin(); it != out.rend(); ++it) pending_.push_front(std::move(*it));
  return true;
}

void TokenSource::Include(const Tok& at, bool once) {
  const Tok name = RawNext();
  if (name.k != Tk::Str) Fail(at, "A file name is expected.");
  const Tok end = RawNext();
  if (end.k != Tk::Eol && end.k != Tk::Eof) Fail(at, "Garbage at the end of the line.");
  if (stack_.size() > 64) Fail(at, "Too many nested include files.");
  std::string file = Normalized(name.text);
  std::string path;
  if (!file.empty() && file[0] == '/') {
    path = file;
  } else {
    const std::string base = includePath_.empty()
                                 ? Folder(files_.names[size_t(stack_.back().file)])
                                 : includePath_;
    path = base + file;
  }
  if (once && included_.count(path)) return;
  const int index = files_.Load(path);
  if (index < 0) Fail(at, "File not found: " + name.text);
  included_.insert(path);
  stack_.push_back(FilePos{index, 0});
}

}  // namespace qblx::pbrun
