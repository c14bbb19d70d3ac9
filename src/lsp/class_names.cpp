/*
 * Classifies one token as the name in a Class declaration, as a use of a class the model knows, or
 * as neither, by looking only at the one to four tokens before it on the same line.
 */
#include "lsp/class_names.h"

#include "foundation/class_model.h"
#include "foundation/run_context.h"

namespace qblx::lsp {

ClassNaming ClassNameAt(const std::vector<PlacedToken>& tokens, size_t i, const RunContext& model) {
  const PlacedToken& token = tokens[i];
  // The first token of a line and names beginning with '*' are never class names.
  if (i == 0 || token.type != kPbscTypeIdentifier || token.text.starts_with(u'*'))
    return ClassNaming::None;
  // "Geo::Vec2" after "." or Extends: the class of module Geo.
  auto isOther = [&](size_t k, StrView text) {
    return tokens[k].type == kPbscTypeOther && tokens[k].text == text;
  };
  // For the tokens lead Geo : : Vec2, lead must be "." or Extends and "Geo::Vec2" a known class;
  // otherwise the result is None, with no fallback to the checks below.
  if (i >= 4 && isOther(i - 1, u":") && isOther(i - 2, u":") &&
      tokens[i - 3].type == kPbscTypeIdentifier) {
    const PlacedToken& lead = tokens[i - 4];
    const bool typedOrExtended = (lead.type == kPbscTypeOther && lead.text == u".") ||
                                 (lead.type == kPbscTypeIdentifier && SameText(lead.text, u"Extends"));
    Str name(tokens[i - 3].text);
    name += u"::";
    name += token.text;
    if (typedOrExtended && FindClass(model, name)) return ClassNaming::Use;
    return ClassNaming::None;
  }
  const PlacedToken& before = tokens[i - 1];
  // A declaration is reported whether or not the model knows the name.
  if (before.type == kPbscTypeIdentifier && SameText(before.text, u"Class"))
    return ClassNaming::Declaration;
  const bool typed = before.type == kPbscTypeOther && before.text == u".";
  const bool extended = before.type == kPbscTypeIdentifier && SameText(before.text, u"Extends");
  if ((typed || extended) && FindClass(model, token.text)) return ClassNaming::Use;
  return ClassNaming::None;
}

}  // namespace qblx::lsp
