#include "preprocessor/method_bodies.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

#include "foundation/block_tracker.h"
#include "foundation/contracts.h"
#include "foundation/line_words.h"
#include "foundation/member_uses.h"
#include "foundation/module_scopes.h"
#include "foundation/run_context.h"
#include "foundation/scanner.h"
#include "foundation/source_passes.h"

namespace qblx {

using namespace std::literals;

namespace {

constexpr StrView kBackslash = u"\\";

// First class of the model named `name`; an empty name names none.
const ClassEntry* LookUpClass(RunContext& ctx, StrView name) {
  return name.empty() ? nullptr : FindClass(ctx, name);
}

// A line that holds none of the words a pass can react to in its present
// state can neither change nor move that state, so it is not tokenized.
bool MayConcern(const RunContext& ctx, const SourceLine& line, uint32_t wanted) {
  return !ctx.skipIrrelevantLines || HasLineWords(line, wanted);
}

// The n-th non-blank token before (step -1) or after (step +1) token i.
const Token* Neighbour(const TokenList& tokens, size_t i, int step, int64_t n) {
  const ptrdiff_t j = tokens.FindNonBlank(ptrdiff_t(i), step, kPbscTypeAny, n);
  return j < 0 ? nullptr : &tokens.items[size_t(j)];
}

StrView NeighbourText(const TokenList& tokens, size_t i, int step, int64_t n) {
  const Token* token = Neighbour(tokens, i, step, n);
  return token ? StrView(token->Text) : StrView();
}

// The next word after token i, or "".
Str NextWord(const TokenList& tokens, size_t i) {
  const ptrdiff_t j = tokens.FindNonBlank(ptrdiff_t(i), +1, kPbscTypeIdentifier, 1);
  return j < 0 ? Str() : tokens.items[size_t(j)].Text.str();
}

// The model entry of the class a tracker stands in, looked up once at its
// Class word.
class ClassEntryOf {
 public:
  // Follows Class and EndClass; true when `word` was one of them.
  bool See(RunContext& ctx, BlockWord word, const BlockTracker& blocks) {
    if (word == BlockWord::kClass) {
      entry_ = LookUpClass(ctx, blocks.currentClass);
      return true;
    }
    if (word == BlockWord::kEndClass) {
      entry_ = nullptr;
      return true;
    }
    return false;
  }
  const ClassEntry* entry() const { return entry_; }

 private:
  const ClassEntry* entry_ = nullptr;
};

// Text before the first occurrence of `c` (all of it when there is none).
StrView CutBefore(StrView text, char16_t c) {
  const size_t at = text.find(c);
  return at == StrView::npos ? text : text.substr(0, at);
}

// Whether the backslash at token i follows the word Parent of a parent call.
bool AfterParentWord(const TokenList& tokens, size_t i) {
  const ptrdiff_t j = tokens.FindNonBlank(ptrdiff_t(i), -1, kPbscTypeAny, 1);
  return j >= 0 && IsParentWord(tokens, size_t(j));
}

bool Before(SourcePosition a, SourcePosition b) {
  return a.line < b.line || (a.line == b.line && a.token < b.token);
}

}  // namespace

// ---------------------------------------------------------------------------
// This as a pointer

void WriteThisAsPointer(RunContext& ctx) {
  // Method and EndMethod move the state; This matters only inside a method.
  BlockTracker blocks;
  TokenList& tokens = ctx.LineTokens;
  for (size_t line = 0; line < ctx.SourceLines.size(); ++line) {
    const SourceLine& source = ctx.SourceLines[line];
    if (source.Kind == LineKind::Plain ||
        !MayConcern(ctx, source,
                    blocks.inMethod ? line_word::kMethod | line_word::kThis : line_word::kMethod))
      continue;
    if (!TokenizeSourceLine(ctx, line)) continue;
    bool changed = false;
    blocks.StartLine();
    for (size_t i = 0; i < tokens.size(); ++i) {
      tokens.current = ptrdiff_t(i);
      Token& token = tokens.items[i];
      if (blocks.Update(tokens, i, line) != BlockWord::kNone) continue;
      if (blocks.inMethod && IsWord(token, u"This"sv)) {
        token.Text = u"*This";
        changed = true;
      }
    }
    if (changed) JoinTokensAsScanned(ctx, line);
  }
}

// ---------------------------------------------------------------------------
// Prefixes of private and protected members used through *This

namespace {

// The records that member names used through *This stand for in one class:
// first a private member of the class itself, then a protected one, each
// the first of its name (ignoring letter case) in the list of all members.
// Made once for the class whose methods are being read, instead of a walk
// over all its members at every name.
class HiddenMembers {
 public:
  // The index of `entry`'s members, made afresh when the class changes.
  const HiddenMembers& Of(const ClassEntry& entry) {
    if (entry_ == &entry) return *this;
    entry_ = &entry;
    size_t capacity = 16;
    while (capacity < 2 * entry.AllMembers.size()) capacity *= 2;
    slots_.assign(capacity, Slot{});
    for (const MemberEntry& member : entry.AllMembers) {
      const bool own =
          member.Prefix == HiddenPrefix::Private && SameText(member.Owner, entry.Name);
      const bool protect = !own && member.Prefix == HiddenPrefix::Protect;
      // An empty name marks a free slot; no word used through *This is empty.
      if ((!own && !protect) || member.Name.empty()) continue;
      Slot& slot = slots_[SlotOf(member.Name)];
      slot.name = member.Name;
      const MemberEntry*& first = own ? slot.own : slot.protect;
      if (!first) first = &member;
    }
    return *this;
  }

