#include "lsp/formatting.h"

#include <algorithm>
#include <string>

#include "foundation/text_file.h"
#include "language/keyword_tables.h"

namespace qblx::lsp {
namespace {

// The widest level a request may ask for: larger tab sizes are taken as this.
constexpr int64_t kWidestTab = 32;

const IndentationStep* StepOf(StrView word) {
  for (const IndentationStep& step : PureBasicIndentation())
    if (SameText(step.word, word)) return &step;
  for (const IndentationStep& step : kToolsetIndentation)
    if (SameText(step.word, word)) return &step;
  return nullptr;
}

bool IsOther(const PlacedToken& token, StrView text) {
  return token.type == kPbscTypeOther && token.text == text;
}

// What a line does to the indentation.
struct LineSteps {
  int before = 0;  // of the word that starts the line
  // The steps of its words, each its before and after together.
  std::vector<int> changes;
  bool continues = false;  // its statement goes on on the next line
};

void StepsOf(const std::vector<PlacedToken>& tokens, LineSteps& steps) {
  steps.before = 0;
  steps.changes.clear();
  steps.continues = false;
  const PlacedToken* last = nullptr;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const PlacedToken& token = tokens[i];
    if (token.type == kPbscTypeComment) break;
    last = &token;
    if (token.type != kPbscTypeIdentifier) continue;
    // A word after "\", "." or "::" names a member, a type or a module's item.
    if (i > 0 && (IsOther(tokens[i - 1], u"\\") || IsOther(tokens[i - 1], u"."))) continue;
    if (i > 1 && IsOther(tokens[i - 1], u":") && IsOther(tokens[i - 2], u":") &&
        tokens[i - 2].column + 1 == tokens[i - 1].column)
      continue;
    const IndentationStep* step = StepOf(token.text);
    if (!step) continue;
    if (i == 0) steps.before = step->before;
    steps.changes.push_back(step->before + step->after);
  }
  if (last) {
    steps.continues = IsOther(*last, u",") || IsOther(*last, u"|") || IsOther(*last, u"+") ||
                      (last->type == kPbscTypeIdentifier &&
                       (SameText(last->text, u"And") || SameText(last->text, u"Or") ||
                        SameText(last->text, u"XOr") || last->text == u"_"));
  }
}

size_t LeadingBlanks(StrView line) {
  size_t n = 0;
  while (n < line.size() && (line[n] == u' ' || line[n] == u'\t')) ++n;
  return n;
}

}  // namespace

std::vector<TextEdit> IndentationEdits(LineTokenizer& tokenizer, const std::vector<Str>& lines,
                                       const FormattingRequest& request) {
  const int64_t tab = std::clamp<int64_t>(request.tabSize, 1, kWidestTab);
  std::vector<TextEdit> edits;
  int64_t level = 0;
  bool continued = false;
  LineSteps steps;
  const size_t end =
      size_t(std::clamp<int64_t>(request.lastLine, -1, int64_t(lines.size()) - 1) + 1);
  for (size_t line = 0; line < end; ++line) {
    const StrView text = lines[line];
    StepsOf(tokenizer.Tokens(text), steps);
    const size_t blanks = LeadingBlanks(text);
    if (!continued && blanks < text.size() && int64_t(line) >= request.firstLine) {
      const int64_t own = std::max<int64_t>(0, level + steps.before);
      const Str indent =
          request.insertSpaces ? Str(size_t(own * tab), u' ') : Str(size_t(own), u'\t');
      if (text.substr(0, blanks) != indent)
        edits.push_back(
            TextEdit{request.path, LineRange{int64_t(line), 0, int64_t(blanks)}, indent});
    }
    // A word that closes more than is open leaves the level at 0.
    for (int change : steps.changes) level = std::max<int64_t>(0, level + change);
    continued = steps.continues;
  }
  return edits;
}

std::vector<TextEdit> Formatting(Workspace& ws, const FormattingRequest& request) {
  std::string bytes;
  if (!ws.platform().Peek(request.path, bytes)) return {};
  size_t markLength = 0;
  const TextFormat format = DetectFormat(bytes, &markLength);
  std::vector<Str> lines;
  ForEachLine(ws.platform(), std::string_view(bytes).substr(markLength), format,
              [&](Str&& line) { lines.push_back(std::move(line)); });
  LineTokenizer tokenizer(ws.platform());
  return IndentationEdits(tokenizer, lines, request);
}

}  // namespace qblx::lsp
