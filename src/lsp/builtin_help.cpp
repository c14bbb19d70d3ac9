/*
 * Builds the plain-text help for built-in functions, constants and structures from their table
 * entries. It also decides whether a word at a place in a line can name a built-in function: the
 * character before the word must not be a member, module, address, constant or pointer mark, and
 * no procedure of the model may share the name.
 */
#include "lsp/builtin_help.h"

namespace qblx::lsp {
namespace {

Str WithArticle(StrView word) {
  // Only a lowercase vowel first letter picks "an", so "integer" gives "an integer" and "string"
  // gives "a string".
  const bool vowel = !word.empty() && Str(u"aeiou").find(word[0]) != Str::npos;
  return (vowel ? u"an " : u"a ") + Str(word);
}

}  // namespace

bool MayNameBuiltinAt(StrView line, size_t start) {
  // A start past the line's end names nothing; a start of 0 has no character before it and may
  // name a built-in.
  if (start > line.size()) return false;
  if (start == 0) return true;
  const char16_t before = line[start - 1];
  // Only the one character before the word is checked, so "::" is caught by its second colon.
  return before != u'\\' && before != u'.' && before != u':' && before != u'@' &&
         before != u'#' && before != u'*';
}

bool ProcedureNamed(const ViewerModel& model, StrView word) {
  for (const ProcedureEntry& procedure : model.Procedures)
    if (SameText(procedure.Name, word)) return true;
  return false;
}

const BuiltinFunction* BuiltinNamed(const ViewerModel& model, StrView line, size_t start,
                                    StrView word) {
  if (!MayNameBuiltinAt(line, start)) return nullptr;
  const BuiltinFunction* function = FindBuiltinFunction(word);
  return function && !ProcedureNamed(model, word) ? function : nullptr;
}

Str BuiltinDeclarationText(const BuiltinFunction& function) {
  const Str call = BuiltinSignature(function);
  // A function with no result text shows its bare call.
  return function.result.empty() ? call : Str(function.result) + u" = " + call;
}

Str BuiltinResultText(const BuiltinFunction& function) {
  const Str returns = function.returns == BuiltinType::None
                          ? Str(u"Returns nothing")
                          : u"Returns " + WithArticle(BuiltinTypeWord(function.returns));
  return returns + u" (" + Str(function.library) + u" library)";
}

Str BuiltinHoverText(const BuiltinFunction& function) {
  Str text = BuiltinDeclarationText(function);
  for (const BuiltinParameter& parameter : ParametersOf(function)) {
    text += u"\n" + Str(parameter.name) + u": " + Str(BuiltinTypeWord(parameter.type));
    if (parameter.optional) text += u", optional";
  }
  if (function.variadic) text += u"\nand any number of further arguments";
  return text + u"\n" + BuiltinResultText(function);
}

Str BuiltinConstantText(const BuiltinConstant& constant) {
  Str text = Str(constant.name) + u"\nBuilt-in constant";
  if (!constant.library.empty()) text += u" (" + Str(constant.library) + u" library)";
  return text;
}

Str BuiltinStructureText(const BuiltinStructure& structure) {
  Str text = u"Structure " + Str(structure.name);
  for (StrView field : FieldsOf(structure)) text += u"\n  " + Str(field);
  return text + u"\nEndStructure\nBuilt-in structure (" + Str(structure.library) + u" library)";
}

}  // namespace qblx::lsp
