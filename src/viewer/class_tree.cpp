// The viewer's model of a source with its include files, and the class tree
// drawn from it.
#include <vector>

#include "foundation/class_model.h"
#include "foundation/includes.h"
#include "foundation/line_words.h"
#include "foundation/line_store.h"
#include "foundation/source_passes.h"
#include "viewer/member_rows.h"
#include "viewer/viewer_model.h"

namespace qblx {

// Recurses into each include before handling its own lines, so the procedures, classes and object
// variables of included files enter the shared model ahead of the including file's. Level is 1 for
// the top file and one more for each include depth.
void WalkSource(ViewerModel& model, StrView file, int level, int64_t lineRef,
                StrView includePath) {
  RunContext& ctx = model.ctx;
  // ctx is shared by every recursion level, so the list is reset before this file's lines are
  // loaded.
  ctx.SourceLines.clear();
  LoadSourceLines(ctx, file);
  MarkPlainLines(ctx);
  CollectConstants(ctx);
  std::vector<PendingInclude> pending;
  CollectIncludes(ctx, includePath, pending);
  level += 1;
  // The passes so far only marked lines; the text stays as read, so the
  // file need not be read a second time after its includes.
  SourceLineList lines = std::move(ctx.SourceLines);
  // Everything reached through an include takes the line of the top
  // source's include statement.
  for (const PendingInclude& include : pending)
    WalkSource(model, include.path, level, lineRef != -1 ? lineRef : include.lineIndex,
               include.includePath);

  // The recursive calls left their own lines in ctx, so this file's lines are put back before the
  // later passes read them.
  ctx.SourceLines = std::move(lines);
  JoinContinuationLinesOfMarkedLines(ctx);
  CollectProcedures(model, level);
  ParseClasses(ctx, ClassParseOptions{.viewer = true, .lineRef = lineRef});
  CollectObjectVariables(ctx, level);
}

// Finds procedure declarations by looking back from each identifier, as in "Procedure Last" or
// "Procedure.i Last". In the second form, the tokens Procedure, "." and "i" before Last give
// ReturnType ".i".
void CollectProcedures(ViewerModel& model, int level) {
  RunContext& ctx = model.ctx;
  TokenList& tokens = ctx.LineTokens;
  for (size_t lineIndex = 0; lineIndex < ctx.SourceLines.size(); ++lineIndex) {
    const SourceLine& line = ctx.SourceLines[lineIndex];
    if (line.Kind == 1) continue;
    // When skipping is on, only lines marked with kProcedure are tokenized.
    if (ctx.skipIrrelevantLines && !HasLineWords(line, line_word::kProcedure)) continue;
    if (!TokenizeSourceLine(ctx, lineIndex)) continue;
    for (size_t i = 0; i < tokens.size(); ++i) {
      if (tokens[i].Type != kPbscTypeIdentifier) continue;
      tokens.current = ptrdiff_t(i);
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
        // Tokens before the first "(" are skipped. Nested parentheses stay in the text, and
        // without a closing ")" the scan runs to the line's end.
        if (depth == 0) {
          if (open) depth = 1;
          continue;
        }
        if (open) ++depth;
        if (close && --depth == 0) break;
        entry.Parameters += t.Text;
      }
      // Only procedures of the top file get a line; those from includes get -1.
      entry.LineRef = level == 1 ? int64_t(lineIndex) : -1;
      model.Procedures.push_back(std::move(entry));
      // Resumes after the closing parenthesis, since the loop's ++i then moves past j.
      i = j < tokens.size() ? j : tokens.size();
    }
  }
}

// Emits one header row per class, e.g. "Class:", separator, "Shape", separator, "(Extends Base)",
// followed by its grouped member rows. A final Procedures group holds one level-1 row per
// procedure.
TreeRows FillClassTree(const ViewerModel& model, const TreeOptions& options) {
  TreeRows tree;
  std::vector<TreeRow>& rows = tree.rows;
  std::vector<const MemberEntry*> shown;
  for (const ClassEntry& entry : model.ctx.ClassEntries) {
    Str header = entry.Singleton == 1 ? u"Singleton Class:" : u"Class:";
    header += kFieldSeparator;
    header += entry.Name;
    if (!entry.Parent.empty()) header += Str(1, kFieldSeparator) + u"(Extends " + entry.Parent + u")";
    rows.push_back({0, std::move(header), RowRole::Class, kClassHeaderRow});

    shown.clear();
    // Members that IsForeignPrivate flags for this class are left out, and onlyPublic keeps only
    // those with an empty Prefix.
    for (const MemberEntry& member : options.showInheritance ? entry.AllMembers : entry.Members) {
      if (IsForeignPrivate(member, entry.Name)) continue;
      if (options.onlyPublic && !member.Prefix.empty()) continue;
      shown.push_back(&member);
    }
    AppendMemberGroups(rows, shown, MemberRowStyle{});
  }
  if (options.showProcedures && !model.Procedures.empty()) {
    rows.push_back({0, u"Procedures", RowRole::Group, kGroupRow});
    for (const ProcedureEntry& procedure : model.Procedures) {
      Str text = procedure.Name + u"(" + procedure.Parameters + u")";
      if (!procedure.ReturnType.empty())
        text += Str(1, kFieldSeparator) + u"(" + procedure.ReturnType + u")";
      rows.push_back({1, std::move(text), RowRole::Method, procedure.LineRef});
    }
  }
  return tree;
}

}  // namespace qblx
