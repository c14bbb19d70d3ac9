#include "foundation/source_passes.h"

#include <algorithm>
#include <unordered_set>

#include "foundation/block_tracker.h"
#include "foundation/line_store.h"
#include "foundation/line_words.h"
#include "foundation/run_context.h"
#include "foundation/scanner.h"

namespace qblx {

using namespace std::literals;

namespace {

// The continuation marker: a word that is exactly "_".
bool IsMarker(const Token& token) {
  return token.Type == kPbscTypeIdentifier && token.Text == u"_"sv;
}

// After the current token: the word of a following "." and word, or "".
Str DottedTypeAfterCurrent(const TokenList& tokens) {
  if (tokens.NextTokenType(1) == kPbscTypeOther && tokens.NextTokenText(kPbscTypeAny, 1) == u"."sv &&
      tokens.NextTokenType(2) == kPbscTypeIdentifier)
    return tokens.NextTokenText(kPbscTypeAny, 2);
  return Str();
}

// The words that declare variables, with the type they may carry after a
// "." (Define.Point ...); most words fail at their first letter.
bool IsDeclaringWord(StrView word) {
  if (word.empty()) return false;
  switch (LowerChar(word[0])) {
    case u'p':
      return SameText(word, u"Protected");
    case u'd':
      return SameText(word, u"Define");
    case u'g':
      return SameText(word, u"Global");
    case u's':
      return SameText(word, u"Shared") || SameText(word, u"Static");
    case u't':
      return SameText(word, u"Threaded");
    default:
      return false;
  }
}

// Appends `text` to `set` lower-cased; false when it was there already.
bool InsertLowered(std::unordered_set<Str>& set, StrView text) {
  return set.insert(Lower(text)).second;
}

// The texts that make any line a candidate for translation: "=" and "*"
// anywhere, and words that may stand inside another one.
constexpr uint32_t kCandidateTexts = line_word::kEquals | line_word::kStar |
                                     line_word::kNewObject | line_word::kFreeObject |
                                     line_word::kInclude | line_word::kProcedure;

// The texts CollectObjectVariables looks for: the words that move its state
// (Class, EndClass, Procedure, EndProcedure, Method, EndMethod, Structure,
// EndStructure), Shared, and a typed name, which always takes a "."
// (*p.Shape, or Define.Shape before the pointer). A name without "*" is typed
// only with a structure, which the model must hold first.
bool MayDeclareObjectVariable(const SourceLine& line, bool structuresKnown) {
  constexpr uint32_t kStateWords = line_word::kClass | line_word::kProcedure |
                                   line_word::kMethod | line_word::kStructure |
                                   line_word::kShared;
  constexpr uint32_t kTypedPointerTexts = line_word::kStar | line_word::kDot;
  const uint32_t found = FindLineWords(line, kStateWords | kTypedPointerTexts);
  if ((found & kStateWords) != 0 || (found & kTypedPointerTexts) == kTypedPointerTexts)
    return true;
  return structuresKnown && (found & line_word::kDot) != 0;
}

// A constant is declared by a comment starting with kDeclaration or defined
// by a word starting with "#" followed by "=".
constexpr StrView kDeclaration = u"; Constant = ";

bool MayDefineConstant(StrView text) {
  const size_t hash = FindChar(text, u'#');
  if (hash != StrView::npos && FindChar(text, u'=', hash) != StrView::npos) return true;
  for (size_t at = FindChar(text, kDeclaration[0]); at != StrView::npos;
       at = FindChar(text, kDeclaration[0], at + 1))
    if (text.substr(at, kDeclaration.size()) == kDeclaration) return true;
  return false;
}

// A continuation marker is a word that is exactly "_", so the "_" is not
// followed by a character that would continue the word.
bool MayHoldMarker(StrView text) {
  for (size_t at = FindChar(text, u'_'); at != StrView::npos; at = FindChar(text, u'_', at + 1)) {
    if (at + 1 == text.size()) return true;
    const char16_t next = text[at + 1];
    const bool wordChar = (next >= u'a' && next <= u'z') || (next >= u'A' && next <= u'Z') ||
                          (next >= u'0' && next <= u'9') || next == u'_' || next == u'$';
    if (!wordChar) return true;
  }
  return false;
}

}  // namespace

void MarkPlainLines(RunContext& ctx) {
  BlockTracker blocks;
  TokenList& tokens = ctx.LineTokens;
  // Once the program has a structure, a typed name ("s.Slot") and a
  // backslash may reach an object through it.
  bool structures = !ctx.Structures.empty();
  for (size_t lineIndex = 0; lineIndex < ctx.SourceLines.size(); ++lineIndex) {
    SourceLine& line = ctx.SourceLines[lineIndex];
    // A line with a block word is a candidate; the blocks stay open across
    // lines.
    bool candidate = false;
    if (HasLineWords(line, line_word::kClass | line_word::kWith | line_word::kMacro) &&
        TokenizeSourceLine(ctx, lineIndex)) {
      blocks.StartLine();
      for (size_t i = 0; i < tokens.size(); ++i) {
        tokens.current = ptrdiff_t(i);
        switch (blocks.Update(tokens, i, lineIndex)) {
          case BlockWord::kClass:
          case BlockWord::kEndClass:
          case BlockWord::kWith:
          case BlockWord::kEndWith:
          case BlockWord::kMacro:
          case BlockWord::kEndMacro:
            candidate = true;
            break;
          default:
            break;
        }
      }
    }
    if (!structures && HasLineWords(line, line_word::kStructure)) structures = true;
    const uint32_t texts = structures ? kCandidateTexts | line_word::kStructure |
                                            line_word::kShared | line_word::kDot |
                                            line_word::kBackslash
                                      : kCandidateTexts | line_word::kShared;
    // The other texts matter only where no block is open; a macro's body
    // reads its parameters, which may stand for objects and classes.
    if (!candidate && !blocks.inClass && !blocks.withActive && !blocks.inMacro &&
        !HasLineWords(line, texts))
      line.Kind = LineKind::Plain;
  }
}

void CollectConstants(RunContext& ctx) {
  std::unordered_set<Str> known;
  for (const ConstantEntry& entry : ctx.SourceConstants) InsertLowered(known, entry.Name);
  auto add = [&](Str name, Str value) {
    if (InsertLowered(known, name))
      ctx.SourceConstants.push_back({std::move(name), std::move(value)});
  };

  TokenList& tokens = ctx.LineTokens;
  for (size_t lineIndex = 0; lineIndex < ctx.SourceLines.size(); ++lineIndex) {
    const SourceLine& line = ctx.SourceLines[lineIndex];
    if (line.Kind == LineKind::Plain || FindChar(line.Text, u'#') == Str::npos) continue;
    if (ctx.skipIrrelevantLines && !MayDefineConstant(line.Text)) continue;
    if (!TokenizeSourceLine(ctx, lineIndex)) continue;
    for (size_t i = 0; i < tokens.size(); ++i) {
      tokens.current = ptrdiff_t(i);
      const Token& token = tokens[i];
      if (token.Type == kPbscTypeComment &&
          StrView(token.Text).substr(0, kDeclaration.size()) == kDeclaration) {
        // "; Constant = #Name = value": the 2nd and 3rd "="-separated fields.
        StrView rest = StrView(token.Text).substr(kDeclaration.size());
        const size_t end = rest.find(u'=');
        const StrView name = rest.substr(0, end);
        StrView value;
        if (end != StrView::npos) {
          value = rest.substr(end + 1);
          value = value.substr(0, value.find(u'='));
        }
        add(TrimBlanks(name), TrimBlanks(value));
      } else if (token.Type == kPbscTypeIdentifier && !token.Text.empty() &&
                 token.Text[0] == u'#' && tokens.NextTokenType(1) == kPbscTypeOther &&
                 tokens.NextTokenText(kPbscTypeAny, 1) == u"="sv) {
        Str value = tokens.NextTokenText(kPbscTypeAny, 2);
        std::erase(value, u'"');
        add(token.Text.str(), std::move(value));
      }
    }
  }
}

void JoinContinuationLines(RunContext& ctx) {
  TokenList& tokens = ctx.LineTokens;
  auto hasMarker = [&](size_t lineIndex) {
    const Str& text = ctx.SourceLines[lineIndex].Text;
    if (FindChar(text, u'_') == Str::npos) return false;
    if (ctx.skipIrrelevantLines && !MayHoldMarker(text)) return false;
    if (!TokenizeSourceLine(ctx, lineIndex)) return false;
    for (const Token& token : tokens.items)
      if (IsMarker(token)) return true;
    return false;
  };

  const size_t lineCount = ctx.SourceLines.size();
  size_t lineIndex = 0;
  while (lineIndex < lineCount) {
    const size_t first = lineIndex;
    // A marker on the last line has nothing to join; the line stays.
    if (first + 1 >= lineCount || !hasMarker(first)) {
      ++lineIndex;
      continue;
    }
    // Move the code of each continuation line into `collected`; a line keeps
    // only its comment. A statement still open at the end of the file ends
    // with the last line, so its collected text is not lost.
    Str collected;
    size_t last = first;
    bool continued = true;
    while (continued && last + 1 < lineCount) {
      ++last;
      continued = false;
      if (!TokenizeSourceLine(ctx, last)) continue;
      for (size_t i = 0; i < tokens.size() && tokens[i].Type != kPbscTypeComment; ++i) {
        tokens.current = ptrdiff_t(i);
        Token& token = tokens[i];
        if (IsMarker(token))
          continued = true;
        else
          collected += token.Text;
        Blank(token);
      }
      JoinTokens(ctx, last);
    }
    // The first marker of the first line takes the collected text.
    TokenizeSourceLine(ctx, first);
    for (size_t i = 0; i < tokens.size(); ++i) {
      if (IsMarker(tokens[i])) {
        tokens.current = ptrdiff_t(i);
        tokens[i].Text = std::move(collected);
        break;
      }
    }
    JoinTokens(ctx, first);
    lineIndex = last + 1;
  }
}

WrittenPlace WrittenPlaceOf(RunContext& ctx, const SourceLineList& written, int64_t line,
                            int64_t column) {
  const WrittenPlace same{line, column};
  if (line < 0 || size_t(line) + 1 >= written.size()) return same;
  auto isMarker = [](const TokenView& t) {
    return t.Type == kPbscTypeIdentifier && t.Text == u"_"sv;
  };
  std::vector<TokenView> views;
  const StrView first = written[size_t(line)].Text;
  if (!ScanLineTokens(ctx, first, views)) return same;
  // The join put the continuation lines' code in place of the first marker.
  auto marker = std::find_if(views.begin(), views.end(), isMarker);
  if (marker == views.end()) return same;
  int64_t offset = column - 1 - int64_t(marker->Text.data() - first.data());
  if (offset < 0) return same;
  for (size_t k = size_t(line) + 1; k < written.size(); ++k) {
    const StrView text = written[k].Text;
    if (!ScanLineTokens(ctx, text, views) || views.empty()) break;
    bool continued = false;
    for (const TokenView& t : views) {
      if (t.Type == kPbscTypeComment) break;
      if (isMarker(t)) {
        continued = true;
        continue;
      }
      if (offset < int64_t(t.Text.size()))
        return WrittenPlace{int64_t(k), int64_t(t.Text.data() - text.data()) + offset + 1};
      offset -= int64_t(t.Text.size());
    }
    if (!continued) break;
  }
  return same;
}

namespace {

size_t TextLength(const SourceLineList& lines) {
  size_t length = 0;
  for (const SourceLine& line : lines) length += line.Text.size();
  return length;
}

}  // namespace

void JoinContinuationLinesOfMarkedLines(RunContext& ctx) {
  // A join drops at least its "_" markers, so an unchanged length means
  // unchanged lines, whose marks are those already made.
  const size_t length = TextLength(ctx.SourceLines);
  JoinContinuationLines(ctx);
  if (ctx.skipIrrelevantLines && TextLength(ctx.SourceLines) == length) return;
  for (SourceLine& line : ctx.SourceLines) line.Kind = LineKind::Code;
  MarkPlainLines(ctx);
}

namespace {

// The word of a Structure statement at token `at`: the keyword starts a
// statement.
bool StartsStatement(const TokenList& tokens, size_t at) {
  const ptrdiff_t before = tokens.FindNonBlank(ptrdiff_t(at), -1, kPbscTypeAny, 1);
  return before < 0 || IsOther(tokens[size_t(before)], u":");
}

// The type of the main code's variable `name` that a Shared statement makes
// visible: the last record of that name outside procedures; "" when none.
Str SharedType(const RunContext& ctx, StrView name) {
  for (size_t k = ctx.ObjectVariables.size(); k-- > 0;) {
    const ObjectVariable& variable = ctx.ObjectVariables[k];
    if (!variable.InRoutine && SameText(variable.VarName, name)) return variable.ClassName;
  }
  return Str();
}

class ObjectVariableCollector {
 public:
  ObjectVariableCollector(RunContext& ctx, int64_t depth)
      : ctx_(ctx), tokens_(ctx.LineTokens), depth_(depth) {}