  const MemberEntry* Find(StrView name) const {
    if (name.empty()) return nullptr;
    const Slot& slot = slots_[SlotOf(name)];
    return slot.own ? slot.own : slot.protect;
  }

 private:
  struct Slot {
    StrView name;  // of the records below; empty: a free slot
    const MemberEntry* own = nullptr;
    const MemberEntry* protect = nullptr;
  };

  // The slot of `name`, or the free slot where it would go.
  size_t SlotOf(StrView name) const {
    const size_t mask = slots_.size() - 1;
    for (size_t at = NoCaseHash(name) & mask;; at = (at + 1) & mask) {
      const Slot& slot = slots_[at];
      if (slot.name.empty() || SameText(slot.name, name)) return at;
    }
  }

  const ClassEntry* entry_ = nullptr;
  std::vector<Slot> slots_;  // open addressing, at most half full
};

}  // namespace

void RenameHiddenMembers(RunContext& ctx) {
  BlockTracker blocks;
  ClassEntryOf currentClass;
  HiddenMembers hiddenMembers;
  Str withWord;  // the word after With, where the tracker keeps the whole statement
  TokenList& tokens = ctx.LineTokens;
  for (size_t line = 0; line < ctx.SourceLines.size(); ++line) {
    const SourceLine& source = ctx.SourceLines[line];
    if (source.Kind == LineKind::Plain) continue;
    // Class, EndClass, Method, EndMethod, With and EndWith move the state. A
    // member after a backslash matters only inside a method of a class, and
    // then only after *This or in a With *This block.
    constexpr uint32_t kStateWords = line_word::kClass | line_word::kMethod | line_word::kWith;
    if (ctx.skipIrrelevantLines) {
      const bool backslashMatters = blocks.inMethod && currentClass.entry();
      const uint32_t found = FindLineWords(
          source, backslashMatters ? kStateWords | line_word::kBackslash | line_word::kThis
                                   : kStateWords);
      if ((found & kStateWords) == 0 &&
          !((found & line_word::kBackslash) != 0 &&
            ((found & line_word::kThis) != 0 || withWord == u"*This"sv)))
        continue;
    }
    if (!TokenizeSourceLine(ctx, line)) continue;
    bool changed = false;
    blocks.StartLine();
    for (size_t i = 0; i < tokens.size(); ++i) {
      tokens.current = ptrdiff_t(i);
      Token& token = tokens.items[i];
      const BlockWord word = blocks.Update(tokens, i, line);
      if (currentClass.See(ctx, word, blocks)) continue;
      // Behind "*This\" a Procedure or Macro word is still a member's name.
      if (IsWord(token, u"Method"sv) || IsWord(token, u"EndMethod"sv)) continue;
      if (word == BlockWord::kWith) {
        withWord = NextWord(tokens, i);
      } else if (word == BlockWord::kEndWith) {
        withWord.clear();
      } else if (token.Type == kPbscTypeIdentifier && blocks.inMethod && currentClass.entry() &&
                 NeighbourText(tokens, i, -1, 1) == kBackslash &&
                 (NeighbourText(tokens, i, -1, 2) == u"*This"sv ||
                  // In a With *This block; the name of a Parent\ call is the
                  // parent's method, which TranslateParentCalls finds by name.
                  (withWord == u"*This"sv &&
                   !SameText(NeighbourText(tokens, i, -1, 2), u"Parent"sv)))) {
        if (const MemberEntry* member =
                hiddenMembers.Of(*currentClass.entry()).Find(token.Text)) {
          token.Text = PrefixText(*member) + member->Name;
          changed = true;
        }
      }
    }
    if (changed) JoinTokensAsScanned(ctx, line);
  }
}

// ---------------------------------------------------------------------------
// Object arguments

size_t ObjectVariableIndex::NoCaseHash::operator()(StrView text) const {
  return qblx::NoCaseHash(text);
}

ObjectVariableIndex::ObjectVariableIndex(const std::vector<ObjectVariable>& records,
                                         int64_t level) {
  for (size_t k = 0; k < records.size(); ++k) {
    const ObjectVariable& record = records[k];
    if (record.Depth < level) continue;  // declared in a file that includes this one
    Name& name = names_[record.VarName];
    const ptrdiff_t index = ptrdiff_t(k);
    const bool global = record.IsGlobal;
    const bool routine = record.InRoutine;
    if (record.Depth > level) {
      if (global || !routine) name.deeperOutside = index;
      if (global) name.deeperInside = index;
      continue;
    }
    const SourcePosition position{record.LineIndex, record.TokenIndex};
    if (name.runs.empty() || !Before(name.runs.back().back().position, position))
      name.runs.emplace_back();
    Run& run = name.runs.back();
    const ptrdiff_t here = ptrdiff_t(run.size());
    Record entry{index, position, -1, -1, -1};
    if (!run.empty()) {
      entry.lastOutside = run.back().lastOutside;
      entry.lastGlobal = run.back().lastGlobal;
      entry.lastRoutine = run.back().lastRoutine;
    }
    if (global || !routine) entry.lastOutside = here;
    if (global) entry.lastGlobal = here;
    if (routine) entry.lastRoutine = here;
    run.push_back(entry);
  }
}

ptrdiff_t ObjectVariableIndex::Find(StrView root, SourcePosition at, bool inProcedure,
                                    SourcePosition procedureStart) const {
  const auto found = names_.find(root);
  if (found == names_.end()) return -1;
  const Name& name = found->second;
  ptrdiff_t best = inProcedure ? name.deeperInside : name.deeperOutside;
  for (auto run = name.runs.rbegin(); run != name.runs.rend(); ++run) {
    // Runs come in list order: an earlier run cannot beat what was found.
    if (run->back().index < best) break;
    const auto end = std::partition_point(run->begin(), run->end(), [&](const Record& record) {
      return Before(record.position, at);
    });
    if (end == run->begin()) continue;
    const Record& last = *(end - 1);
    ptrdiff_t hit = -1;
    if (!inProcedure) {
      if (last.lastOutside >= 0) hit = (*run)[size_t(last.lastOutside)].index;
    } else {
      if (last.lastGlobal >= 0) hit = (*run)[size_t(last.lastGlobal)].index;
      if (last.lastRoutine >= 0) {
        const Record& routine = (*run)[size_t(last.lastRoutine)];
        if (Before(procedureStart, routine.position)) hit = std::max(hit, routine.index);
      }
    }
    if (hit >= 0) {
      best = std::max(best, hit);
      break;
    }
  }
  return best;
}

namespace {

struct ObjectArgumentPass {
  ObjectArgumentPass(RunContext& context, int64_t fileLevel) : ctx(context), level(fileLevel) {}

