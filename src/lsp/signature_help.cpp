#include "lsp/signature_help.h"

#include <optional>
#include <utility>
#include <vector>

#include "foundation/run_context.h"
#include "language/member_rows.h"
#include "lsp/resolve.h"

namespace qblx::lsp {
namespace {

// A signature whose label is `name` followed by `list` ("(a, b)"): one
// parameter per comma outside inner parentheses, as offsets into the label
// between its "(" and its final ")".
SignatureAnswer Signature(StrView name, StrView list, StrView documentation) {
  SignatureAnswer signature;
  signature.label = Str(name) + Str(list);
  signature.documentation = Str(documentation);
  const Str& label = signature.label;
  const size_t first = name.size() + 1, last = label.size() - 1;
  size_t start = first;
  int depth = 0;
  for (size_t k = first; k <= last; ++k) {
    const char16_t c = label[k];
    if (k < last && c == u'(') ++depth;
    if (k < last && c == u')') --depth;
    if (k == last || (c == u',' && depth == 0)) {
      if (k > first) signature.parameters.emplace_back(start, k);
      start = k + 1;
      while (start < last && label[start] == u' ') ++start;
    }
  }
  return signature;
}

// The parameter list of Init that the viewer pastes behind
// "NewObject.Class" (cursor after the name), or nothing when the class has
// no public Init.
std::optional<Str> InitParameters(const CursorLine& cursor, size_t nameEnd) {
  CollectingIde ide;
  AnalyseAt(cursor, int64_t(nameEnd), ide);
  if (!ide.inserted.empty()) return ide.inserted;
  if (ide.messages.size() == 1 && ide.messages[0].find(u"has no parameters!") != Str::npos)
    return Str(u"()");
  return std::nullopt;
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
      if (const auto list = InitParameters(*cursor, nameEnd))
        signature = Signature(nameText, *list, u"");
    } else if (nameStart > 0 && before[nameStart - 1] == u'\\') {
      const MemberEntry* member = ResolveMemberAccess(*cursor, nameStart, nameText);
      if (member && Callable(*member))
        signature = Signature(member->Name, u"(" + ShownParameters(*member) + u")",
                              MemberRowText(*member));
    }
    if (!signature) continue;
    signature->activeParameter = it->second;
    return signature;
  }
  return std::nullopt;
}

}  // namespace qblx::lsp
