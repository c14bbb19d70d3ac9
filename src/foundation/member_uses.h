// Member uses: where a source reaches a member of a class through an object.
// One forward pass over the lines of a file, with the walk state the cursor
// analysis keeps (current class, procedure or method body, With block),
// finds every member name written behind a class-typed expression: behind
// `*obj\`, `This\`, `Parent\`, a `\` inside `With`, a typed attribute chain
// (`*a\b\c`), and the class of `NewObject.Class(`. The class of an
// expression is resolved as the completion resolves it (object variables,
// This, With), so what the viewer lists behind a backslash and what the
// checks and the language server see are the same.
//
// The resolution pieces are exposed for the viewer's cursor analysis, which
// runs them up to a cursor instead of over the whole file.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/block_tracker.h"
#include "foundation/class_model.h"
#include "foundation/line_store.h"
#include "foundation/line_words.h"
#include "text/text.h"

namespace qblx {

struct RunContext;

// --- the walk state -----------------------------------------------------------

// Every keyword of the walk state holds one of these words; a line without
// any leaves the state as it was (its ":" matter only on a With line).
inline constexpr uint32_t kMemberWalkStateWords =
    line_word::kClass | line_word::kProcedure | line_word::kMethod | line_word::kWith;

// The walk state is the block tracker: current class, body, With block.
using MemberWalkState = BlockTracker;

// Whether token `at` is the word Parent that reaches the parent class's
// members. Behind a backslash the word is a member's name: *node\parent\Path().
bool IsParentWord(const TokenList& tokens, size_t at);

// --- the resolution of an object expression ------------------------------------

bool IsThisWord(StrView text);
// A part of a member expression as the lookups see it: cut before its first
// "(" and then before its first ".".
StrView ExpressionPartName(StrView part);
// The class named by a member's type: .Node gives Node, .Shape() Shape.
Str TypeClassWord(StrView typeText);
// The parts of an expression between its backslashes.
std::vector<StrView> ExpressionParts(StrView expression);

// The first token of the expression that ends before token `at` outside a
// With block: walked backwards over its parts, each a name with its
// brackets ("slots()", "boxes(\"k\")", "*arr(i)") and a type after "."
// ("*c.Circle"), to the name that no backslash stands before (the root: "*p", "This", "s"). Token `at` itself
// when nothing before it belongs to an expression.
size_t ExpressionStart(const TokenList& tokens, size_t at);

// The expression that ends before token `at` (a backslash or the cursor's
// token), walked backwards. In a With block (and not on the With line
// itself) one that starts with a backslash, or is empty, takes the With
// expression in front.
Str ObjectExpression(const TokenList& tokens, size_t at, const MemberWalkState& state);

// Where an expression stands: line and token index in the file's lines and
// the depth of the file (1 for the top source, more for include files).
struct ExpressionPlace {
  int64_t line = 0;
  int64_t token = 0;
  int64_t fileDepth = 1;
};

// The class of root `root` (a variable or This) at `place`: the current
// class for This, else the class or structure of the last variable of that
// name that is visible there; "" when none is.
Str RootClass(const RunContext& ctx, const MemberWalkState& state, StrView root,
              const ExpressionPlace& place);

// The record of class `className` that part `part` of an expression names
// after part `previous`, as the completion sees it: private and protected
// members only directly behind This.
const MemberEntry* CompletionMember(const RunContext& ctx, StrView className, StrView part,
                                    StrView previous);
// The record of `entry` named `name` whatever its visibility: an own or
// inherited member first, a private member of an ancestor last; nullptr when
// the class has none of that name. A name written as declared wins over one
// that differs in its "$" alone (`name$` and a method `Name`).
const MemberEntry* MemberNamed(const ClassEntry& entry, StrView name);

enum class PartLookup { Completion, AnyVisibility };

struct ExpressionClass {
  // Starts with "*" or "This", or with a variable typed with a structure.
  bool objectExpression = false;
  bool resolved = false;          // every part after the root was found
  Str className;                  // the class the last part leads to
};

// The class an object expression stands for: its root's class or
// structure, then for each further part the type of the member or field it
// names (a field not found leaves no class; the class is "" when the
// expression ends at a structure). With
// PartLookup::Completion a part is found as CompletionMember finds it and a
// part not found leaves the class as it was; with AnyVisibility it is found
// by MemberNamed and a part not found leaves no class.
ExpressionClass ResolveObjectExpression(const RunContext& ctx, const MemberWalkState& state,
                                        StrView expression, const ExpressionPlace& place,
                                        PartLookup lookup);

// Counts the arguments of a call from its "(" on, token by token: commas
// outside nested parentheses plus one, 0 for "()". A comment or a ":" before
// the closing ")" breaks the count.
class ArgumentCounter {
 public:
  enum class State { Open, Closed, Broken };