  RunContext& ctx;
  int64_t level;
  BlockTracker blocks;
  ClassEntryOf currentClass;
  // The With statements' expressions, joined until EndWith: unlike the
  // tracker's, a With inside a With block adds to the one before.
  Str withExpression;
  std::optional<ObjectVariableIndex> variables;  // built at the first lookup

  // The object expression in front of the backslash at token i.
  Str ObjectExpression(const TokenList& tokens, size_t i) const {
    const bool inWith = !withExpression.empty();
    size_t first = i;  // the expression's tokens: first to i - 1
    if (!inWith) {
      first = ExpressionStart(tokens, i);
    } else {
      int64_t depth = 0;
      for (size_t j = i; j-- > 0;) {
        const Token& token = tokens.items[j];
        // Inside a With block an operator or an unclosed "(" at depth 0 ends
        // the expression: in Str(\A()) the call stands alone inside the
        // brackets of Str.
        if (IsWord(token, u"Debug"sv) ||
            (token.Type == kPbscTypeOther && depth == 0 && token.Text != u")"sv &&
             token.Text != kBackslash))
          break;
        first = j;
        if (token.Text == u")"sv) ++depth;
        if (token.Text == u"("sv) --depth;
        // A pointer word at depth 0 starts an expression of its own, which
        // then does not belong to the With object.
        if (token.Type == kPbscTypeIdentifier && depth == 0 && !token.Text.empty() &&
            token.Text[0] == u'*')
          break;
      }
    }
    Str expression;
    for (size_t j = first; j < i; ++j) expression += TrimBlanksView(tokens.items[j].Text);
    if (inWith && (expression.empty() || expression[0] == u'\\'))
      expression = withExpression + expression;
    return expression;
  }

