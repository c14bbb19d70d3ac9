#include "lsp/signature_help.h"

#include <optional>
#include <utility>
#include <vector>

#include "foundation/run_context.h"
#include "language/member_rows.h"
#include "lsp/builtin_help.h"
#include "lsp/resolve.h"

namespace qblx::lsp {
namespace {

// The signature of a call to `member` written as `name`: the label is the
// name followed by the parameter list as the member rows show it, each
// parameter given as the offsets of its spelling (without the blanks around
// it) into the label.
SignatureAnswer Signature(StrView name, const MemberEntry& member, StrView documentation) {
  SignatureAnswer signature;
  signature.documentation = Str(documentation);
  // The list as the rows show it: a prototype that names the object itself
  // shows it no more than a method does (ShownParameters).
  const Str all = ParameterListText(member.Parameters);
  const Str shown = ShownParameters(member);
  const size_t cut = all.size() - shown.size();
  signature.label = Str(name) + u"(" + shown + u")";
  size_t at = 0;  // where the parameter's spelling starts in `all`
  for (const MemberParameter& parameter : member.Parameters) {
    const StrView spelling = parameter.spelling();
    const StrView trimmed = TrimBlanksView(spelling);
    const size_t start = at + size_t(trimmed.data() - spelling.data());
    at += spelling.size() + 1;  // and its comma
    if (start < cut) continue;
    const size_t offset = name.size() + 1 + start - cut;
    signature.parameters.emplace_back(offset, offset + trimmed.size());
  }
  return signature;
}

// The signature of a built-in function: its syntax, each parameter as the
// offsets of its name, the result as documentation.
SignatureAnswer Signature(const BuiltinFunction& function) {
  SignatureAnswer signature;
  signature.label = BuiltinSignature(function);
  signature.documentation = BuiltinResultText(function);
  const size_t start = function.name.size() + 1;
  for (const BuiltinParameter& parameter : ParametersOf(function))
    signature.parameters.emplace_back(start + parameter.offset,
                                      start + parameter.offset + parameter.name.size());
  return signature;
}

bool Callable(const MemberEntry& member) {
  return IsMethodLike(member.Kind) || member.Kind == MemberKind::Prototype;
}

}  // namespace

std::optional<SignatureAnswer> SignatureHelp(Workspace& ws, const PositionRequest& request) {
  const std::optional<CursorLine> cursor = CursorLineOf(ws, request);
  if (!cursor) return std::nullopt;
  const Str& before = cursor->before;

  // Every "(" still open before the cursor, with the commas of its own
  // depth after it.
  RunContext& ctx = cursor->model->ctx;
  if (!TokenizeLine(ctx, before)) return std::nullopt;
  const TokenVector tokens = ctx.LineTokens.items;
  std::vector<std::pair<size_t, int>> open;  // token index, commas seen
  std::vector<size_t> ends(tokens.size());
  size_t offset = 0;
  for (size_t i = 0; i < tokens.size(); ++i) {
    offset += tokens[i].Text.size();
    ends[i] = offset;
    if (IsOther(tokens[i], u"(")) open.emplace_back(i, 0);
    else if (IsOther(tokens[i], u")") && !open.empty()) open.pop_back();
    else if (IsOther(tokens[i], u",") && !open.empty()) ++open.back().second;
  }
  // The innermost call that has a signature.
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    ctx.LineTokens.items = tokens;
    ctx.LineTokens.current = ptrdiff_t(it->first);
    const ptrdiff_t name = ctx.LineTokens.FindNonBlank(ctx.LineTokens.current, -1, kPbscTypeAny, 1);
    if (name < 0 || tokens[size_t(name)].Type != kPbscTypeIdentifier) continue;
    const Str nameText = tokens[size_t(name)].Text.str();
    const size_t nameEnd = ends[size_t(name)], nameStart = nameEnd - nameText.size();
    ctx.LineTokens.current = name;
    std::optional<SignatureAnswer> signature;
    if (ctx.LineTokens.PrevTokenView(kPbscTypeAny, 1) == u"." &&
        SameText(ctx.LineTokens.PrevTokenView(kPbscTypeAny, 2), u"NewObject")) {
      const ClassEntry* entry = FindClass(ctx, nameText);
      const MemberEntry* init = entry ? PublicInit(*entry) : nullptr;
      if (init) signature = Signature(nameText, *init, u"");
    } else if (nameStart > 0 && before[nameStart - 1] == u'\\') {
      const MemberEntry* member = ResolveMemberAccess(*cursor, nameStart, nameText);
      if (member && Callable(*member))
        signature = Signature(member->Name, *member, MemberRowText(*member));
    } else if (const BuiltinFunction* function =
                   BuiltinNamed(*cursor->model, before, nameStart, nameText)) {
      signature = Signature(*function);
    }
    if (!signature) continue;
    signature->activeParameter = it->second;
    return signature;
  }
  return std::nullopt;
}

}  // namespace qblx::lsp
