/*
 * Reads the source files into token lists and hands the tokens to the parser, applying compiler
 * directives along the way. SourceFiles loads each file, cuts each line into Tok values whose text
 * lives in a TextArena, marks the end of each statement with Eol, and ends each file with Eof.
 * TokenSource keeps a stack of file positions for includes, a queue of pending macro tokens that
 * are read before the files, and a ready queue for lookahead. Fill pulls raw tokens, runs
 * directives found at the start of a statement, follows module sections and expands macros;
 * branches that are not taken are skipped token by token, with their conditions worked out by a
 * small recursive parser.
 */
#include <string_view>

#include "runtime/lexer.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include "foundation/line_store.h"
#include "foundation/run_context.h"
#include "foundation/text_file.h"
#include "platform/platform.h"

namespace qblx::pbrun {

using namespace std::string_view_literals;

namespace {

std::string LowerAscii(std::string s) {  // NOLINT
  // Only ASCII letters are lowered; the bytes of UTF-8 sequences are never in this range, so they
  // pass through unchanged.
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
  return s;
}

std::string Folder(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // The trailing slash is kept, so "a/b/c.pb" gives "a/b/"; a path with no slash gives "", which
  // leaves names relative to the current folder.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string Normalized(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// One spelling per file, for XIncludeFile.
std::string Canonical(const std::string& path) {
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(path, error);
  // If the path can't be made absolute, it is kept as written.
  return error ? path : full.lexically_normal().generic_string();
}

bool IsBlank(StrView text) {
  for (char16_t c : text)
    if (c != u' ' && c != u'\t' && c != 0xA0) return false;
  return true;
}

// Ends a line that the next one continues.
bool Continues(const Tok& last) {
  if (last.k == Tk::Op) return last.text == ","sv || last.text == "+"sv || last.text == "|"sv;
  return last.k == Tk::Word && (last.low == "and"sv || last.low == "or"sv || last.low == "xor"sv);
}

}  // namespace

std::string_view TextArena::Keep(std::string_view text) {
  // Empty text takes no room and gets an empty view.
  if (text.empty()) return std::string_view();
  if (used_ + text.size() > size_) {
    // A new block holds at least 64 KiB, or the whole text if it is bigger; old blocks are kept,
    // so views handed out earlier stay valid.
    size_ = std::max<size_t>(size_t(1) << 16, text.size());
    blocks_.push_back(std::make_unique<char[]>(size_));
    used_ = 0;
  }
  char* at = blocks_.back().get() + used_;
  std::memcpy(at, text.data(), text.size());
  used_ += text.size();
  return std::string_view(at, text.size());
}

// The files of a program, each read once and cut into tokens.
class SourceFiles {
 public:
  SourceFiles() : platform_(CreateSystemPlatform()), ctx_(*platform_, u"qblx_pbrun") {}

  // The index of the file's tokens; -1 when it cannot be read.
  int Load(const std::string& path) {
    // Only a file: a device or a folder named as an include is not read.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return -1;
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1;
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string bytes = buffer.str();
    const int index = int(names.size());
    names.push_back(path);
    tokens.emplace_back();
    std::vector<Tok>& out = tokens.back();
    // The reserve is a guess of one token for every three bytes.
    out.reserve(bytes.size() / 3 + 16);
    size_t mark = 0;
    const TextFormat format = DetectFormat(bytes, &mark);
    int lineNumber = 0;
    bool continued = false;
    // The first mark bytes, as set by DetectFormat, are skipped before the lines are cut.
    ForEachLine(*platform_, std::string_view(bytes).substr(mark), format, [&](Str&& line) {
      ++lineNumber;
      const size_t before = out.size();
      Cut(line, index, lineNumber, out);
      if (out.size() > before) {
        continued = Continues(out.back());
        // No Eol is added after a line that ends with a continuation token, so the next line's
        // tokens join the same statement.
        if (!continued) out.push_back(Tok{Tk::Eol, {}, {}, index, lineNumber});
      } else if (continued) {
        // A blank line ends the continued statement.
        out.push_back(Tok{Tk::Eol, {}, {}, index, lineNumber});
        continued = false;
      }
    });
    // A file that ends in the middle of a continued statement still gets its Eol.
    if (continued) out.push_back(Tok{Tk::Eol, {}, {}, index, lineNumber});
    // Eof is given the line after the last one.
    out.push_back(Tok{Tk::Eof, {}, {}, index, lineNumber + 1});
    return index;
  }

  std::vector<std::string> names;
  std::vector<std::vector<Tok>> tokens;
  TextArena arena;