  void Run() {
    for (size_t lineIndex = 0; lineIndex < ctx_.SourceLines.size(); ++lineIndex) {
      const SourceLine& line = ctx_.SourceLines[lineIndex];
      if (line.Kind == LineKind::Plain) continue;
      if (ctx_.skipIrrelevantLines &&
          !MayDeclareObjectVariable(line, !ctx_.Structures.empty()))
        continue;
      if (!TokenizeSourceLine(ctx_, lineIndex)) continue;
      keyword_.clear();
      blocks_.StartLine();
      const bool structureWords = structure_ || HasLineWords(line, line_word::kStructure);
      for (size_t i = 0; i < tokens_.size(); ++i) {
        tokens_.current = ptrdiff_t(i);
        const Token& token = tokens_[i];
        if (token.Type == kPbscTypeOther) {
          if (token.Text == u":"sv) keyword_.clear();  // a new statement
          continue;
        }
        if (token.Type != kPbscTypeIdentifier) continue;
        if (blocks_.Update(tokens_, i, lineIndex) != BlockWord::kNone) continue;
        if (structureWords && StructureWord(i)) continue;
        if (structure_) {
          Field(i);
        } else if (IsDeclaringWord(token.Text)) {
          keyword_ = token.Text;
          declaredType_ = DottedTypeAfterCurrent(tokens_);  // Define.Point ...
        } else if (blocks_.currentClass.empty() || blocks_.inBody) {
          // Names in a class body outside methods are attributes.
          Variable(lineIndex, i);
        }
      }
    }
  }

