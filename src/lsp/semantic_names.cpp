/*
 * Decides which semantic token, if any, each identifier of a document gets from the declarations
 * of its project. The constructor indexes every file's names by text, the document's own names by
 * place, and its procedures with their line spans. StartLine must be called for each line in
 * increasing order before Add, and keeps the current line and the procedure or method scope around
 * it. Add then marks a declaration at its place, a "Name::" module, or a use resolved from its
 * neighbouring tokens and, for variables, from the scope that Variable checks.
 */
#include "lsp/semantic_names.h"

namespace qblx::lsp {
namespace {

bool IsOther(const PlacedToken& token, StrView text) {
  return token.type == kPbscTypeOther && token.text == text;
}

uint64_t PlaceKey(int64_t line, size_t start) {
  return uint64_t(line) << 32 | uint64_t(uint32_t(start));
}

bool StaticStorage(Storage storage) {
  // These four storages give a variable the static modifier; any other, a parameter among them,
  // gives none.
  return storage == Storage::Global || storage == Storage::Static || storage == Storage::Threaded ||
         storage == Storage::Shared;
}

// The type and modifiers a declaration's names get; type -1 for the kinds
// left unmarked.
std::pair<int, int> Look(const DeclaredName& name) {
  switch (name.kind) {
    case DeclKind::Procedure:
    case DeclKind::Declare:
      return {kFunction, 0};
    case DeclKind::Structure:
      return {kStruct, 0};
    case DeclKind::Field:
      return {kProperty, 0};
    case DeclKind::Constant:
      return {kVariable, kReadonly};
    case DeclKind::Enumeration:
      return {kEnum, 0};
    case DeclKind::Macro:
      return {kMacro, 0};
    case DeclKind::Prototype:
      return {kType, 0};
    case DeclKind::Interface:
      return {kInterface, kAbstract};
    case DeclKind::Method:
      return {kMethod, kAbstract};
    case DeclKind::Module:
      return {kNamespace, 0};
    case DeclKind::Variable:
      return {name.storage == Storage::Parameter ? kParameter : kVariable,
              StaticStorage(name.storage) ? kStatic : 0};
    case DeclKind::Label:
      // Labels stay unmarked, as does any kind the switch does not list.
      return {-1, 0};
  }
  return {-1, 0};
}

}  // namespace

NameMarks::NameMarks(const FileDeclarations* own, const std::vector<const FileDeclarations*>& files)
    : own_(own) {
  // Names are indexed by their text in the files' order, which the lookups keep; the index holds
  // pointers into the files, so they must outlive this object.
  for (const FileDeclarations* file : files)
    for (const DeclaredName& name : file->names) byName_[StrView(name.name)].push_back(&name);
  // Without a document of its own there are no places or procedures, so nothing is marked as a
  // declaration and no procedure scope applies.
  if (!own) return;
  for (const DeclaredName& name : own->names) {
    declared_.emplace(PlaceKey(name.line, name.start), &name);
    // A procedure with a negative end line is taken to run to the document's end.
    if (name.kind == DeclKind::Procedure)
      procedures_.emplace_back(name.line, name.endLine >= 0 ? name.endLine : INT64_MAX);
  }
}

void NameMarks::StartLine(int64_t line, const std::vector<PlacedToken>& tokens, bool opensMethod) {
  line_ = line;
  // A method scope whose last line lies before this line is closed first.
  if (inMethod_ && scopeLast_ < line) {
    inMethod_ = false;
    scopeFirst_ = scopeLast_ = -1;
  }
  if (opensMethod) {
    inMethod_ = true;
    scopeFirst_ = line;
    // The method's end is unknown until its EndMethod line is seen, so the scope stays open until
    // then.
    scopeLast_ = INT64_MAX;
  }
  if (inMethod_) {
    // The method's body ends with the line of its EndMethod.
    for (const PlacedToken& token : tokens)
      if (token.type == kPbscTypeIdentifier && SameText(token.text, u"EndMethod"))
        scopeLast_ = line;
    // Within a method the procedure list is not consulted.
    return;
  }
  // The procedures stand in the order of their lines, as the lines come.
  while (nextProcedure_ < procedures_.size() && procedures_[nextProcedure_].second < line)
    ++nextProcedure_;
  scopeFirst_ = scopeLast_ = -1;
  if (nextProcedure_ < procedures_.size() && procedures_[nextProcedure_].first <= line) {
    scopeFirst_ = procedures_[nextProcedure_].first;
    scopeLast_ = procedures_[nextProcedure_].second;
  }
}

template <typename Fits>
const DeclaredName* NameMarks::Find(const Candidates& candidates, Fits&& fits) {
  // Candidates are tried in the order they were indexed, so the first fitting one wins.
  for (const DeclaredName* entry : candidates)
    if (fits(*entry)) return entry;
  return nullptr;
}

// A variable the line at hand sees: one of the procedure or method around
// it (declared in the document within its lines), else one of the main
// code's, the document's or a global one of the project.
const DeclaredName* NameMarks::Variable(const Candidates& candidates) const {
  auto ownFile = [&](const DeclaredName& entry) {
    // A name belongs to the document when its address lies within the document's own name array.
    return own_ && &entry >= own_->names.data() && &entry < own_->names.data() + own_->names.size();
  };
  // Inside a procedure or method only this document's locals declared within its lines are tried,
  // not the main code's; outside, only this document's main-code variables.
  if (scopeFirst_ >= 0) {
    if (const DeclaredName* local = Find(candidates, [&](const DeclaredName& e) {
          return e.kind == DeclKind::Variable && !e.procedure.empty() && ownFile(e) &&
                 scopeFirst_ <= e.line && e.line <= scopeLast_;
        }))
      return local;
  } else if (const DeclaredName* main = Find(candidates, [&](const DeclaredName& e) {
               return e.kind == DeclKind::Variable && e.procedure.empty() && ownFile(e);
             })) {
    return main;
  }
  // Failing those, the first Global or Threaded variable of any indexed file is taken.
  return Find(candidates, [](const DeclaredName& e) {
    return e.kind == DeclKind::Variable &&
           (e.storage == Storage::Global || e.storage == Storage::Threaded);
  });
}

void NameMarks::Add(const std::vector<PlacedToken>& tokens, size_t i,
                    std::vector<Mark>& marks) const {
  const PlacedToken& token = tokens[i];
  // Only identifiers are marked, and "_" never is.
  if (token.type != kPbscTypeIdentifier || token.text == u"_") return;
  const bool constant = token.text.starts_with(u'#');
  // A leading "#" or "*" is left out of the name looked up: for "*s" the name is "s" and its mark
  // starts one column later.
  const size_t skip = constant || token.text.starts_with(u'*') ? 1 : 0;
  const StrView name = token.text.substr(skip);
  // A lone "#" or "*" gives an empty name and no mark.
  if (name.empty()) return;
  auto mark = [&](size_t start, size_t length, std::pair<int, int> look, int more = 0) {
    if (look.first >= 0)
      marks.push_back(Mark{line_, start, length, look.first, look.second | more});
  };
  // A constant, with its "#".
  if (constant) {
    // A constant's declared place is its name after the "#", one column past the token, while the
    // mark still covers the "#".
    const auto declared = declared_.find(PlaceKey(line_, token.column + 1));
    const bool declaration =
        declared != declared_.end() && declared->second->kind == DeclKind::Constant;
    // Every "#" word is marked as a read-only variable, declared or not; the declaration modifier
    // is added only at a constant's own declaration.
    mark(token.column, token.text.size(), {kVariable, kReadonly}, declaration ? kDeclaration : 0);
    return;
  }
  const size_t start = token.column + skip;
  // A name where the document declares one is marked as that declaration with the declaration
  // modifier, unless its kind is unmarked, such as a label.
  if (const auto declared = declared_.find(PlaceKey(line_, start)); declared != declared_.end()) {
    mark(start, name.size(), Look(*declared->second), kDeclaration);
    return;
  }
  const PlacedToken* before = i > 0 ? &tokens[i - 1] : nullptr;
  const PlacedToken* after = i + 1 < tokens.size() ? &tokens[i + 1] : nullptr;
  // Only two ":" tokens side by side after the name make "Name::"; a gap between them does not.
  if (after && IsOther(*after, u":") && i + 2 < tokens.size() && IsOther(tokens[i + 2], u":") &&
      tokens[i + 2].column == after->column + 1) {
    // "Name::" names a module, declared or not.
    mark(start, name.size(), {kNamespace, 0});
    return;
  }
  // Most words (PureBasic's, the built-in functions) name nothing declared.
  const auto listed = byName_.find(name);
  if (listed == byName_.end()) return;
  const Candidates& candidates = listed->second;
  auto first = [&](std::initializer_list<DeclKind> kinds) -> const DeclaredName* {
    // Kinds are tried in the order given, so the first kind with any candidate wins even if a
    // later kind's candidate is indexed earlier.
    for (DeclKind kind : kinds)
      if (const DeclaredName* entry =
              Find(candidates, [kind](const DeclaredName& e) { return e.kind == kind; }))
        return entry;
    return nullptr;
  };
  const DeclaredName* found = nullptr;
  if (before && IsOther(*before, u"\\")) {
    // After "\" only a field fits; after "." only a structure, interface or prototype.
    found = first({DeclKind::Field});
  } else if (before && IsOther(*before, u".")) {
    found = first({DeclKind::Structure, DeclKind::Interface, DeclKind::Prototype});
  } else if (after && IsOther(*after, u"(")) {
    // Before "(" a procedure, declared one or macro is preferred; a variable is taken only when
    // its container is not None.
    found = first({DeclKind::Procedure, DeclKind::Declare, DeclKind::Macro});
    if (!found) {
      const DeclaredName* variable = Variable(candidates);
      if (variable && variable->container != Container::None) found = variable;
    }
  } else {
    // A bare name is tried as a variable in scope first, then as each listed kind in turn.
    found = Variable(candidates);
    if (!found)
      found = first({DeclKind::Macro, DeclKind::Structure, DeclKind::Interface, DeclKind::Prototype,
                     DeclKind::Enumeration});
  }
  // A use never carries the declaration modifier, only the modifiers Look gives its kind.
  if (found) mark(start, name.size(), Look(*found));
}

}  // namespace qblx::lsp