 private:
  // Copies `line` into `masked` with each \" of a ~"..." string turned
  // into another character; false when the line has none.
  static bool MaskEscapedQuotes(const Str& line, Str& masked) {
    bool any = false;
    const size_t n = line.size();
    for (size_t i = 0; i < n; ++i) {
      const char16_t c = line[i];
      // The rest of the line after ";" is a comment and is left as it is.
      if (c == u';') break;
      // Character literals and plain strings are skipped whole, so quotes inside them are not
      // taken as the start of a ~"..." string.
      if (c == u'\'' || (c == u'"' && (i == 0 || line[i - 1] != u'~'))) {
        const size_t close = line.find(c, i + 1);
        if (close == Str::npos) break;
        i = close;
        continue;
      }
      if (c != u'"') continue;
      size_t j = i + 1;
      for (; j < n && line[j] != u'"'; ++j) {
        if (line[j] != u'\\' || j + 1 >= n) continue;
        if (line[j + 1] == u'"') {
          // The copy is made only on the first escaped quote; masked_ is reused between lines and
          // is meaningful only when true is returned.
          if (!any) masked = line;
          any = true;
          masked[j + 1] = u'\x01';
        }
        // Each backslash also skips the character after it, so "\\" followed by a quote ends the
        // string.
        ++j;
      }
      i = j;
    }
    return any;
  }

  void Cut(const Str& line, int file, int lineNumber, std::vector<Tok>& out) {
    // The tokenizer ends every string at a quote; in ~"..." a quote after a
    // backslash is part of it, so such quotes are hidden while it cuts the
    // line (the tokens then read the line itself at the same places).
    const bool masked = MaskEscapedQuotes(line, masked_);
    const Str& scanned = masked ? masked_ : line;
    // A line the scanner rejects gives no tokens.
    if (!ScanLineTokens(ctx_, scanned, views_)) return;
    // The line's tokens keep the statement's first line: a continued
    // statement reports where it starts.
    const int line0 = (!out.empty() && out.back().k != Tk::Eol && Continues(out.back()))
                          ? out.back().line
                          : lineNumber;
    // An ASCII line is kept once, with its lower-case copy; its tokens view
    // them at the same offsets.
    bool ascii = true;
    for (char16_t c : line)
      if (c >= 0x80) ascii = false;
    std::string_view text8, lower8;
    if (ascii) {
      std::string bytes(line.begin(), line.end());
      text8 = arena.Keep(bytes);
      for (char& c : bytes)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
      lower8 = arena.Keep(bytes);
    }
    bool afterOperand = false;
    const char16_t* lastEnd = nullptr;  // the end of the last token kept
    for (size_t vi = 0; vi < views_.size(); ++vi) {
      const TokenView& view = views_[vi];
      // Views point into the scanned copy, which may be masked; the same offset taken in line
      // brings the real \" characters back.
      const TokenView v{StrView(line).substr(size_t(view.Text.data() - scanned.data()), view.Text.size()), view.Type};
      if (v.Type == kPbscTypeComment || v.Type == kPbscTypeNewLine) continue;
      if (v.Type == kPbscTypeOther && IsBlank(v.Text)) continue;
      Tok t;
      t.file = file;
      t.line = line0;
      // glued marks a token with no blank before it; Expand uses it for "#" joins.
      t.glued = lastEnd == v.Text.data();
      lastEnd = v.Text.data() + v.Text.size();
      std::string_view text, low;
      if (ascii) {
        const size_t at = size_t(v.Text.data() - line.data());
        text = text8.substr(at, v.Text.size());
        low = lower8.substr(at, v.Text.size());
      } else {
        text = arena.Keep(ToUtf8(v.Text));
        low = arena.Keep(LowerAscii(std::string(text)));
      }
      if (v.Type == kPbscTypeString) {
        t.k = Tk::Str;
        // A string is unclosed when it lacks its closing quote or is a lone quote.
        if (text.size() < 2 || text.back() != '"') {
          t.k = Tk::Op;  // an unclosed string: refused by the parser
          t.text = t.low = "\"";
          out.push_back(t);
          afterOperand = true;
          continue;
        }
        // The quotes are stripped from the text.
        t.text = text.substr(1, text.size() - 2);
        // A "~" just before the string, on the same statement line, marks it as escaped and is
        // itself dropped.
        if (!out.empty() && out.back().k == Tk::Op && out.back().text == "~"sv &&
            out.back().line == line0) {
          out.pop_back();
          t.escaped = true;
        }
        out.push_back(t);
        afterOperand = true;
        continue;
      }
      if (v.Type == kPbscTypeNumber) {
        // "a % 2" may come as a binary number "% 2": a modulo after an operand.
        if (text[0] == '%' && (afterOperand || text.find_first_not_of("% \t") == std::string::npos)) {
          out.push_back(Tok{Tk::Op, "%", "%", file, line0});
          size_t k = 1;
          while (k < text.size() && (text[k] == ' ' || text[k] == '\t')) ++k;
          text.remove_prefix(k);
          afterOperand = false;
          if (text.empty()) continue;
        }
        t.k = Tk::Num;
        t.text = t.low = text;
        out.push_back(t);
        afterOperand = true;
        continue;
      }
      if (v.Type == kPbscTypeIdentifier) {
        // "x*y" comes as x and *y: a product after an operand.
        if (text.size() > 1 && text[0] == '*' && afterOperand) {
          out.push_back(Tok{Tk::Op, "*", "*", file, line0});
          text.remove_prefix(1);
          low.remove_prefix(1);
        }
        // A "*" or "#" joined over blanks ("* p") loses them.
        if (text.size() > 1 && (text[0] == '*' || text[0] == '#') && (text[1] == ' ' || text[1] == '\t')) {
          std::string joined(1, text[0]);
          size_t k = 1;
          while (k < text.size() && (text[k] == ' ' || text[k] == '\t')) ++k;
          joined += text.substr(k);
          text = arena.Keep(joined);
          low = arena.Keep(LowerAscii(joined));
        }
        // "Module::item" is one name.
        if (QualifiedAt(vi)) {
          const TokenView& item = views_[vi + 3];
          const std::string itemText = ToUtf8(item.Text);
          const bool constant = itemText[0] == '#';
          // The lowered text of a constant keeps "#" in front, so "M::#C" gets the low text
          // "#m::c".
          std::string joined(text), joinedLow(constant ? "#" : "");
          joined += "::" + itemText;
          joinedLow += std::string(low) + "::" + LowerAscii(itemText.substr(constant ? 1 : 0));
          text = arena.Keep(joined);
          low = arena.Keep(joinedLow);
          // The two colons and the item are used up, and lastEnd moves to the item's end so that
          // glued stays right for the next token.
          vi += 3;
          lastEnd = line.data() + (item.Text.data() - scanned.data()) + item.Text.size();
        }
        t.k = Tk::Word;
        t.low = low;
        t.text = text;
        // After a keyword such as And or If, a following "%" or "*" starts an operand and is not
        // taken as an operator.
        afterOperand = !IsOperatorWord(t.low);
        out.push_back(t);
        continue;
      }
      t.k = Tk::Op;
      t.text = t.low = text;
      if (text == ":"sv) {
        // ":" separates statements just as an end of line does.
        t.k = Tk::Eol;
        afterOperand = false;
      } else {
        afterOperand = text == ")"sv || text == "]"sv;
      }
      out.push_back(t);
    }
  }