  // The class name of the object variable `root` at token i of `line`.
  Str VariableClass(StrView root, size_t line, size_t i) {
    if (!variables) variables.emplace(ctx.ObjectVariables, level);
    const ptrdiff_t k = variables->Find(root, {int64_t(line), int64_t(i)}, blocks.inBody,
                                        {blocks.bodyLine, blocks.bodyToken});
    return k < 0 ? Str() : ctx.ObjectVariables[size_t(k)].ClassName;
  }

  // Passes the object to the method called at the backslash token i; true
  // when the line changed.
  bool HandleCall(TokenList& tokens, size_t line, size_t i) {
    if (blocks.inMacro) {
      // A macro's parameter standing alone in front of the backslash.
      const ptrdiff_t root = tokens.FindNonBlank(ptrdiff_t(i), -1, kPbscTypeAny, 1);
      const Token* before = root < 0 ? nullptr : Neighbour(tokens, size_t(root), -1, 1);
      if (root >= 0 && blocks.IsMacroParameter(tokens[size_t(root)].Text) &&
          !(before && (before->Text == kBackslash || before->Text == u"."sv)))
        return MacroParameterCall(tokens, line, i, tokens[size_t(root)].Text);
    }
    const Str expression = ObjectExpression(tokens, i);
    if (expression.empty()) return false;

    // The root variable gives the class or structure; attributes and fields
    // along the chain move on to their own types. A root without "*" counts
    // as a variable typed with a structure only.
    const StrView text(expression);
    size_t cut = text.find(u'\\');
    const StrView root = CutBefore(CutBefore(text.substr(0, cut), u'('), u'.');
    if (root.empty() || (root[0] != u'*' && ctx.Structures.empty())) return false;
    const ClassEntry* entry = nullptr;
    Str structure;  // the structure the chain stands at, when no class
    auto moveTo = [&](StrView typeName) {
      entry = LookUpClass(ctx, typeName);
      structure.clear();
      if (!entry && !ctx.Structures.empty() && FindStructure(ctx, typeName))
        structure = typeName;
    };
    if (SameText(root, u"*This"sv))
      entry = currentClass.entry();
    else
      moveTo(VariableClass(root, line, i));
    if (root[0] != u'*' && structure.empty()) return false;
    while ((entry || !structure.empty()) && cut != StrView::npos) {
      const size_t next = text.find(u'\\', cut + 1);
      const StrView part = CutBefore(
          CutBefore(text.substr(cut + 1, next == StrView::npos ? StrView::npos : next - cut - 1),
                    u'('),
          u'.');
      cut = next;
      if (!entry) {
        const StructureField* field = FindStructureField(ctx, structure, part);
        if (!field) return false;
        moveTo(field->TypeName);
        continue;
      }
      for (const MemberEntry& member : entry->AllMembers) {
        if (!IsPrefixedName(member, part) || member.Kind != MemberKind::Attribute) continue;
        const StrView typeText = CutBefore(member.TypeText, u'(');
        const size_t dot = typeText.find(u'.');
        moveTo(dot == StrView::npos ? StrView() : typeText.substr(dot + 1));
        break;
      }
    }
    if (!entry) return false;

    const Token* nameToken = Neighbour(tokens, i, +1, 1);
    if (!nameToken) return false;
    const bool isMethod = std::any_of(
        entry->AllMembers.begin(), entry->AllMembers.end(), [&](const MemberEntry& member) {
          return IsPrefixedName(member, nameToken->Text) && IsMethodLike(member.Kind);
        });
    if (!isMethod) return false;
    return PassObject(tokens, i, expression);
  }

