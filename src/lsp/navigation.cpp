#include "lsp/navigation.h"

#include "foundation/run_context.h"
#include "lsp/resolve.h"

namespace qblx::lsp {
namespace {

struct Target {
  Declaration declaration;
  WordSpan word;
};

// The class or member named at the position, with its declaration.
std::optional<Target> TargetAt(Workspace& ws, const json& params) {
  const Str path = ws.DocumentPath(params);
  const TextPosition position = ReadPosition(params);
  Project& project = ws.projects().Get(ws.platform(), path);
  const Str* line = ModelLine(project, position.line);
  if (!line || position.character < 0) return std::nullopt;
  const Str& text = *line;
  const std::optional<WordSpan> word = WordAround(text, size_t(position.character));
  if (!word) return std::nullopt;

  if (word->start > 0 && text[word->start - 1] == u'\\') {
    const MemberEntry* member =
        ResolveMemberAccess(project, position.line, word->start, word->word);
    if (!member) return std::nullopt;
    if (auto found = FindMemberDeclaration(ws, project, *member)) return Target{*found, *word};
    return std::nullopt;
  }
  const Str name = !word->word.empty() && word->word[0] == u'*' ? word->word.substr(1) : word->word;
  if (!FindClass(project.model->ctx, name)) return std::nullopt;
  if (auto found = FindClassDeclaration(ws, project, name)) return Target{*found, *word};
  return std::nullopt;
}

}  // namespace

json Definition(Workspace& ws, const json& params) {
  const std::optional<Target> target = TargetAt(ws, params);
  if (!target) return nullptr;
  const Declaration& d = target->declaration;
  return json{{"uri", ws.UriOf(d.path)},
              {"range", RangeJson(d.line, int64_t(d.start), int64_t(d.end))}};
}

json Hover(Workspace& ws, const json& params) {
  const std::optional<Target> target = TargetAt(ws, params);
  if (!target) return nullptr;
  const TextPosition position = ReadPosition(params);
  return json{{"contents", {{"kind", "plaintext"}, {"value", ToUtf8(target->declaration.rowText)}}},
              {"range", RangeJson(position.line, int64_t(target->word.start),
                                  int64_t(target->word.end))}};
}

}  // namespace qblx::lsp