  // A name, "::" and a name, written together, start at views_[at].
  bool QualifiedAt(size_t at) const {
    // Four views are needed: name, ":", ":" and item.
    if (at + 3 >= views_.size()) return false;
    auto adjacent = [&](size_t k) {
      return views_[k].Text.data() + views_[k].Text.size() == views_[k + 1].Text.data();
    };
    auto colon = [&](size_t k) {
      return views_[k].Type == kPbscTypeOther && views_[k].Text.size() == 1 && views_[k].Text[0] == u':';
    };
    const StrView first = views_[at].Text;
    // Neither part may be a pointer name and the first may not be a constant; all four views must
    // touch, so "M :: x" is not joined.
    return first[0] != u'#' && first[0] != u'*' && colon(at + 1) && colon(at + 2) &&
           views_[at + 3].Type == kPbscTypeIdentifier && views_[at + 3].Text[0] != u'*' &&
           adjacent(at) && adjacent(at + 1) && adjacent(at + 2);
  }

  static bool IsOperatorWord(std::string_view low) {
    static const std::unordered_set<std::string_view> kWords = {
        "and", "or", "xor", "not", "if", "elseif", "while", "until", "case", "to", "step",
        "debug", "procedurereturn", "protected", "global", "define", "shared", "static",
        "with", "foreach", "select", "procedure", "declare", "prototype", "return",
        "list", "array", "map", "newlist", "newmap", "dim", "redim"};
    return kWords.count(low) != 0;
  }

