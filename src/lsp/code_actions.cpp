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
Str NoteName(const json& diagnostic) {
  const auto related = diagnostic.find("relatedInformation");
  if (related == diagnostic.end() || !related->is_array()) return Str();
  for (const json& info : *related) {
    if (!info.is_object() || !info.contains("message") || !info["message"].is_string()) continue;
    const Str note = FromUtf8(info["message"].get<std::string>());
    if (note.starts_with(kNote)) return QuotedAt(note, std::size(kNote) - 2);
  }
  return Str();
}

json TextEdit(int64_t line, size_t start, size_t end, StrView text) {
  return json{{"range", RangeJson(line, int64_t(start), int64_t(end))}, {"newText", ToUtf8(text)}};
}

// One quick fix per nearest name: the name at `line`, `start` replaced.
void AddReplacements(json& actions, const std::string& uri, const json& diagnostic, int64_t line,
                     size_t start, StrView wrong, const std::vector<Str>& names) {
  bool first = true;
  for (const Str& name : names) {
    json edit{{"changes", {{uri, json::array({TextEdit(line, start, start + wrong.size(), name)})}}}};
    actions.push_back(json{{"title", "Change to '" + ToUtf8(name) + "'"},
                           {"kind", "quickfix"},
                           {"diagnostics", json::array({diagnostic})},
                           {"isPreferred", first},
                           {"edit", std::move(edit)}});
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

json CodeActions(Workspace& ws, const json& params) {
  const Str path = ws.DocumentPath(params);
  const json& context = Field(params, "context");
  const json& diagnostics = Field(context, "diagnostics");
  json actions = json::array();
  if (!diagnostics.is_array()) return actions;
  const FileView file = FileOf(ws, path);
  const std::string uri = ws.UriOf(path);
  for (const json& diagnostic : diagnostics) {
    if (!diagnostic.is_object() || !diagnostic.contains("message") ||
        !diagnostic["message"].is_string())
      continue;
    const Str message = FromUtf8(diagnostic["message"].get<std::string>());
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
    const TextPosition at =
        ReadPosition(json{{"position", Field(Field(diagnostic, "range"), "start")}});
    if (at.line < 0 || size_t(at.line) >= file.lines->size()) continue;
    const Str& text = (*file.lines)[size_t(at.line)].Text;
    size_t start = WordColumn(text, wrong, size_t(std::max<int64_t>(0, at.character)));
    if (start == Str::npos) start = WordColumn(text, wrong);
    if (start == Str::npos) continue;
    AddReplacements(actions, uri, diagnostic, at.line, start, wrong, names);
  }
  return actions;
}

}  // namespace qblx::lsp
