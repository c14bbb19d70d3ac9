#include "lsp/rename.h"

#include "foundation/class_model.h"
#include "language/keyword_tables.h"
#include "lsp/symbol_target.h"

namespace qblx::lsp {
namespace {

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
  if (target.kind == SymbolTarget::Kind::Class) {
    const ClassEntry* other = FindClass(ProjectContaining(ws, path).model->ctx, newName);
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
  for (const Str& clash : clashes) list += (list.empty() ? "" : ", ") + ToUtf8(clash);
  Refuse(Quoted(newName) + " is a member already: " + list);
}

SymbolTarget TargetOrRefuse(Workspace& ws, StrView path, const json& params) {
  std::optional<SymbolTarget> target = TargetAt(ws, path, ReadPosition(params), true);
  if (!target || target->kind == SymbolTarget::Kind::Object)
    Refuse("Only a class or a member of a class can be renamed");
  return std::move(*target);
}

}  // namespace

json PrepareRename(Workspace& ws, const json& params) {
  const Str path = ws.DocumentPath(params);
  const TextPosition position = ReadPosition(params);
  const SymbolTarget target = TargetOrRefuse(ws, path, params);
  const WordSpan& span = target.span;
  return json{{"range", RangeJson(position.line, int64_t(span.start), int64_t(span.end))},
              {"placeholder", ToUtf8(span.word)}};
}

json Rename(Workspace& ws, const json& params) {
  const Str path = ws.DocumentPath(params);
  const json& newNameField = Field(params, "newName");
  if (!newNameField.is_string()) throw RpcError(error::kInvalidParams, "newName must be text");
  const Str newName = FromUtf8(newNameField.get<std::string>());
  const SymbolTarget target = TargetOrRefuse(ws, path, params);
  CheckNewName(ws, path, target, newName);
  json changes = json::object();
  for (const NamePlace& place : PlacesOf(ws, path, target)) {
    json& edits = changes[ws.UriOf(place.path)];
    edits.push_back(json{{"range", RangeJson(place.line, int64_t(place.start),
                                             int64_t(place.start + place.length))},
                         {"newText", ToUtf8(newName)}});
  }
  return json{{"changes", changes}};
}

}  // namespace qblx::lsp
