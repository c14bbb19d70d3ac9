/*
 * Scans a source's lines for procedure headers and appends one ProcedureEntry per header. Each
 * candidate line is tokenized into ctx.LineTokens. An identifier right after "Procedure", or after
 * "Procedure", "." and a type word, becomes the name.
 */
#include "foundation/procedures.h"

#include "foundation/line_store.h"
#include "foundation/line_words.h"
#include "foundation/run_context.h"
#include "foundation/scanner.h"

namespace qblx {

void CollectProcedures(RunContext& ctx, int level, std::vector<ProcedureEntry>& procedures) {
  TokenList& tokens = ctx.LineTokens;
  for (size_t lineIndex = 0; lineIndex < ctx.SourceLines.size(); ++lineIndex) {
    const SourceLine& line = ctx.SourceLines[lineIndex];
    if (line.Kind == LineKind::Plain) continue;
    if (ctx.skipIrrelevantLines && !HasLineWords(line, line_word::kProcedure)) continue;
    if (!TokenizeSourceLine(ctx, lineIndex)) continue;
    for (size_t i = 0; i < tokens.size(); ++i) {
      if (tokens[i].Type != kPbscTypeIdentifier) continue;
      tokens.current = ptrdiff_t(i);
      // For "Procedure.i Name" the tokens three, two and one back are Procedure, "." and i, giving
      // return type ".i".
      const bool typed = tokens.PrevTokenView(kPbscTypeAny, 2) == u"." &&
                         SameText(tokens.PrevTokenView(kPbscTypeAny, 3), u"Procedure");
      if (!typed && !SameText(tokens.PrevTokenView(kPbscTypeAny, 1), u"Procedure")) continue;
      ProcedureEntry entry;
      entry.Name = tokens[i].Text;
      if (typed) entry.ReturnType = u"." + tokens.PrevTokenText(kPbscTypeAny, 1);
      // The parameters: every token between the first "(" and its match.
      int depth = 0;
      size_t j = i + 1;
      for (; j < tokens.size(); ++j) {
        const Token& t = tokens[j];
        const bool open = IsOther(t, u"("), close = IsOther(t, u")");
        if (depth == 0) {
          if (open) depth = 1;
          continue;
        }
        if (open) ++depth;
        if (close && --depth == 0) break;
        entry.Parameters += t.Text;
      }
      // Only the top file's procedures get a line reference; the declaration line is kept at every
      // level.
      entry.LineRef = level == 1 ? int64_t(lineIndex) : -1;
      entry.DeclarationFile = ctx.sourceFile;
      entry.DeclarationLine = int64_t(lineIndex);
      procedures.push_back(std::move(entry));
      // Scanning resumes after the closing parenthesis, so names in the parameter list are not
      // taken as procedures.
      i = j < tokens.size() ? j : tokens.size();
    }
  }
}

}  // namespace qblx
