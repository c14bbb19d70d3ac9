#include "preprocessor/class_code.h"

#include <initializer_list>
#include <vector>

#include "preprocessor/class_words.h"

namespace qblx {

using namespace std::literals;

namespace {

// The argument the constructor passes on to Init for one parameter: its
// spelling without the default value, an array, list or map as its bare
// name with "()".
Str InitArgument(const MemberParameter& parameter) {
  Str part = TrimBlanks(parameter.spelling());
  if (parameter.form() != ParameterForm::Plain && part.ends_with(u')')) {
    const size_t keyword = parameter.form() == ParameterForm::Array ? 5
                           : parameter.form() == ParameterForm::List ? 4
                                                                    : 3;
    const size_t open = part.find(u'(');
    return part.substr(keyword, open - keyword) + u"()";
  }
  const size_t equals = part.find(u'=');
  if (equals != Str::npos) part.resize(equals);
  return part;
}

// The arguments the constructor passes on to Init, one per parameter.
Str InitArguments(const std::vector<MemberParameter>& parameters) {
  Str arguments;
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (i) arguments += u", ";
    arguments += InitArgument(parameters[i]);
  }
  return arguments;
}

// Appends each text to `out`, which grows once.
void Append(Str& out, std::initializer_list<StrView> texts) {
  size_t length = out.size();
  for (StrView text : texts) length += text.size();
  out.reserve(length);
  for (StrView text : texts) out.append(text);
}

}  // namespace

Str WrapInBranch(const MemberEntry& member, StrView code) {
  Str text;
  Append(text, {member.BranchOpen, u" : "sv, code, member.BranchClose, u" : "sv});
  return text;
}

namespace {

// The parts of the code that one member record gives.
MemberCode MakeMemberCode(const MemberEntry& member) {
  MemberCode code;
  const PrefixParts prefix = PrefixOf(member);
  if (member.Kind != MemberKind::Attribute) {
    Append(code.field, {prefix.head, prefix.owner, prefix.tail, member.Name, u"."sv,
                        member.Owner, u"_"sv, member.Name, u" : "sv});
    if (member.Kind == MemberKind::Method)
      Append(code.construction, {u" : *NewObject\\"sv, prefix.head, prefix.owner, prefix.tail,
                                 member.Name, u"=@"sv, member.Owner, u"_"sv, member.Name,
                                 u"()"sv});
  } else {
    Append(code.field, {member.Extra, prefix.head, prefix.owner, prefix.tail, member.Name,
                        member.TypeText, u" : "sv});
    // An empty default encodes no initial value.
    const Str initial = member.Default.empty() ? Str() : DecodeText(member.Default);
    if (!initial.empty())
      Append(code.construction, {u" : *NewObject\\"sv, prefix.head, prefix.owner, prefix.tail,
                                 member.Name, u"="sv, initial});
  }
  if (IsBranched(member)) {
    code.field = WrapInBranch(member, code.field);
    if (!code.construction.empty())
      code.construction = u" : " + member.BranchOpen + code.construction + u" : " +
                          member.BranchClose;
  }
  code.plain = !MayHoldClassWord(code.field) && !MayHoldClassWord(code.construction);
  return code;
}

// The constructor's head and its call of Init: one for each Init method the
// class has, each in its branch, and one without Init for the case that none
// of those branches is compiled.
struct Construction {
  Str head;      // "Procedure Name_QBLX_NewObject(...) : "
  Str initCall;  // " : *NewObject\Init(...)", "" without Init
};

Str InitCall(const MemberEntry& init) {
  if (TrimBlanks(ParameterListText(init.Parameters)).empty()) return u" : *NewObject\\" + init.Name + u"(*NewObject)";
  return u" : *NewObject\\" + init.Name + u"(*NewObject, " + InitArguments(init.Parameters) +
         u")";
}

Str ConstructorHead(StrView name, StrView parameters) {
  Str head;
  Append(head, {u"Procedure "sv, name, u"_QBLX_NewObject("sv, parameters, u") : "sv});
  return head;
}

Construction MakeConstruction(StrView name, const std::vector<const MemberEntry*>& inits) {
  Construction made;
  // A class without branches keeps its last Init, as the merge left it.
  bool branched = false;
  for (const MemberEntry* init : inits) branched = branched || IsBranched(*init);
  if (!branched) {
    const MemberEntry* init = inits.empty() ? nullptr : inits.back();
    made.head = ConstructorHead(name, init ? TrimBlanks(ParameterListText(init->Parameters))
                                           : Str());
    if (init) made.initCall = InitCall(*init);
    return made;
  }
  Str none;  // the condition that no Init is compiled
  for (const MemberEntry* init : inits) {
    const Str head = ConstructorHead(name, TrimBlanks(ParameterListText(init->Parameters)));
    if (!IsBranched(*init)) {
      made.head += head;
      made.initCall += InitCall(*init);
      continue;
    }
    made.head += WrapInBranch(*init, head);
    made.initCall += u" : " + init->BranchOpen + InitCall(*init) + u" : " + init->BranchClose;
    Str term;
    Append(term, {u"Defined("sv, init->Owner, u"_"sv, init->Name, u", #PB_Prototype) = #False"sv});
    if (none.find(term) != Str::npos) continue;  // the same prototype, in another branch
    Append(none, {none.empty() ? u""sv : u" And "sv, term});
  }
  made.head += u"CompilerIf " + none + u" : " + ConstructorHead(name, u"") + u"CompilerEndIf : ";
  return made;
}

}  // namespace

