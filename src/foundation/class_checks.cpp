#include "foundation/class_checks.h"

#include <algorithm>
#include <unordered_map>

#include "foundation/run_context.h"

namespace qblx {
namespace {

bool HasPrefix(StrView text, StrView prefix) { return text.substr(0, prefix.size()) == prefix; }

Str Quoted(StrView text) { return u"\"" + Str(text) + u"\""; }

// A class the checks can speak about: declared once, merged at its EndClass
// (its list of all members holds at least its own), and with a line of
// ancestors that are all known, each declared once, without a cycle. In a
// source that breaks any of this the compiler stops anyway, and the model
// is no safe ground for telling the user more. Answers are kept per name.
class TrustedClasses {
 public:
  explicit TrustedClasses(const RunContext& ctx) : ctx_(ctx) {
    // A class of a module counts under its module: two modules may each
    // have a class of one name.
    for (const ClassEntry& entry : ctx.ClassEntries) ++declared_[Lower(QualifiedClassName(entry))];
  }

  bool operator()(StrView name) {
    const Str key = Lower(name);
    if (auto found = known_.find(key); found != known_.end()) return found->second;
    const bool trusted = Decide(name);
    known_.emplace(key, trusted);
    return trusted;
  }

 private:
  bool Decide(StrView name) const {
    const ClassEntry* entry = FindClass(ctx_, name);
    if (!entry) return false;
    const std::vector<const ClassEntry*> line = AncestorLine(ctx_, *entry);
    for (const ClassEntry* known : line) {
      auto count = declared_.find(Lower(QualifiedClassName(*known)));
      if (count == declared_.end() || count->second != 1) return false;
      if (known->AllMembers.size() < known->Members.size()) return false;
    }
    // A parent the model does not hold, or a cycle, leaves a parent named.
    return line.back()->Parent.empty();
  }

  const RunContext& ctx_;
  std::unordered_map<Str, int> declared_;
  std::unordered_map<Str, bool> known_;
};

Str Arguments(int64_t count) {
  return NumberText(count) + (count == 1 ? u" argument" : u" arguments");
}

// "1 argument", "1 to 3 arguments", "at most 2 arguments", "no arguments".
Str Expected(const ParameterCount& count) {
  if (count.all == 0) return u"no arguments";
  if (count.required == count.all) return Arguments(count.all);
  if (count.required == 0) return u"at most " + Arguments(count.all);
  return NumberText(count.required) + u" to " + Arguments(count.all);
}

class Checker {
 public:
  explicit Checker(RunContext& ctx) : ctx_(ctx), trusted_(ctx) {}

  void Check(const MemberUse& use) {
    if (!trusted_(use.className)) return;
    if (!use.contextClass.empty() && !trusted_(use.contextClass)) return;
    switch (use.reach) {
      case MemberReach::NewObject: return NewObject(use);
      case MemberReach::Parent: return ArgumentCount(use);  // the translation reports the rest
      default: break;
    }
    if (!use.member) return Unknown(use);
    if (Visible(use)) ArgumentCount(use);
  }

  std::vector<ClassCheckMessage> messages;

 private:
  void Add(const MemberUse& use, Str text) {
    messages.push_back(ClassCheckMessage{use.file, use.line, use.column + 1, use.length,
                                         std::move(text)});
  }

  // Whether the use reaches members directly behind This (This\name, or
  // \name in a With This block): the only place where the translation
  // gives a hidden member its prefix.
  static bool BehindThis(const MemberUse& use) {
    return use.reach == MemberReach::This ||
           (use.reach == MemberReach::With && IsThisWord(use.root));
  }

  // Whether `member` can be named at the place of `use`.
  bool Reachable(const MemberUse& use, const MemberEntry& member) const {
    switch (member.Prefix) {
      case HiddenPrefix::None: return true;
      case HiddenPrefix::Private:
        return BehindThis(use) && SameText(use.contextClass, member.Owner);
      case HiddenPrefix::Protect:
        return BehindThis(use) && !use.contextClass.empty() &&
               IsOrDescendsFrom(ctx_, use.contextClass, member.Owner);
    }
    return false;
  }

  void Unknown(const MemberUse& use) {
    const ClassEntry* entry = FindClass(ctx_, use.className);
    std::vector<Str> names;
    if (entry) {
      for (const MemberEntry& member : entry->AllMembers) {
        if (!Reachable(use, member)) continue;
        if (HasPrefix(member.Name, u"QBLX_")) continue;  // the toolset's own
        names.push_back(member.Name);
      }
    }
    Str text = u"Unknown member " + Quoted(use.name) + u" in class " + Quoted(use.className);
    const Str nearest = NearestName(use.name, names);
    if (!nearest.empty()) text += u" (did you mean " + Quoted(nearest) + u"?)";
    Add(use, std::move(text));
  }

  bool Visible(const MemberUse& use) {
    const MemberEntry& member = *use.member;
    // Written with its hidden prefix, the name is the structure's own field.
    if (use.name.size() > member.Name.size() + 1) return true;
    if (member.Prefix == HiddenPrefix::None) return true;
    const bool privateMember = member.Prefix == HiddenPrefix::Private;
    const Str what = (privateMember ? u"Private member " : u"Protected member ") +
                     Quoted(member.Name) + u" of class " + Quoted(member.Owner);
    const bool inside = privateMember ? SameText(use.contextClass, member.Owner)
                                      : !use.contextClass.empty() &&
                                            IsOrDescendsFrom(ctx_, use.contextClass, member.Owner);
    if (!inside) {
      Add(use, what + (privateMember ? u" used outside the class"
                                     : u" used outside the class and its subclasses"));
      return false;
    }
    if (BehindThis(use) || use.inWithThis) return true;
    // Inside the class, but behind another object: the translation leaves
    // the name without its prefix, a field the structure does not have.
    Add(use, what + u" used through another object than This; only This\\" + member.Name +
                 u" reaches it");
    return false;
  }

