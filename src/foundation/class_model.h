// The class model: every class of the sources processed so far, with its
// parent, singleton mark and members, built by ParseClasses and completed
// with the inherited members by MergeClassMembers at each EndClass.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/member_list.h"
#include "text/text.h"

namespace qblx {

struct RunContext;

enum class MemberKind : uint8_t { Method, Prototype, Abstract, Attribute };

// The visibility a member's name carries in the generated structure: a
// private member's field is "Privat_" + its owner + "_" + name, a protected
// one's "Protect_" + name, a public one's the name alone.
enum class HiddenPrefix : uint8_t { None, Private, Protect };

// How a parameter is passed: a plain value or pointer, or a whole array,
// list or map ("Array a.l(1)", "List *l.Node()", "Map m.s()").
enum class ParameterForm : uint8_t { Plain, Array, List, Map };

// One parameter of a method, abstract method or prototype. Its texts stand
// one after the other in one string, so that a record costs one allocation
// at most (a model holds one per parameter of every member).
class MemberParameter {
 public:
  MemberParameter() = default;
  MemberParameter(ParameterForm form, StrView name, StrView type, StrView dimensions,
                  StrView defaultValue, StrView spelling);

  ParameterForm form() const { return form_; }
  // As written, with a pointer's "*": "*p", "text$", "a".
  StrView name() const { return Part(0); }
  // ".l", ".Point" (a pointer's structure type too), "" when none.
  StrView type() const { return Part(1); }
  // An array's, list's or map's parentheses as written: "()", "(1)".
  StrView dimensions() const { return Part(2); }
  // As written after "=", without blanks around it; "" when none.
  StrView defaultValue() const { return Part(3); }
  // The parameter as the generated declarations repeat it: its tokens as
  // written, blanks around it included, except a pointer's structure type
  // ("*p.Point" gives "*p"; an array, list or map keeps it).
  StrView spelling() const { return Part(4); }

 private:
  StrView Part(size_t i) const {
    const size_t start = i == 0 ? 0 : ends_[i - 1];
    const size_t end = i < ends_.size() ? ends_[i] : text_.size();
    return StrView(text_).substr(start, end - start);
  }

