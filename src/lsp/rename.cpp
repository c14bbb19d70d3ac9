/*
 * Validates and carries out renames of a class or a class member. TargetOrRefuse resolves the
 * position; CheckNewName then tests the new name against keywords, identifier form, the `$`
 * suffix, existing classes, the Init rule and member clashes, in that order. Rename turns every
 * place PlacesOf lists into a TextEdit. Every refusal is thrown through Refuse, so the request
 * ends with an error and no edit is returned.
 */
#include "lsp/rename.h"

#include "foundation/class_model.h"
#include "language/keyword_tables.h"
#include "lsp/symbol_target.h"

namespace qblx::lsp {
namespace {

// The protocol's RequestFailed code, which the tests see as -32803; the message is the reason
// shown to the user.
[[noreturn]] void Refuse(const std::string& why) { throw RpcError(error::kRequestFailed, why); }

std::string Quoted(StrView name) { return "\"" + ToUtf8(name) + "\""; }

void CheckNewName(Workspace& ws, StrView path, const SymbolTarget& target, StrView newName) {
  if (IsPureBasicKeyword(newName) || IsToolsetKeyword(newName))
    Refuse(Quoted(newName) + " is a keyword, not a name");
  if (!IsIdentifier(newName))
    Refuse(Quoted(newName) + " is not a PureBasic name: a letter or \"_\", then letters, "
           "digits or \"_\"");
  // "name$" is a string by its suffix: another suffix would change the type
  // at every use.
  const bool wasString = target.name.ends_with(u'$'), isString = newName.ends_with(u'$');
  if (wasString != isString)
    Refuse(Quoted(newName) + " and " + Quoted(target.name) +
           " differ in the type suffix \"$\": a rename keeps the type of every use");
  // A Declared target faces only the checks above: no class or member lookup.
  if (target.kind == SymbolTarget::Kind::Declared) return;
  if (target.kind == SymbolTarget::Kind::Class) {
    const ClassEntry* other = FindClass(ProjectContaining(ws, path).model->ctx, newName);
    // A class with the same name, letter case ignored, is the target itself, so Circle to CIRCLE
    // is allowed.
    if (other && !SameText(other->Name, target.name))
      Refuse("A class " + Quoted(other->Name) + " exists already");
    return;
  }
  // NewObject calls Init by its name, which no call site writes.
  if (SameText(target.name, u"Init") != SameText(newName, u"Init"))
    Refuse("Init is the method NewObject calls: it keeps its name, and no other takes it");
  const std::vector<Str> clashes = SlotClashes(target.slot, newName);
  if (clashes.empty()) return;
  std::string list;
  // Joins the clashes with ", ", for example "Shape.Area, Circle.Area".
  for (const Str& clash : clashes) list += (list.empty() ? "" : ", ") + ToUtf8(clash);
  Refuse(Quoted(newName) + " is a member already: " + list);
}

SymbolTarget TargetOrRefuse(Workspace& ws, StrView path, const TextPosition& position) {
  std::optional<SymbolTarget> target = TargetAt(ws, path, position, true);
  // Object targets are refused with the same message as no target.
  if (!target || target->kind == SymbolTarget::Kind::Object)
    Refuse("Only a class or a member of a class can be renamed");
  return std::move(*target);
}

}  // namespace

PrepareRenameAnswer PrepareRename(Workspace& ws, const PositionRequest& request) {
  const SymbolTarget target = TargetOrRefuse(ws, request.path, request.position);
  const WordSpan& span = target.span;
  // The range lies on the request's line and spans the word found there; for example, character 31
  // inside "Circle" gives 29-35.
  return PrepareRenameAnswer{
      LineRange{request.position.line, int64_t(span.start), int64_t(span.end)}, span.word};
}

WorkspaceEdit Rename(Workspace& ws, const RenameRequest& request) {
  const SymbolTarget target = TargetOrRefuse(ws, request.path, request.position);
  // Checks run before any place is gathered, so a refused name yields an error and no partial
  // edit.
  CheckNewName(ws, request.path, target, request.newName);
  WorkspaceEdit edit;
  for (const NamePlace& place : PlacesOf(ws, request.path, target))
    edit.edits.push_back(TextEdit{
        place.path,
        LineRange{place.line, int64_t(place.start), int64_t(place.start + place.length)},
        request.newName});
  return edit;
}

}  // namespace qblx::lsp