  // Puts `expression` first among the arguments of the call whose backslash
  // is token i; true when it found the call's "(".
  static bool PassObject(TokenList& tokens, size_t i, StrView expression) {
    int64_t depth = 0;
    for (size_t j = i + 1; j < tokens.size(); ++j) {
      Token& token = tokens.items[j];
      if (token.Type != kPbscTypeOther) continue;
      if (token.Text == u")"sv) --depth;
      if (token.Text != u"("sv || ++depth != 1) continue;
      const bool noArguments = NeighbourText(tokens, j, +1, 1) == u")"sv;
      token.Text = u"(" + Str(expression) + (noArguments ? u"" : u", ");
      return true;
    }
    return false;
  }

  // A member called on a parameter of a macro. Whatever object the macro is
  // given, a method takes that same object first, so the parameter is
  // passed when the member's name is a public method or abstract method of
  // every class that declares it. A name that no class declares as a method
  // is no method call (an interface's, an array attribute's element) and
  // stays; a method name that some class declares otherwise cannot be told
  // apart without the class, and the message says how to write the call. A
  // call that passes the parameter first already stays.
  bool MacroParameterCall(TokenList& tokens, size_t line, size_t i, StrView parameter) {
    const ptrdiff_t name = tokens.FindNonBlank(ptrdiff_t(i), +1, kPbscTypeAny, 1);
    const ptrdiff_t open = name < 0 ? -1 : tokens.FindNonBlank(name, +1, kPbscTypeAny, 1);
    if (open < 0) return false;
    const StrView member = tokens[size_t(name)].Text;
    if (SameText(NeighbourText(tokens, size_t(open), +1, 1), parameter)) {
      const StrView after = NeighbourText(tokens, size_t(open), +1, 2);
      if (after == u","sv || after == u")"sv) return false;
    }
    // Attributes (an array's element, a prototype's call) take no object.
    bool method = false, hidden = false, plain = false;
    for (const ClassEntry& entry : ctx.ClassEntries) {
      for (const MemberEntry& record : entry.Members) {
        if (!SameText(record.Name, member)) continue;
        if (!IsMethodLike(record.Kind)) plain = true;
        else if (record.Prefix == HiddenPrefix::None) method = true;
        else hidden = true;
      }
    }
    if (method && !hidden && !plain) return PassObject(tokens, i, parameter);
    if (method || hidden)
      ReportTranslationError(ctx,
                             u"The class of macro parameter \"" + Str(parameter) +
                                 u"\" is not known, so \"" + Str(member) +
                                 u"\" cannot be told to be a public method. Pass the object "
                                 u"yourself: " +
                                 Str(parameter) + u"\\" + Str(member) + u"(" + Str(parameter) +
                                 u", ...), or give it to a pointer of its class first.",
                             line, ptrdiff_t(i));
    return false;
  }