  Str text_;
  std::array<uint32_t, 4> ends_{};
  ParameterForm form_ = ParameterForm::Plain;
};

// One member of a class. Initial values are kept through EncodeText, as in
// the model's packed text form; parameters as records (ParameterListText
// gives their text).
struct MemberEntry {
  MemberKind Kind = MemberKind::Method;
  Str Name;      // as written, without a leading "*"
  Str Owner;     // the class whose block declares the member
  HiddenPrefix Prefix = HiddenPrefix::None;
  Str TypeText;  // ".l", ".Point", ".s()" ...
  Str Extra;     // an attribute's "*" for a pointer, "List ", "Map *" ...
  Str Default;   // encoded initial value of an attribute
  int64_t LineRef = -1;  // viewer model only: the line the user is taken to
  int64_t DeclarationLine = -1;  // the line of the file that declares it
  // A method's or abstract method's object pointer "*This" comes first in
  // its parameter list; false for a prototype and for a declaration without
  // parentheses.
  bool TakesObject = false;
  std::vector<MemberParameter> Parameters{};  // without the object pointer
  // The compiler branches inside the class block that the member is
  // declared in, as the directives that lead into its branch, outermost
  // first ("CompilerIf #A : CompilerElse"), and those that close them again
  // ("CompilerEndIf"); both empty outside any branch.
  Str BranchOpen{};
  Str BranchClose{};
};

// Whether the member is declared inside a compiler branch of its class.
inline bool IsBranched(const MemberEntry& member) { return !member.BranchOpen.empty(); }
// Whether two members of one name stand in branches that the compiler may
// take one instead of the other: both branched, on different ways.
inline bool InOtherBranches(const MemberEntry& a, const MemberEntry& b) {
  return IsBranched(a) && IsBranched(b) && a.BranchOpen != b.BranchOpen;
}

// The parameter list as the generated declarations write it, without its
// parentheses: "*This, a.l, text$ = \"Hello, World\"", "*This" when the
// member takes the object only, "" for a member without parameters.
Str ParameterListText(const MemberEntry& member);
// The parameters alone, without the object pointer: "a.l, b.l".
Str ParameterListText(const std::vector<MemberParameter>& parameters);

// "Method", "Prototype", "Abstract" or "Attribute".
StrView KindText(MemberKind kind);
// The kind a text names (compared exactly); Attribute for any other text.
MemberKind KindFromText(StrView text);
// Whether a member is a method with a body or an abstract one: the members
// that take the object as first parameter and can be overridden.
inline bool IsMethodLike(MemberKind kind) {
  return kind == MemberKind::Method || kind == MemberKind::Abstract;
}

// The prefix's text in three parts, so that it can be compared and written
// without being joined: "Privat_", the owner, "_"; "Protect_", "", ""; or
// three empty parts.
struct PrefixParts {
  StrView head, owner, tail;
  size_t size() const { return head.size() + owner.size() + tail.size(); }
};
PrefixParts PrefixOf(const MemberEntry& member);
// The prefix as one text ("Privat_Shape_", "Protect_" or "").
Str PrefixText(const MemberEntry& member);
// The visibility a prefix text stands for: "Privat_..." Private,
// "Protect_..." Protect (both compared without regard to letter case),
// anything else None.
HiddenPrefix PrefixFromText(StrView text);
// Whether prefix followed by name equals `text`, without regard to case
// (IsHiddenPrefixedName for a member that has a prefix).
bool IsHiddenPrefixedName(const MemberEntry& member, StrView text);
inline bool IsPrefixedName(const MemberEntry& member, StrView text) {
  return member.Prefix == HiddenPrefix::None ? SameText(text, member.Name)
                                             : IsHiddenPrefixedName(member, text);
}

// A class's records share what they can: AllMembers holds the records of the
// parent's AllMembers and of Members themselves, not copies.
using MemberList = SharedRecordList<MemberEntry>;

struct ClassEntry {
  Str Name;
  Str Parent;
  MemberList Members;     // own members in source order
  MemberList AllMembers;  // inherited then own, after the merge
  bool Singleton = false;
  Str DeclarationFile = {};      // the file whose Class line opens it
  int64_t DeclarationLine = -1;  // the index of that line in the file
};

struct ClassParseOptions {
  // The viewer's variant: records carry LineRef and a member declared twice
  // is not reported.
  bool viewer = false;
  // Viewer only: -1 gives each record the index of its declaring line, any
  // other value is given to every record (a class reached through an include).
  int64_t lineRef = -1;
};

// Adds a ClassEntry for every class in ctx.SourceLines (lines of kind 1
// skipped) and merges each at its EndClass.
void ParseClasses(RunContext& ctx, const ClassParseOptions& options = {});
// Fills AllMembers of the class and normalizes its Members; reports members
// declared twice unless `reportDuplicates` is false.
// `endClassLine` is the line of the EndClass, where such an error is placed.
void MergeClassMembers(RunContext& ctx, StrView className, StrView parentName,
                       bool reportDuplicates = true, size_t endClassLine = 0);

// First entry named `name` (ignoring case), or nullptr.
ClassEntry* FindClass(RunContext& ctx, StrView name);
const ClassEntry* FindClass(const RunContext& ctx, StrView name);

// The line of `entry`'s ancestors: the class itself, then its parent, the
// parent's parent and so on, up to a class without a parent or with a parent
// the model does not hold. A line that loops ends after as many classes as
// the model holds, plus one.
std::vector<const ClassEntry*> AncestorLine(const RunContext& ctx, const ClassEntry& entry);
// Whether class `name` is `ancestor` or descends from it (`ancestor` may be
// the parent named by the last known class of the line).
bool IsOrDescendsFrom(const RunContext& ctx, StrView name, StrView ancestor);

// The first abstract record among the class's members, inherited or its own,
// outside compiler branches; nullptr when there is none. A class that has one cannot be made: the merge
// puts an overriding method in the place of the abstract one.
const MemberEntry* FirstAbstractMember(const ClassEntry& entry);

// The record in the model's packed text form: fields joined by "^", closed
// by "|". `fields` 6 writes Kind to Extra (for a method-like record its
// encoded ParameterListText), 7 adds Default; 8 adds the viewer's LineRef as an eighth field
// when the record has one (LineRef != -1) and is 7 otherwise.
Str PackMember(const MemberEntry& member, int fields);

}  // namespace qblx