 private:
  // Structure and EndStructure; true when token `at` was one of them.
  bool StructureWord(size_t at) {
    const Token& token = tokens_[at];
    if (SameText(token.Text, u"EndStructure")) {
      structure_ = false;
      return true;
    }
    if (!SameText(token.Text, u"Structure") || !StartsStatement(tokens_, at)) return false;
    const ptrdiff_t name = tokens_.FindNonBlank(ptrdiff_t(at), +1, kPbscTypeAny, 1);
    if (name < 0 || tokens_[size_t(name)].Type != kPbscTypeIdentifier) return true;
    StructureEntry entry;
    entry.Name = tokens_[size_t(name)].Text;
    const ptrdiff_t extends = tokens_.FindNonBlank(name, +1, kPbscTypeAny, 1);
    const ptrdiff_t parent = tokens_.FindNonBlank(name, +1, kPbscTypeAny, 2);
    if (extends >= 0 && parent >= 0 && SameText(tokens_[size_t(extends)].Text, u"Extends"))
      entry.Parent = tokens_[size_t(parent)].Text;
    ctx_.Structures.push_back(std::move(entry));
    structure_ = true;
    return true;
  }

  // A field written "name.Type" or "*name.Type" (also behind Array, List
  // or Map) in the structure being read.
  void Field(size_t at) {
    const Str type = DottedTypeAfterCurrent(tokens_);
    if (type.empty()) return;
    StrView name = tokens_[at].Text;
    if (name.starts_with(u'*')) name.remove_prefix(1);
    ctx_.Structures.back().Fields.push_back(StructureField{Str(name), type});
  }

