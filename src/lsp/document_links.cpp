/*
 * Finds the include statements of one file and links each file name to the file it names. Every
 * line is tokenized; each IncludeFile, XIncludeFile, IncludeBinary or IncludePath word starts a
 * statement that runs to a ":" or a comment. Its tokens are resolved with the file's and the
 * project's constants. IncludePath sets a prefix for the statements after it, and a name that is
 * still relative starts from the top source's folder. Only names that lead to an existing file get
 * a link.
 */
#include "lsp/document_links.h"

#include "foundation/includes.h"
#include "foundation/lookups.h"
#include "foundation/run_context.h"
#include "foundation/scanner.h"
#include "foundation/source_passes.h"
#include "lsp/resolve.h"

namespace qblx::lsp {

std::vector<DocumentLink> DocumentLinks(Workspace& ws, const DocumentRequest& request) {
  Project& project = ProjectContaining(ws, request.path);
  const FileView file = FileOf(ws, request.path);
  RunContext ctx(ws.platform(), kViewerTitle);
  ctx.sourceFile = request.path;
  // The file's own constants, then those the project's files declare.
  ctx.SourceLines = *file.lines;
  CollectConstants(ctx);
  if (project.model)
    ctx.SourceConstants.insert(ctx.SourceConstants.end(),
                               project.model->ctx.SourceConstants.begin(),
                               project.model->ctx.SourceConstants.end());
  // A file that belongs to no top source resolves from its own folder.
  const Str topFolder = FolderPart(project.top.empty() ? request.path : project.top);

  std::vector<DocumentLink> links;
  // Kept across lines, so an IncludePath affects only the statements that follow it, in line
  // order.
  Str includePath;
  for (size_t line = 0; line < ctx.SourceLines.size(); ++line) {
    const Str text = ctx.SourceLines[line].Text;
    if (!TokenizeLine(ctx, text)) continue;
    const TokenVector tokens = ctx.LineTokens.items;
    size_t column = 0;
    // `column` grows by each token's length, so it stays the character offset at which token i
    // starts.
    for (size_t i = 0; i < tokens.size(); column += tokens[i].Text.size(), ++i) {
      if (tokens[i].Type != kPbscTypeIdentifier) continue;
      const StrView word = tokens[i].Text;
      const bool isPath = SameText(word, u"IncludePath");
      if (!isPath && !SameText(word, u"IncludeFile") && !SameText(word, u"XIncludeFile") &&
          !SameText(word, u"IncludeBinary"))
        continue;
      // The statement runs to a ":" or a comment; the link spans its words.
      Str statement;
      // `start` stays npos until the first token that is neither blank nor a line break; for
      // `IncludeFile #Lib + "Shapes.pbi"` the range is 12 to 31, from "#Lib" to the closing quote.
      size_t at = column + tokens[i].Text.size(), start = Str::npos, end = at;
      size_t j = i + 1;
      for (; j < tokens.size(); at += tokens[j].Text.size(), ++j) {
        if (tokens[j].Type == kPbscTypeComment || IsOther(tokens[j], u":")) break;
        statement += tokens[j].Text;
        if (IsBlankToken(tokens[j]) || tokens[j].Type == kPbscTypeNewLine) continue;
        if (start == Str::npos) start = at;
        end = at + tokens[j].Text.size();
      }
      const Str target = ResolveIncludeTarget(ctx, statement, int64_t(line));
      if (isPath) {
        includePath = target;
        // Adds the separator, so that `IncludePath "lib"` then `"Extra.pbi"` gives
        // `lib\Extra.pbi`.
        if (!includePath.empty() && includePath.back() != u'\\') includePath += u'\\';
      } else if (!target.empty() && start != Str::npos) {
        // A rooted target is used as it is; otherwise the IncludePath goes in front, and the top
        // folder too if the result is still relative.
        Str full = IsRootedPath(target) ? target : includePath + target;
        if (!IsRootedPath(full)) full = topFolder + full;
        full = ws.platform().FullPathName(full);
        // A negative size means there is no file, so "Missing.pbi" gets no link.
        if (!full.empty() && ws.platform().FileSize(full) >= 0)
          links.push_back(
              DocumentLink{LineRange{int64_t(line), int64_t(start), int64_t(end)}, full});
      }
      // Go on after the statement.
      while (i + 1 < j) column += tokens[i++].Text.size();
    }
  }
  return links;
}

}  // namespace qblx::lsp
