#include "lsp/class_names.h"

#include "foundation/class_model.h"

namespace qblx::lsp {

ClassNaming ClassNameAt(const std::vector<PlacedToken>& tokens, size_t i, const RunContext& model) {
  const PlacedToken& token = tokens[i];
  if (i == 0 || token.type != kPbscTypeIdentifier || token.text.starts_with(u'*'))
    return ClassNaming::None;
  const PlacedToken& before = tokens[i - 1];
  if (before.type == kPbscTypeIdentifier && SameText(before.text, u"Class"))
    return ClassNaming::Declaration;
  const bool typed = before.type == kPbscTypeOther && before.text == u".";
  const bool extended = before.type == kPbscTypeIdentifier && SameText(before.text, u"Extends");
  if ((typed || extended) && FindClass(model, token.text)) return ClassNaming::Use;
  return ClassNaming::None;
}

}  // namespace qblx::lsp