  State Feed(StrView text, int64_t type) {
    const bool other = type == kPbscTypeOther;
    if (type == kPbscTypeComment || (other && text == u":")) return state_ = State::Broken;
    if (other && text == u"(") {
      if (depth_++ == 0) return state_;
    } else if (other && text == u")") {
      if (--depth_ == 0) {
        arguments_ = any_ ? arguments_ + 1 : 0;
        return state_ = State::Closed;
      }
    } else if (depth_ == 1 && other && text == u",") {
      ++arguments_;
      any_ = true;
      trailingComma_ = true;
      return state_;
    }
    if (!TrimBlanksView(text).empty()) {
      trailingComma_ = other && text == u",";
      if (depth_ >= 1) any_ = true;
    }
    return state_;
  }

  // Whether the tokens fed so far end in a "," at the call's own level, so
  // that the statement goes on on the next line.
  bool EndsInComma() const { return state_ == State::Open && trailingComma_; }
  int64_t Arguments() const { return state_ == State::Closed ? arguments_ : -1; }

 private:
  State state_ = State::Open;
  int depth_ = 0;
  bool any_ = false;
  bool trailingComma_ = false;
  int64_t arguments_ = 0;
};

// --- member uses ----------------------------------------------------------------

// How a member is reached.
enum class MemberReach {
  Object,     // *obj\name
  This,       // This\name, *This\name
  Parent,     // Parent\name (the parent's member)
  With,       // \name inside With
  Chain,      // *a\b\name, through typed attributes
  NewObject,  // NewObject.Class( : the class's Init
};

struct MemberUse {
  Str file;              // the file the lines come from
  int64_t line = 0;      // zero-based line index
  int64_t column = 0;    // zero-based column (UTF-16 units) of the name
  int64_t length = 0;    // length of the name as written
  Str name;              // as written (NewObject: the class name)
  Str root;              // the expression's first part: "*obj", "This"; "" for Parent, NewObject
  Str className;         // the class the name is looked up in
  Str contextClass;      // the class whose block the use stands in; "" outside
  // The record found (any visibility; NewObject: the public Init); nullptr
  // when the class has none. Valid while the model's classes live.
  const MemberEntry* member = nullptr;
  MemberReach reach = MemberReach::Object;
  bool inWithThis = false;  // inside a With This block, where the translation
                            // takes every name behind a backslash as This's
  bool call = false;       // followed by "("
  int64_t arguments = -1;  // of a call: commas outside nested parentheses
                           // plus one, 0 for "()", -1 when not closed on the
                           // line or the lines a trailing "," continues it on
};

// Every member use in ctx.SourceLines, a file of depth `fileDepth` (1 for
// the top source), against the model as it stands (ctx.ClassEntries,
// ctx.ObjectVariables). Uses inside macros are left out; a use is listed
// only where the expression's class is a known class, and not when its root
// variable is also declared in the file with a type that is no class (a
// structure pointer of the same name in another procedure, say), since the
// model keeps only the class-typed declarations. Changes ctx.LineTokens.
std::vector<MemberUse> FindMemberUses(RunContext& ctx, StrView file, int64_t fileDepth);

}  // namespace qblx