  std::unique_ptr<Platform> platform_;
  RunContext ctx_;
  std::vector<TokenView> views_;
  Str masked_;
};

std::string_view TokenSource::Keep(std::string_view text) { return files_.arena.Keep(text); }

TokenSource::TokenSource(DirectiveHooks& hooks)
    : filesOwner_(std::make_unique<SourceFiles>()), files_(*filesOwner_), hooks_(hooks) {}
TokenSource::~TokenSource() = default;

const std::vector<std::string>& TokenSource::FileNames() const { return files_.names; }

std::string TokenSource::FilePath(int file) const {
  if (file < 0 || size_t(file) >= files_.names.size()) return {};
  // Paths are given in canonical form, so two spellings of one file compare equal.
  return Canonical(files_.names[size_t(file)]);
}

bool TokenSource::Open(const std::string& path, PbError& error) {
  const int index = files_.Load(path);
  if (index < 0) {
    error = PbError{-1, 0, "File not found: " + path};
    return false;
  }
  // The main file is recorded so that an XIncludeFile of it is skipped.
  included_.insert(Canonical(path));
  stack_.push_back(FilePos{index, 0});
  return true;
}

void TokenSource::Fail(const Tok& at, const std::string& text) {
  throw PbError{at.file, at.line, text};
}

const Tok& TokenSource::RawPeek() {
  // Tokens left by macro expansions are read before the files.
  if (!pending_.empty()) return pending_.front();
  while (!stack_.empty()) {
    FilePos& top = stack_.back();
    const std::vector<Tok>& tokens = files_.tokens[size_t(top.file)];
    // An included file's Eof is dropped and reading goes back to the includer; the main file's Eof
    // is returned and never popped, so reading past it keeps giving Eof.
    if (tokens[top.pos].k != Tk::Eof || stack_.size() == 1) return tokens[top.pos];
    stack_.pop_back();
  }
  // eof_ is given only when no file is open.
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
  // ready_ is filled until it holds the token asked for or an Eof; asking past Eof gives the Eof
  // again.
  if (ahead < ready_.size()) return ready_[ahead];
  while (ready_.size() <= ahead) {
    Fill();
    if (!ready_.empty() && ready_.back().k == Tk::Eof) break;
  }
  return ready_.size() > ahead ? ready_[ahead] : ready_.back();
}

Tok TokenSource::Next() {
  Peek(0);
  Tok t = ready_.front();
  // Eof is never taken out, so Next keeps returning it.
  if (t.k != Tk::Eof) ready_.pop_front();
  return t;
}

void TokenSource::Fill() {
  for (;;) {
    Tok t = RawNext();
    if (t.k == Tk::Eof) {
      // At the end, a CompilerIf or CompilerSelect that is still open fails at the line that
      // opened it.
      if (!conditions_.empty()) Fail(openers_.back(), "Missing 'CompilerEndIf'.");
      if (!selections_.empty()) Fail(selections_.back().opener, "Missing 'CompilerEndSelect'.");
      ready_.push_back(std::move(t));
      return;
    }
    // Directives count only at the start of a statement.
    if (t.k == Tk::Word && atStart_) {
      const std::string_view w = t.low;
      if (w == "compilerif"sv || w == "compilerelseif"sv || w == "compilerelse"sv ||
          w == "compilerendif"sv || w == "compilerselect"sv || w == "compilercase"sv ||
          w == "compilerdefault"sv || w == "compilerendselect"sv || w == "macro"sv || w == "undefinemacro"sv || w == "includefile"sv || w == "xincludefile"sv ||
          w == "includepath"sv) {
        Directive(t);
        continue;
      }
    }
    if (t.k == Tk::Word && atStart_) FollowModules(t);
    if (t.k == Tk::Word && !macros_.empty()) {
      const std::string key = MacroKey(t.low);
      // Expand pushes the body onto pending_ and the loop reads it next; false, for a macro with
      // parameters written without "(", lets the word pass unchanged.
      if (!key.empty() && Expand(t, key)) continue;
    }
    // The token after an Eol starts a statement.
    atStart_ = t.k == Tk::Eol;
    ready_.push_back(std::move(t));
    return;
  }
}

// Macros belong to modules as other items do: the module sections and
// UseModule are followed here, where macros are expanded; the parser checks
// them.
void TokenSource::FollowModules(const Tok& word) {
  const std::string_view w = word.low;
  if (w == "enddeclaremodule"sv || w == "endmodule"sv) {
    modules_.CloseModule();
    return;
  }
  if (w != "declaremodule"sv && w != "module"sv && w != "usemodule"sv && w != "unusemodule"sv) return;
  // The name is only peeked, so the parser still sees it.
  const Tok& name = RawPeek();
  if (name.k != Tk::Word) return;
  const std::string low(name.low), text(name.text);
  if (w == "declaremodule"sv) modules_.OpenDeclaration(low, text);
  else if (w == "module"sv) modules_.OpenModule(low, text);
  else if (w == "usemodule"sv) modules_.Use(low, text, nullptr);
  else modules_.Unuse(low, text);
}

std::string TokenSource::MacroKey(std::string_view low) const {
  std::string error;
  // The key of a visible macro with this name, or "" when there is none.
  return modules_.Resolve(
      Item::Macro, low, [&](Item, const std::string& key) { return macros_.count(key) != 0; }, nullptr,
      error);
}

void TokenSource::Directive(const Tok& word) {
  const std::string_view w = word.low;
  if (w == "compilerif"sv) {
    const bool yes = CondExpr(word) != 0;
    conditions_.push_back(yes);
    openers_.push_back(word);
    // A true condition lets its branch be read as usual; a false one is skipped up to the next
    // branch that is taken.
    if (!yes) SkipBranch(false, word);
  } else if (w == "compilerelseif"sv || w == "compilerelse"sv) {
    if (conditions_.empty()) Fail(word, "'" + word.text + "' without 'CompilerIf'.");
    // Reached while reading a taken branch: the rest is left out.
    if (w == "compilerelseif"sv) CondExpr(word);
    SkipBranch(true, word);
  } else if (w == "compilerendif"sv) {
    if (conditions_.empty()) Fail(word, "'CompilerEndIf' without 'CompilerIf'.");
    conditions_.pop_back();
    openers_.pop_back();
  } else if (w == "compilerselect"sv) {
    const int64_t value = CondOr(word);
    const Tok& end = RawPeek();
    if (end.k != Tk::Eol && end.k != Tk::Eof) Fail(word, "Garbage at the end of the line.");
    RawNext();
    selections_.push_back(Selection{value, false, word});
    // Skips up to the case that matches, or to the end of the select.
    SkipCases(false, word);
  } else if (w == "compilercase"sv || w == "compilerdefault"sv) {
    if (selections_.empty()) Fail(word, "'" + word.text + "' without 'CompilerSelect'.");
    // Reached while reading the case taken: the rest is left out.
    SkipCases(true, word);
  } else if (w == "compilerendselect"sv) {
    if (selections_.empty()) Fail(word, "'CompilerEndSelect' without 'CompilerSelect'.");
    selections_.pop_back();
  } else if (w == "macro"sv) {
    DefineMacro(word);
  } else if (w == "undefinemacro"sv) {
    const Tok name = RawNext();
    if (name.k != Tk::Word) Fail(word, "A macro name is expected.");
    const Tok end = RawNext();
    if (end.k != Tk::Eol && end.k != Tk::Eof) Fail(word, "Garbage at the end of the line.");
    const std::string key = MacroKey(name.low);
    // A key is given only for a macro that exists, so find succeeds.
    if (!key.empty()) macros_.erase(macros_.find(key));
  } else if (w == "includepath"sv) {
    includePath_ = Normalized(FileNameExpr(word));
    // A relative folder starts at the file that names it.
    if (!includePath_.empty() && includePath_[0] != '/')
      includePath_ = Folder(files_.names[size_t(word.file)]) + includePath_;
    if (!includePath_.empty() && includePath_.back() != '/') includePath_ += '/';
  } else {
    Include(word, w == "xincludefile"sv);
  }
  // The token after a directive starts a statement.
  atStart_ = true;
}

// Skips the tokens of a branch left out: up to the next branch of the same
// CompilerIf (taken when its condition holds), or to its end.
void TokenSource::SkipBranch(bool toEnd, const Tok& at) {
  // depth counts nested CompilerIfs inside the skipped part, so their Else and EndIf are passed
  // over.
  int depth = 0;
  bool start = true;
  for (;;) {
    const Tok t = RawNext();
    if (t.k == Tk::Eof) Fail(at, "Missing 'CompilerEndIf'.");
    if (t.k == Tk::Word && start) {
      if (t.low == "compilerif"sv) {
        ++depth;
      } else if (t.low == "compilerendif"sv) {
        if (depth == 0) {
          conditions_.pop_back();
          openers_.pop_back();
          return;
        }
        --depth;
      } else if (depth == 0 && !toEnd && !conditions_.back()) {
        if (t.low == "compilerelse"sv) {
          conditions_.back() = true;
          return;
        }
        // CondExpr reads the whole ElseIf line, including its Eol, when the condition is false
        // too.
        if (t.low == "compilerelseif"sv && CondExpr(t) != 0) {
          conditions_.back() = true;
          return;
        }
        if (t.low == "compilerelseif"sv) {
          // The line has been used up, so the next token starts a statement.
          start = true;
          continue;
        }
      }
    }
    // Directives are recognised only as the first word of a statement.
    start = t.k == Tk::Eol;
  }
}

// Skips to the case of the open CompilerSelect that matches its value
// (or to its end).
void TokenSource::SkipCases(bool toEnd, const Tok& at) {
  int depth = 0;
  bool start = true;
  for (;;) {
    const Tok t = RawNext();
    if (t.k == Tk::Eof) Fail(selections_.back().opener, "Missing 'CompilerEndSelect'.");
    if (t.k == Tk::Word && start) {
      if (t.low == "compilerselect"sv) {
        ++depth;
      } else if (t.low == "compilerendselect"sv) {
        if (depth == 0) {
          selections_.pop_back();
          return;
        }
        --depth;
      } else if (depth == 0 && !toEnd && !selections_.back().taken) {
        if (t.low == "compilerdefault"sv) {
          selections_.back().taken = true;
          return;
        }
        if (t.low == "compilercase"sv) {
          if (CaseMatches(at)) {
            selections_.back().taken = true;
            return;
          }
          start = true;
          continue;
        }
      }
    }
    start = t.k == Tk::Eol;
  }
}

bool TokenSource::CaseMatches(const Tok& at) {
  bool hit = false;
  for (;;) {
    // Every value in the list is read, and the case matches if any one of them equals the select's
    // value.
    if (CondOr(at) == selections_.back().value) hit = true;
    if (RawPeek().k == Tk::Op && RawPeek().text == ","sv) {
      RawNext();
      continue;
    }
    break;
  }
  const Tok end = RawNext();
  if (end.k != Tk::Eol && end.k != Tk::Eof) Fail(at, "Garbage at the end of the line.");
  return hit;
}

int64_t TokenSource::CondExpr(const Tok& at) {
  const int64_t v = CondOr(at);
  const Tok& t = RawPeek();
  // The directive's line must end after the condition; its Eol is used up.
  if (t.k != Tk::Eol && t.k != Tk::Eof) Fail(at, "Garbage at the end of the line.");
  RawNext();
  return v;
}

int64_t TokenSource::CondOr(const Tok& at) {
  int64_t v = CondAnd(at);
  while (RawPeek().k == Tk::Word && (RawPeek().low == "or"sv || RawPeek().low == "xor"sv)) {
    // Both sides are always parsed, so the tokens are used up; there is no short-circuit.
    const bool isOr = RawNext().low == "or"sv;
    const int64_t r = CondAnd(at);
    // XOr is logical, so 1 XOr 2 gives 0 because both sides are nonzero.
    v = isOr ? (v || r) : ((v != 0) != (r != 0));
  }
  return v;
}

int64_t TokenSource::CondAnd(const Tok& at) {
  int64_t v = CondCompare(at);
  while (RawPeek().k == Tk::Word && RawPeek().low == "and"sv) {
    RawNext();
    const int64_t r = CondCompare(at);
    v = v && r;
  }
  return v;
}

int64_t TokenSource::CondCompare(const Tok& at) {
  if (RawPeek().k == Tk::Word && RawPeek().low == "not"sv) {
    RawNext();
    // Not binds looser than a comparison, so "Not 1 = 2" is Not (1 = 2), which gives 1.
    if (++condDepth_ > 300) Fail(at, "The condition is nested too deeply.");
    const int64_t v = !CondCompare(at);
    --condDepth_;
    return v;
  }
  const int64_t a = CondSum(at);
  const Tok& t = RawPeek();
  if (t.k != Tk::Op) return a;
  const std::string_view op = t.text;
  if (op != "="sv && op != "<>"sv && op != "<"sv && op != ">"sv && op != "<="sv && op != ">="sv) return a;
  RawNext();
  const int64_t b = CondSum(at);
  // A comparison gives 0 or 1, and only one is allowed: "1 < 2 < 3" leaves "< 3" for the caller to
  // refuse.
  if (op == "="sv) return a == b;
  if (op == "<>"sv) return a != b;
  if (op == "<"sv) return a < b;
  if (op == ">"sv) return a > b;
  if (op == "<="sv) return a <= b;
  return a >= b;
}

int64_t TokenSource::CondSum(const Tok& at) {
  int64_t v = CondPrimary(at);
  while (RawPeek().k == Tk::Op && (RawPeek().text == "+"sv || RawPeek().text == "-"sv)) {
    const bool plus = RawNext().text == "+"sv;
    const int64_t r = CondPrimary(at);
    // The sum is done unsigned, so overflow wraps.
    v = plus ? int64_t(uint64_t(v) + uint64_t(r)) : int64_t(uint64_t(v) - uint64_t(r));
  }
  return v;
}

int64_t TokenSource::CondPrimary(const Tok& at) {
  struct Nesting {
    int& depth;
    ~Nesting() { --depth; }
  } nesting{++condDepth_};
  if (condDepth_ > 300) Fail(at, "The condition is nested too deeply.");
  const Tok t = RawNext();
  if (t.k == Tk::Num) {
    try {
      const std::string text(t.text);
      // "$FF" gives 255; all 64 bits are accepted, so "$FFFFFFFFFFFFFFFF" gives -1. A decimal
      // number out of the int64 range throws and becomes "Bad number".
      if (text[0] == '$') return int64_t(std::stoull(text.substr(1), nullptr, 16));
      return std::stoll(text);
    } catch (...) {
      Fail(at, "Bad number: " + t.text);
    }
  }
  if (t.k == Tk::Op && t.text == "("sv) {
    const int64_t v = CondOr(at);
    if (RawNext().text != ")"sv) Fail(at, "Missing ')'.");
    return v;
  }
  if (t.k == Tk::Op && t.text == "-"sv) return -CondPrimary(at);
  if (t.k == Tk::Word && t.low == "defined"sv) {
    if (RawNext().text != "("sv) Fail(at, "Syntax error.");
    const Tok name = RawNext();
    if (name.k != Tk::Word) Fail(at, "Syntax error.");
    if (RawNext().text != ","sv) Fail(at, "Syntax error.");
    const Tok kind = RawNext();
    int64_t k = 0;
    // Defined(name, #kind): the kind must be a known constant, and the hook decides whether the
    // name is defined as that kind.
    if (kind.k != Tk::Word || !hooks_.ConstantValue(kind.low, k))
      Fail(at, "Constant not found: " + kind.text + ".");
    if (RawNext().text != ")"sv) Fail(at, "Missing ')'.");
    return hooks_.IsDefined(name.low, k) ? 1 : 0;
  }
  // A word beginning with "#" is a constant.
  if (t.k == Tk::Word && t.low[0] == '#') {
    int64_t v = 0;
    if (!hooks_.ConstantValue(t.low, v)) Fail(at, "Constant not found: " + t.text + ".");
    return v;
  }
  Fail(at, "A constant expression is expected.");
}

void TokenSource::DefineMacro(const Tok& at) {
  const Tok name = RawNext();
  // A name starting with "#" or "*" is a constant or a pointer and can't name a macro.
  if (name.k != Tk::Word || name.low[0] == '#' || name.low[0] == '*')
    Fail(at, "A macro name is expected.");
  Macro m;
  if (RawPeek().k == Tk::Op && RawPeek().text == "("sv) {
    RawNext();
    m.hasParens = true;
    while (!(RawPeek().k == Tk::Op && RawPeek().text == ")"sv)) {
      const Tok p = RawNext();
      if (p.k != Tk::Word) Fail(at, "Macro parameters are names.");
      m.params.emplace_back(p.low);
      m.defaults.emplace_back();
      if (RawPeek().k == Tk::Op && RawPeek().text == "="sv) {
        // A default: the tokens up to the next "," or ")" outside brackets.
        RawNext();
        int level = 0;
        for (;;) {
          const Tok& d = RawPeek();
          if (d.k == Tk::Eol || d.k == Tk::Eof) Fail(at, "Missing ')'.");
          // Brackets are counted, so "p = f(1, 2)" keeps "f(1, 2)" as one default.
          if (d.k == Tk::Op && level == 0 && (d.text == ","sv || d.text == ")"sv)) break;
          if (d.k == Tk::Op && (d.text == "("sv || d.text == "["sv)) ++level;
          if (d.k == Tk::Op && (d.text == ")"sv || d.text == "]"sv)) --level;
          m.defaults.back().push_back(RawNext());
        }
        if (m.defaults.back().empty()) Fail(at, "A default value is expected.");
      } else if (!m.defaults.empty() && m.defaults.size() > 1 && !m.defaults[m.defaults.size() - 2].empty()) {
        Fail(at, "A macro parameter without a default can't follow one with a default.");
      }
      if (RawPeek().k == Tk::Op && RawPeek().text == ","sv) RawNext();
      else if (!(RawPeek().k == Tk::Op && RawPeek().text == ")"sv)) Fail(at, "Missing ')'.");
    }
    RawNext();
  }
  bool start = false;
  for (;;) {
    Tok t = RawNext();
    if (t.k == Tk::Eof) Fail(at, "'Macro' without 'EndMacro'.");
    // EndMacro counts only at the start of a statement.
    if (t.k == Tk::Word && t.low == "endmacro"sv && start) break;
    start = t.k == Tk::Eol;
    m.body.push_back(std::move(t));
  }
  while (!m.body.empty() && m.body.front().k == Tk::Eol) m.body.erase(m.body.begin());
  while (!m.body.empty() && m.body.back().k == Tk::Eol) m.body.pop_back();
  // The name is keyed within the current module; a second macro with the same key fails.
  if (macros_.count(modules_.Key(name.low))) Fail(at, "Macro already declared: " + name.text + ".");
  modules_.Declared(Item::Macro, name.low);
  macros_[modules_.Key(name.low)] = std::move(m);
}

// Replaces a macro's name (and arguments) by its body; false for a macro with
// parameters written without them.
bool TokenSource::Expand(const Tok& word, const std::string& key) {
  const Macro& m = macros_.find(key)->second;
  // A chain of macros expanding macros stops after 64 levels, and the whole run after a million
  // expansions.
  if (word.macroDepth >= 64 || ++expansions_ > 1'000'000)
    Fail(word, "Macro expansions never end: " + word.text + ".");
  std::vector<std::vector<Tok>> args;
  if (m.hasParens) {
    if (!(RawPeek().k == Tk::Op && RawPeek().text == "("sv)) return false;
    RawNext();
    args.emplace_back();
    int level = 0;
    for (;;) {
      Tok t = RawNext();
      if (t.k == Tk::Eol || t.k == Tk::Eof) Fail(word, "Missing ')'.");
      if (t.k == Tk::Op && (t.text == "("sv || t.text == "["sv)) ++level;
      if (t.k == Tk::Op && (t.text == ")"sv || t.text == "]"sv)) {
        if (level == 0) break;
        --level;
      }
      if (t.k == Tk::Op && t.text == ","sv && level == 0) {
        args.emplace_back();
        continue;
      }
      args.back().push_back(std::move(t));
    }
    // "M()" gives no arguments rather than one empty argument.
    if (args.size() == 1 && args[0].empty()) args.clear();
    // Arguments left out take their defaults.
    while (args.size() < m.params.size() && !m.defaults[args.size()].empty())
      args.push_back(m.defaults[args.size()]);
    if (args.size() != m.params.size()) Fail(word, "Incorrect number of parameters.");
  }
  // The count is kept per macro and starts at 1, for MacroExpandedCount.
  const int count = ++expandedCounts_[key];
  std::vector<Tok> out;
  // Every token produced is reported at the place of use and one level deeper, which is what the
  // depth limit counts.
  auto place = [&](Tok t) {
    t.file = word.file;
    t.line = word.line;
    t.macroDepth = word.macroDepth + 1;
    return t;
  };
  auto param = [&](std::string_view low) -> const std::vector<Tok>* {
    for (size_t i = 0; i < m.params.size(); ++i)
      if (m.params[i] == low) return &args[i];
    return nullptr;
  };
  size_t lastSpan = 1;  // the tokens the last word of the body gave
  for (const Tok& b : m.body) {
    // "a#b" glues the word after "#" (a parameter's text or the word itself)
    // to what comes before it.
    if (b.k == Tk::Word && b.glued && b.low[0] == '#' && b.low.size() > 1 && !out.empty() &&
        (out.back().k == Tk::Word || out.back().k == Tk::Num)) {
      std::string_view text = b.text.substr(1), low = b.low.substr(1);
      std::string joinedText(out.back().text), joinedLow(out.back().low);
      // Words are joined; joining other text (or a macro's name, whose
      // text comes later) would need the line cut again.
      const std::vector<Tok>* a = param(low);
      // A join fails when the parameter is more than one word or number, when the last body word
      // gave several tokens, or when either side names a macro.
      if ((a && (a->size() != 1 || ((*a)[0].k != Tk::Word && (*a)[0].k != Tk::Num))) || lastSpan != 1 ||
          !MacroKey(out.back().low).empty() || (!a && !MacroKey(low).empty()))
        Fail(word, "Not supported by the test runtime: '#' joining more than a word to a word.");
      if (a) {
        for (const Tok& part : *a) {
          joinedText += part.text;
          joinedLow += part.low;
        }
      } else {
        joinedText += text;
        joinedLow += low;
      }
      out.back().text = files_.arena.Keep(joinedText);
      out.back().low = files_.arena.Keep(joinedLow);
      out.back().k = Tk::Word;
      continue;
    }
    lastSpan = 1;
    if (b.k == Tk::Word && b.low == "macroexpandedcount"sv) {
      Tok n = place(b);
      n.k = Tk::Num;
      n.text = n.low = files_.arena.Keep(std::to_string(count));
      out.push_back(std::move(n));
      continue;
    }
    const std::vector<Tok>* a = b.k == Tk::Word ? param(b.low) : nullptr;
    if (!a) {
      out.push_back(place(b));
      continue;
    }
    for (const Tok& part : *a) out.push_back(place(part));
    lastSpan = a->size();
  }
  // The tokens go in front of any tokens already pending, in their own order, so nested expansions
  // are read before the rest of the outer body.
  for (auto it = out.rbegin(); it != out.rend(); ++it) pending_.push_front(std::move(*it));
  return true;
}

// A file name: strings and string constants joined by "+", up to the end
// of the line.
std::string TokenSource::FileNameExpr(const Tok& at) {
  std::string name;
  for (;;) {
    const Tok t = RawNext();
    std::string value;
    if (t.k == Tk::Str) {
      name += t.text;
    } else if (t.k == Tk::Word && t.low[0] == '#') {
      if (!hooks_.StringConstant(t, value)) Fail(at, "A string constant is expected: " + t.text + ".");
      name += value;
    } else {
      Fail(at, "A file name is expected.");
    }
    // Parts joined by "+" make one name.
    if (RawPeek().k != Tk::Op || RawPeek().text != "+"sv) break;
    RawNext();
  }
  const Tok end = RawNext();
  if (end.k != Tk::Eol && end.k != Tk::Eof) Fail(at, "Garbage at the end of the line.");
  return name;
}

void TokenSource::Include(const Tok& at, bool once) {
  const std::string written = FileNameExpr(at);
  // More than 64 files open at once fail.
  if (stack_.size() > 64) Fail(at, "Too many nested include files.");
  std::string file = Normalized(written);
  std::string path;
  // A path beginning with "/" is used as it is; any other path is taken relative to IncludePath if
  // it is set, or else to the including file's folder.
  if (!file.empty() && file[0] == '/') {
    path = file;
  } else {
    const std::string base = includePath_.empty()
                                 ? Folder(files_.names[size_t(stack_.back().file)])
                                 : includePath_;
    path = base + file;
  }
  // A path not found beside the including file is taken from the main
  // file's folder, where the compiler starts.
  if (includePath_.empty() && !(!file.empty() && file[0] == '/')) {
    // The main file's folder is tried only from within an included file, and only when the first
    // path can't be opened.
    if (!std::ifstream(path) && stack_.size() > 1) {
      const std::string fromMain = Folder(files_.names[0]) + file;
      if (std::ifstream(fromMain)) path = fromMain;
    }
  }
  // XIncludeFile skips a file that has already been read, compared by canonical path.
  if (once && included_.count(Canonical(path))) return;
  const int index = files_.Load(path);
  if (index < 0) Fail(at, "File not found: " + written);
  // Every include is recorded, so a later XIncludeFile of a file read by IncludeFile is skipped
  // too.
  included_.insert(Canonical(path));
  stack_.push_back(FilePos{index, 0});
}

}  // namespace qblx::pbrun