const MemberCode& MemberCodes::Of(const MemberEntry& member) {
  auto [at, added] = codes_.try_emplace(&member);
  if (added) at->second = MakeMemberCode(member);
  return at->second;
}

Str ClassCode(const ClassEntry& entry, StrView className, MemberCodes& memberCodes,
              bool& plain) {
  const StrView name = className;
  plain = true;
  size_t fieldsLength = 0, constructionLength = 0;
  std::vector<const MemberEntry*> inits;
  std::vector<const MemberCode*> codes;  // of the members, looked up once
  codes.reserve(entry.AllMembers.size());
  for (const MemberEntry& member : entry.AllMembers) {
    const MemberCode& code = memberCodes.Of(member);
    codes.push_back(&code);
    fieldsLength += code.field.size();
    constructionLength += code.construction.size();
    plain = plain && code.plain;
    if (member.Kind != MemberKind::Method || !SameText(member.Name, u"Init"sv) ||
        member.Prefix != HiddenPrefix::None)
      continue;
    inits.push_back(&member);
  }
  const Construction construction = MakeConstruction(name, inits);
  // The text around the members' parts, on its own to look at.
  Str glue;
  Append(glue, {u"EndStructure : DisableDebugger : "sv, construction.head});
  if (entry.Singleton)
    Append(glue, {u"Static *NewObject."sv, name, u" : If *NewObject = 0 : *NewObject = "sv});
  else
    Append(glue, {u"Protected *NewObject."sv, name, u" = "sv});
  const size_t head = glue.size();
  Append(glue, {u"AllocateMemory(SizeOf("sv, name, u")) : InitializeStructure(*NewObject, "sv, name,
                u")"});
  const size_t allocation = glue.size() - head;
  glue += construction.initCall;
  if (entry.Singleton) glue += u" : EndIf";
  glue += u" : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : ";
  plain = plain && !MayHoldClassWord(glue);

  Str code;
  code.reserve(fieldsLength + constructionLength + glue.size() + 6);
  for (const MemberCode* part : codes) code += part->field;
  code.append(StrView(glue).substr(0, head + allocation));
  for (const MemberCode* part : codes) code += part->construction;
  code.append(StrView(glue).substr(head + allocation));
  code += u"Method";
  return code;
}

}  // namespace qblx