  void Run() {
    TokenList& tokens = ctx.LineTokens;
    for (size_t line = 0; line < ctx.SourceLines.size(); ++line) {
      const SourceLine& source = ctx.SourceLines[line];
      // The words move the state; a call needs a backslash and a "(".
      constexpr uint32_t kStateWords = line_word::kClass | line_word::kProcedure |
                                       line_word::kMethod | line_word::kWith | line_word::kMacro;
      constexpr uint32_t kCallTexts = line_word::kBackslash | line_word::kOpening;
      if (source.Kind == LineKind::Plain) continue;
      if (ctx.skipIrrelevantLines) {
        const uint32_t found = FindLineWords(source, kStateWords | kCallTexts);
        if ((found & kStateWords) == 0 && (found & kCallTexts) != kCallTexts) continue;
      }
      if (!TokenizeSourceLine(ctx, line)) continue;
      bool changed = false;
      blocks.StartLine();
      for (size_t i = 0; i < tokens.size(); ++i) {
        tokens.current = ptrdiff_t(i);
        const Token& token = tokens.items[i];
        const BlockWord word = blocks.Update(tokens, i, line);
        if (currentClass.See(ctx, word, blocks)) continue;
        if (word == BlockWord::kWith) {
          for (size_t j = i + 1; j < tokens.size(); ++j) {
            const Token& part = tokens.items[j];
            if (part.Type == kPbscTypeComment ||
                (part.Type == kPbscTypeOther && part.Text == u":"sv))
              break;
            withExpression += TrimBlanks(part.Text);
          }
        } else if (word == BlockWord::kEndWith) {
          withExpression.clear();
        } else if (token.Type == kPbscTypeOther && token.Text == kBackslash &&
                   NeighbourText(tokens, i, +1, 2) == u"("sv && !AfterParentWord(tokens, i)) {
          if (HandleCall(tokens, line, i)) changed = true;
        }
      }
      if (changed) JoinTokens(ctx, line);
    }
  }
};

}  // namespace

void InsertObjectArguments(RunContext& ctx, int64_t level) {
  ObjectArgumentPass pass(ctx, level);
  pass.Run();
}

// ---------------------------------------------------------------------------
// Parent calls

void TranslateParentCalls(RunContext& ctx) {
  BlockTracker blocks;
  ClassEntryOf currentClass;
  TokenList& tokens = ctx.LineTokens;
  for (size_t line = 0; line < ctx.SourceLines.size(); ++line) {
    const SourceLine& source = ctx.SourceLines[line];
    // Class, EndClass, Method and EndMethod move the state; a Parent call
    // counts only inside a method of a class.
    constexpr uint32_t kStateWords = line_word::kClass | line_word::kMethod;
    const bool parentMatters = blocks.inMethod && !blocks.currentClass.empty();
    if (source.Kind == LineKind::Plain ||
        !MayConcern(ctx, source, parentMatters ? kStateWords | line_word::kParent : kStateWords))
      continue;
    if (!TokenizeSourceLine(ctx, line)) continue;
    bool changed = false;
    blocks.StartLine();
    for (size_t i = 0; i < tokens.size(); ++i) {
      tokens.current = ptrdiff_t(i);
      const BlockWord word = blocks.Update(tokens, i, line);
      if (currentClass.See(ctx, word, blocks) || word != BlockWord::kNone) continue;
      if (!IsParentWord(tokens, i) || !blocks.inMethod || blocks.currentClass.empty() ||
          NeighbourText(tokens, i, +1, 1) != kBackslash || NeighbourText(tokens, i, +1, 3) != u"("sv)
        continue;
      const Str method(NeighbourText(tokens, i, +1, 2));

      // Blank the call up to the parenthesis that closes the arguments; a
      // comment ends the walk and stays.
      Str arguments;
      int64_t depth = 0;
      for (size_t j = i + 1; j < tokens.size(); ++j) {
        Token& token = tokens.items[j];
        if (token.Type == kPbscTypeComment) break;
        const bool open = token.Type == kPbscTypeOther && token.Text == u"("sv;
        const bool close = token.Type == kPbscTypeOther && token.Text == u")"sv;
        if (open) ++depth;
        if (close) --depth;
        const bool outer = (open && depth == 1) || (close && depth == 0);
        if (depth > 0 && !outer) arguments += token.Text;
        token.Text.clear();
        token.Type = -1;
        if (close && depth <= 0) break;
      }

      const MemberEntry* target = nullptr;
      Str owner;
      if (const ClassEntry* entry = currentClass.entry())
        if (const ClassEntry* parent = LookUpClass(ctx, entry->Parent))
          for (auto member = parent->AllMembers.rbegin(); member != parent->AllMembers.rend();
               ++member)
            if (member->Kind == MemberKind::Method && SameText(member->Name, method)) {
              target = &*member;
              // The owner's procedure with its module when that is not the
              // class's own.
              owner = target->Owner;
              for (const ClassEntry* ancestor : AncestorLine(ctx, *parent))
                if (SameText(ancestor->Name, owner)) {
                  owner = QualifiedFrom(ancestor->Module, ancestor->Name, entry->Module);
                  break;
                }
              break;
            }
      Token& parentToken = tokens.items[i];
      if (target) {
        // Blank-only arguments count as none.
        const bool none = TrimBlanks(arguments).empty();
        parentToken.Text = owner + u"_" + target->Name + u"(" +
                           (none ? Str(u"*This") : u"*This, " + arguments) + u")";
      } else {
        ReportTranslationError(ctx,
                               u"Parent method \"" + method + u"(" + arguments +
                                   u")\" does Not exist in class \"" + blocks.currentClass +
                                   u"\"!",
                               line, ptrdiff_t(i));
        parentToken.Text = u".";
      }
      changed = true;
    }
    if (changed) JoinTokens(ctx, line);
  }
}

}  // namespace qblx
