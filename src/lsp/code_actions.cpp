#include "lsp/code_actions.h"

#include <algorithm>

#include "lsp/resolve.h"

namespace qblx::lsp {
namespace {

// The messages that name a wrong name: the translation's, and the class
// checks' (which add the nearest member when one is near).
constexpr char16_t kClassNotFound[] = u"Class not found: ";
constexpr char16_t kUnknownMember[] = u"Unknown member \"";
constexpr char16_t kDidYouMean[] = u"(did you mean \"";
constexpr char16_t kParentMethod[] = u"Parent method \"";
constexpr char16_t kNote[] = u"did you mean \"";

// The text between the double quote at `quote` and the next one.
Str QuotedAt(StrView message, size_t quote) {
  const size_t end = message.find(u'"', quote + 1);
  if (quote >= message.size() || message[quote] != u'"' || end == StrView::npos) return Str();
  return Str(message.substr(quote + 1, end - quote - 1));
}

// The name a diagnostic's note suggests (the check mode's "note:" line,
// which the server sends as related information); "" when it has none.
Str NoteName(const DiagnosticRef& diagnostic) {
  for (const Str& note : diagnostic.related)
    if (note.starts_with(kNote)) return QuotedAt(note, std::size(kNote) - 2);
  return Str();
}

// One quick fix per nearest name: the name at `line`, `start` of `path` replaced.
void AddReplacements(std::vector<CodeAction>& actions, StrView path,
                     const DiagnosticRef& diagnostic, int64_t line, size_t start, StrView wrong,
                     const std::vector<Str>& names) {
  bool first = true;
  for (const Str& name : names) {
    const LineRange range{line, int64_t(start), int64_t(start + wrong.size())};
    actions.push_back(CodeAction{u"Change to '" + name + u"'", diagnostic.index, first,
                                 TextEdit{Str(path), range, name}});
    first = false;
  }
}

}  // namespace

std::vector<Str> NearestNames(StrView name, const std::vector<Str>& candidates, size_t limit) {
  const size_t reach = std::max<size_t>(1, (name.size() + 2) / 3);
  std::vector<std::pair<size_t, size_t>> ranked;  // distance, candidate
  for (size_t i = 0; i < candidates.size(); ++i) {
    const size_t distance = EditDistance(name, candidates[i]);
    if (distance > 0 && distance <= reach) ranked.emplace_back(distance, i);
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Str> out;
  for (const auto& entry : ranked) {
    if (out.size() == limit) break;
    const Str& candidate = candidates[entry.second];
    if (std::none_of(out.begin(), out.end(), [&](const Str& s) { return SameText(s, candidate); }))
      out.push_back(candidate);
  }
  return out;
}

std::vector<CodeAction> CodeActions(Workspace& ws, const CodeActionRequest& request) {
  const Str& path = request.path;
  std::vector<CodeAction> actions;
  if (request.diagnostics.empty()) return actions;
  const FileView file = FileOf(ws, path);
  for (const DiagnosticRef& diagnostic : request.diagnostics) {
    const Str& message = diagnostic.message;
    // The wrong name and the names to offer instead.
    Str wrong;
    std::vector<Str> names;
    if (message.starts_with(kClassNotFound)) {
      wrong = message.substr(std::size(kClassNotFound) - 1);
      std::vector<Str> classes;
      for (const ClassEntry& entry : ProjectContaining(ws, path).model->ctx.ClassEntries)
        classes.push_back(entry.Name);
      names = NearestNames(wrong, classes, 3);
    } else if (message.starts_with(kParentMethod)) {
      // The message repeats the call; the name is what stands before "(".
      const Str call = QuotedAt(message, std::size(kParentMethod) - 2);
      wrong = TrimBlanks(StrView(call).substr(0, call.find(u'(')));
      names.push_back(NoteName(diagnostic));
    } else if (message.starts_with(kUnknownMember)) {
      // The checks name the nearest member themselves.
      wrong = QuotedAt(message, std::size(kUnknownMember) - 2);
      const size_t mean = message.find(kDidYouMean);
      if (mean != Str::npos) names.push_back(QuotedAt(message, mean + std::size(kDidYouMean) - 2));
    }
    if (wrong.empty() || names.empty() || names.front().empty()) continue;
    if (!diagnostic.start)
      throw RpcError(error::kInvalidParams, "a diagnostic's range must hold its start");
    const TextPosition at = *diagnostic.start;
    if (at.line < 0 || size_t(at.line) >= file.lines->size()) continue;
    const Str& text = (*file.lines)[size_t(at.line)].Text;
    size_t start = WordColumn(text, wrong, size_t(std::max<int64_t>(0, at.character)));
    if (start == Str::npos) start = WordColumn(text, wrong);
    if (start == Str::npos) continue;
    AddReplacements(actions, path, diagnostic, at.line, start, wrong, names);
  }
  return actions;
}

}  // namespace qblx::lsp