  // The name at token `at` outside structures: recorded when its type is a
  // class (pointers only) or a structure.
  void Variable(size_t lineIndex, size_t at) {
    const Token& token = tokens_[at];
    const bool pointer = token.Text.starts_with(u'*');
    // Only a structure types a name without "*".
    if (pointer ? SameText(token.Text, u"*This") : ctx_.Structures.empty()) return;
    Str type = DottedTypeAfterCurrent(tokens_);  // *shape.Circle, slots.Slot()
    if (pointer && type.empty() && !keyword_.empty()) type = declaredType_;
    if (type.empty() && SameText(keyword_, u"Shared")) type = SharedType(ctx_, token.Text);
    if (type.empty()) return;
    const bool isClass = FindClass(ctx_, type) != nullptr;
    if (!(pointer && isClass) && !FindStructure(ctx_, type)) return;
    if (!pointer) {
      // A field or member behind "\", or a structure name after "." or "@".
      const ptrdiff_t before = tokens_.FindNonBlank(ptrdiff_t(at), -1, kPbscTypeAny, 1);
      if (before >= 0 && tokens_[size_t(before)].Type == kPbscTypeOther &&
          tokens_[size_t(before)].Text != u":"sv && tokens_[size_t(before)].Text != u","sv &&
          tokens_[size_t(before)].Text != u"("sv)
        return;
    }
    ObjectVariable variable;
    variable.VarName = token.Text;
    variable.ClassName = std::move(type);
    variable.LineIndex = int64_t(lineIndex);
    variable.TokenIndex = int64_t(at);
    variable.InRoutine = blocks_.inBody;
    variable.EnclosingClass = blocks_.currentClass;
    // Global and Threaded variables are seen inside procedures; keywords in
    // any letter case.
    variable.IsGlobal = SameText(keyword_, u"Global"sv) || SameText(keyword_, u"Threaded"sv);
    variable.Depth = depth_;
    ctx_.ObjectVariables.push_back(std::move(variable));
  }

  RunContext& ctx_;
  TokenList& tokens_;
  int64_t depth_;
  BlockTracker blocks_;
  Str keyword_;
  Str declaredType_;
  bool structure_ = false;  // inside Structure ... EndStructure
};

}  // namespace

void CollectObjectVariables(RunContext& ctx, int64_t depth) {
  ObjectVariableCollector(ctx, depth).Run();
}

const StructureEntry* FindStructure(const RunContext& ctx, StrView name) {
  if (name.empty()) return nullptr;
  for (const StructureEntry& entry : ctx.Structures)
    if (SameText(entry.Name, name)) return &entry;
  return nullptr;
}

const StructureField* FindStructureField(const RunContext& ctx, StrView structure,
                                         StrView name) {
  const StructureEntry* entry = FindStructure(ctx, structure);
  // A chain of Extends that loops ends after as many steps as there are
  // structures.
  for (size_t steps = 0; entry && steps <= ctx.Structures.size(); ++steps) {
    for (const StructureField& field : entry->Fields)
      if (SameText(field.Name, name)) return &field;
    entry = FindStructure(ctx, entry->Parent);
  }
  return nullptr;
}

}  // namespace qblx