  void ArgumentCount(const MemberUse& use) {
    if (!use.member || !use.call || use.arguments < 0) return;
    const MemberEntry& member = *use.member;
    const bool prototype = member.Kind == MemberKind::Prototype;
    if (!IsMethodLike(member.Kind) && !prototype) return;
    const ParameterCount count = Parameters(member);
    if (use.arguments >= count.required && use.arguments <= count.all) return;
    if (FitsAnotherBranch(use, member)) return;
    Add(use, (prototype ? u"Prototype " : u"Method ") + Quoted(member.Name) + u" of class " +
                 Quoted(member.Owner) +
                 u" takes " + Expected(count) + u", not " + NumberText(use.arguments));
  }

  void NewObject(const MemberUse& use) {
    if (!use.call || use.arguments < 0) return;
    const ClassEntry* entry = FindClass(ctx_, use.className);
    if (!entry) return;
    // A class with an abstract method cannot be made; the translation says so.
    if (FirstAbstractMember(*entry)) return;
    ParameterCount count;
    if (use.member) count = Parameters(*use.member);
    if (use.arguments >= count.required && use.arguments <= count.all) return;
    if (use.member && FitsAnotherBranch(use, *use.member)) return;
    if (!use.member) {
      Add(use, u"Class " + Quoted(entry->Name) + u" has no Init method and takes no arguments, not " +
                   NumberText(use.arguments));
      return;
    }
    Add(use, u"Init of class " + Quoted(entry->Name) + u" takes " + Expected(count) + u", not " +
                 NumberText(use.arguments));
  }

  // A member declared once per compiler branch (`Init(n.i)` for one system,
  // `Init()` for the others): the call fits when it fits the member of any
  // branch, since the compiler reads only one of them.
  bool FitsAnotherBranch(const MemberUse& use, const MemberEntry& member) const {
    if (!IsBranched(member)) return false;
    const ClassEntry* entry = FindClass(ctx_, use.className);
    if (!entry) return false;
    for (const MemberEntry& other : entry->AllMembers) {
      if (&other == &member || other.Kind != member.Kind || !IsBranched(other) ||
          !SameText(other.Name, member.Name))
        continue;
      const ParameterCount count = Parameters(other);
      if (use.arguments >= count.required && use.arguments <= count.all) return true;
    }
    return false;
  }

  static ParameterCount Parameters(const MemberEntry& member) {
    return CountParameters(member.Parameters);
  }

  RunContext& ctx_;
  TrustedClasses trusted_;
};

}  // namespace

Str NearestName(StrView name, const std::vector<Str>& names) {
  // Names of any length may come in; a misspelling is a short word.
  constexpr size_t kLongest = 64;
  if (name.size() > kLongest) return Str();
  const size_t limit = name.size() <= 4 ? 1 : name.size() <= 8 ? 2 : 3;
  size_t best = limit + 1;
  Str nearest;
  for (const Str& candidate : names) {
    const size_t gap = candidate.size() > name.size() ? candidate.size() - name.size()
                                                      : name.size() - candidate.size();
    if (gap > limit) continue;
    const size_t d = EditDistance(name, candidate);
    if (d < best && d < candidate.size()) {
      best = d;
      nearest = candidate;
    }
  }
  return nearest;
}

Str TranslationMessageNote(const RunContext& ctx, StrView message) {
  static constexpr StrView kClassNotFound = u"Class not found: ";
  static constexpr StrView kParent = u"Parent method \"";
  static constexpr StrView kParentClass = u"\" does Not exist in class \"";
  std::vector<Str> names;
  Str wrong;
  if (message.starts_with(kClassNotFound)) {
    wrong = Str(message.substr(kClassNotFound.size()));
    for (const ClassEntry& entry : ctx.ClassEntries) names.push_back(entry.Name);
  } else if (message.starts_with(kParent) && message.ends_with(u"\"!")) {
    const size_t between = message.rfind(kParentClass);
    if (between == StrView::npos || between < kParent.size()) return Str();
    const StrView call = message.substr(kParent.size(), between - kParent.size());
    wrong = Str(TrimBlanksView(call.substr(0, call.find(u'('))));
    const size_t classStart = between + kParentClass.size();
    const StrView className = message.substr(classStart, message.size() - 2 - classStart);
    const ClassEntry* entry = FindClass(ctx, className);
    const ClassEntry* parent =
        entry && !entry->Parent.empty() ? FindClass(ctx, entry->Parent) : nullptr;
    if (!parent) return Str();
    // What a subclass's Parent call may reach: a method with a body that
    // is not private.
    for (const MemberEntry& member : parent->AllMembers)
      if (member.Kind == MemberKind::Method && member.Prefix != HiddenPrefix::Private &&
          !HasPrefix(member.Name, u"QBLX_"))
        names.push_back(member.Name);
  } else {
    return Str();
  }
  const Str nearest = NearestName(wrong, names);
  if (nearest.empty() || SameText(nearest, wrong)) return Str();
  return u"did you mean " + Quoted(nearest) + u"?";
}

ParameterCount CountParameters(const std::vector<MemberParameter>& parameters) {
  ParameterCount count;
  count.all = int64_t(parameters.size());
  for (const MemberParameter& parameter : parameters)
    if (parameter.defaultValue().empty()) ++count.required;
  return count;
}

std::vector<ClassCheckMessage> CheckMemberUses(RunContext& ctx,
                                               const std::vector<MemberUse>& uses) {
  Checker checker(ctx);
  for (const MemberUse& use : uses) checker.Check(use);
  return std::move(checker.messages);
}

}  // namespace qblx
