/*
 * Builds the CallParameter list for three kinds of callee: a class member from its parsed
 * parameter records, a procedure by tokenizing the raw parameter text of its header, and a
 * built-in function from its parameter table. RequiredPlaceholders then narrows any such list to
 * the placeholders of the parameters that are not optional. The procedure form takes a RunContext
 * because TokenizeLine fills ctx.LineTokens, which the loop then reads.
 */
#include "lsp/call_parameters.h"

#include "foundation/run_context.h"
#include "foundation/scanner.h"

namespace qblx::lsp {

std::vector<CallParameter> CallParameters(const MemberEntry& member) {
  std::vector<CallParameter> out;
  // Only a leading *This is dropped, because out.empty() holds only until the first parameter is
  // kept.
  for (const MemberParameter& parameter : member.Parameters) {
    // A prototype that names the object itself passes it unseen, as a method does.
    if (out.empty() && !member.TakesObject && member.Kind == MemberKind::Prototype &&
        SameText(parameter.name(), u"*This"))
      continue;
    // A parameter counts as optional exactly when it has a default value.
    out.push_back(CallParameter{Str(parameter.name()),
                                Str(parameter.name()) + Str(parameter.type()),
                                !parameter.defaultValue().empty()});
  }
  return out;
}

std::vector<CallParameter> CallParameters(RunContext& ctx, const ProcedureEntry& procedure) {
  std::vector<CallParameter> out;
  // Blank parameter text, or text that fails to tokenize, gives no parameters.
  if (TrimBlanksView(procedure.Parameters).empty() || !TokenizeLine(ctx, procedure.Parameters))
    return out;
  // One parameter per comma outside parentheses: its name is the first name
  // after Array / List / Map, its placeholder the words before any "=".
  CallParameter current;
  int depth = 0;
  bool named = false, defaulted = false;
  // A parameter whose tokens held no identifier has no name and is dropped, so a trailing comma
  // adds nothing; named and defaulted are reset for the next parameter.
  auto finish = [&] {
    current.placeholder = TrimBlanks(current.placeholder);
    current.optional = defaulted;
    if (!current.name.empty()) out.push_back(std::move(current));
    current = CallParameter{};
    named = defaulted = false;
  };
  for (const Token& token : ctx.LineTokens.items) {
    if (token.Type == kPbscTypeNewLine || token.Type == kPbscTypeComment) continue;
    // Depth keeps a comma inside parentheses, as in an array's dimensions, from splitting a
    // parameter.
    if (IsOther(token, u"(")) ++depth;
    if (IsOther(token, u")")) --depth;
    if (depth == 0 && IsOther(token, u",")) {
      finish();
      continue;
    }
    // After a top-level "=", the rest up to the next comma is the default value and stays out of
    // the placeholder.
    if (depth == 0 && IsOther(token, u"=")) defaulted = true;
    if (defaulted) continue;
    const bool form = token.Type == kPbscTypeIdentifier &&
                      (SameText(token.Text, u"Array") || SameText(token.Text, u"List") ||
                       SameText(token.Text, u"Map"));
    // A leading Array, List or Map is skipped, so the tokens List items . s ( ) give the name
    // "items" and the placeholder "items.s()".
    if (form && !named) continue;
    current.placeholder += token.Text;
    if (!named && token.Type == kPbscTypeIdentifier) {
      named = true;
      current.name = TrimBlanks(current.placeholder);
    }
  }
  // The last parameter has no comma after it, so it is closed here.
  finish();
  return out;
}

std::vector<CallParameter> CallParameters(const BuiltinFunction& function) {
  std::vector<CallParameter> out;
  for (const BuiltinParameter& parameter : ParametersOf(function))
    out.push_back(CallParameter{Str(parameter.name), Str(parameter.name), parameter.optional});
  return out;
}

std::vector<Str> RequiredPlaceholders(const std::vector<CallParameter>& parameters) {
  std::vector<Str> out;
  for (const CallParameter& parameter : parameters)
    if (!parameter.optional) out.push_back(parameter.placeholder);
  return out;
}

}  // namespace qblx::lsp
