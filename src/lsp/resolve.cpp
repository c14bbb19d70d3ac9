/*
 * Finds what stands at a request's position and where classes and members are declared.
 * CursorLineOf picks the project through ProjectContaining and, for an include file, builds a
 * separate model over that file's lines; AnalyseAt and ResolveMemberAccess then run the cursor
 * analysis on whichever model the cursor carries. FindClassDeclaration and FindMemberDeclaration
 * take the declaration file and line a class or member record carries, read that file's lines and
 * narrow the range to the name's columns. They also give the row texts that FillClassTree and
 * AppendMemberGroups produce.
 */
#include "lsp/resolve.h"

#include <algorithm>

#include "foundation/run_context.h"
#include "foundation/scanner.h"
#include "foundation/source_passes.h"
#include "language/class_tree.h"
#include "language/cursor_analysis.h"
#include "language/member_rows.h"
#include "language/row_choice.h"

namespace qblx::lsp {

// Builds the whole class tree with default options and returns the first Class row whose header
// names the class; when none does, the name given is returned as it is.
Str ClassRowText(const ViewerModel& model, StrView className) {
  for (const TreeRow& row : FillClassTree(model, TreeOptions{}).rows)
    if (row.role == RowRole::Class && SameText(HeaderClassName(row.text), className))
      return row.text;
  return Str(className);
}

std::optional<CursorLine> CursorLineOf(Workspace& ws, const PositionRequest& request) {
  const Str& path = request.path;
  const TextPosition& position = request.position;
  Project& project = ProjectContaining(ws, path);
  // A project not complete or without a model gives no cursor, and so does a negative line or
  // character.
  if (!project.complete || !project.model || position.line < 0 || position.character < 0)
    return std::nullopt;
  // The top source is read by the project's own model at depth 1; only an include file gets a
  // model of its own below, at depth 2.
  CursorLine cursor{project, project.model.get(), nullptr, 1, position, Str()};
  if (!ws.SamePath(project.top, path)) {
    // An include file: its lines, continued lines joined, in a model that
    // shares the project's records, read as a file the top source includes.
    cursor.own = std::make_shared<ViewerModel>(project.model->ctx.platform);
    RunContext& ctx = cursor.own->ctx;
    // Only the SourceModel part of the project's context is assigned over, and the class index
    // copied with it is then reset to empty.
    static_cast<SourceModel&>(ctx) = static_cast<const SourceModel&>(project.model->ctx);
    ctx.classIndex = SourceModel::ClassIndex{};
    ctx.SourceLines = WrittenLines(project, path, ws.windows());
    ctx.sourceFile = path;
    JoinContinuationLinesOfMarkedLines(ctx);
    cursor.own->Procedures = project.model->Procedures;
    cursor.model = cursor.own.get();
    cursor.fileDepth = 2;
  }
  const SourceLineList& lines = cursor.model->ctx.SourceLines;
  // A line past the model's last line gives no cursor.
  if (size_t(position.line) >= lines.size()) return std::nullopt;
  const Str& text = lines[size_t(position.line)].Text;
  // The cut is clamped to the line: on "abc" a character of 10 keeps all three characters, and 0
  // keeps none.
  cursor.before = text.substr(0, std::min(text.size(), size_t(position.character)));
  return cursor;
}

Project& ProjectContaining(Workspace& ws, StrView path) {
  auto holds = [&](const Project& project) {
    return std::any_of(project.files.begin(), project.files.end(),
                       [&](const Str& file) { return ws.SamePath(file, path); });
  };
  // Each project found is checked for holding the file, so one built for another open document
  // that does not include it is passed over and the search goes on.
  for (const Str& open : ws.OpenPaths()) {
    if (ws.SamePath(open, path)) continue;
    // An open document analysed before is analysed again only when it
    // included the file then.
    if (const Project* last = ws.LastProjectOf(open); last && !holds(*last)) continue;
    Project& project = ws.ProjectOf(open);
    if (holds(project)) return project;
  }
  for (const Str& top : ws.IncludersOf(path)) {
    Project& project = ws.ProjectOf(top);
    if (holds(project)) return project;
  }
  // When no open document or includer reaches the file, it is analysed as a top source of its own.
  return ws.ProjectOf(path);
}

FileView FileOf(Workspace& ws, StrView path) {
  return ViewOf(ProjectContaining(ws, path), path, ws.windows());
}

CursorAnalysis AnalyseAt(const CursorLine& cursor, int64_t column, CollectingIde& ide) {
  const Str at = NumberText(cursor.position.line + 1) + u"x" + NumberText(column + 1);
  return AnalyseCursor(*cursor.model, ide, at, cursor.fileDepth);
}

std::optional<WordSpan> WordAround(StrView line, size_t character) {
  // A character one past the end is allowed, so a cursor right after the line's last word still
  // finds that word.
  if (character > line.size()) return std::nullopt;
  // On the "*" of a pointer: the name it starts.
  if (character + 1 < line.size() && line[character] == u'*' && IsWordChar(line[character + 1]))
    ++character;
  size_t start = character, end = character;
  while (start > 0 && IsWordChar(line[start - 1])) --start;
  while (end < line.size() && IsWordChar(line[end])) ++end;
  // A "*" right before the word is taken into it: on "*s\Main" at character 0 the step above moves
  // to 1, the scans give 1..2, and this widens it to "*s" at 0..2.
  if (start > 0 && line[start - 1] == u'*') --start;
  // Between two non-word characters the span is empty and no word is returned.
  if (start == end) return std::nullopt;
  return WordSpan{Str(line.substr(start, end - start)), start, end};
}

Str MemberRowText(const MemberEntry& record) {
  std::vector<TreeRow> rows;
  AppendMemberGroups(rows, {&record}, MemberRowStyle{.keepArrayOne = true, .withLines = false});
  // The last of at least two rows is taken; with fewer, the record's bare name is returned.
  return rows.size() >= 2 ? rows.back().text : record.Name;
}

Str MemberDeclarationText(const MemberEntry& record) {
  Str text;
  if (record.Prefix == HiddenPrefix::Protect) text += u"Protect ";
  else if (record.Prefix == HiddenPrefix::Private) text += u"Private ";
  if (record.Kind == MemberKind::Attribute) {
    // Extra holds a pointer's "*" or a collection's "List " / "Map *" ...
    text += record.Extra + record.Name + record.TypeText;
    // A default is shown after " = " only when it decodes to non-empty text.
    if (const Str initial = DecodeText(record.Default); !initial.empty()) text += u" = " + initial;
    return text;
  }
  // Every other kind reads as its kind text, the type text, a space, the name and the shown
  // parameters in parentheses.
  text += Str(KindText(record.Kind)) + record.TypeText + u" " + record.Name + u"(" +
          ShownParameters(record) + u")";
  return text;
}

std::optional<Declaration> FindClassDeclaration(Workspace& ws, const Project& project,
                                                StrView className) {
  const ClassEntry* entry = FindClass(project.model->ctx, className);
  // A class without a declaration file gives nothing; one whose line falls outside that file still
  // gives the file and line, with columns 0..0.
  if (!entry || entry->DeclarationFile.empty()) return std::nullopt;
  const SourceLineList& lines = WrittenLines(project, entry->DeclarationFile, ws.windows());
  Declaration found{entry->DeclarationFile, entry->DeclarationLine, 0, 0,
                    ClassRowText(*project.model, entry->Name)};
  if (entry->DeclarationLine >= 0 && size_t(entry->DeclarationLine) < lines.size()) {
    const Str& text = lines[size_t(entry->DeclarationLine)].Text;
    const size_t keyword = WordColumn(text, u"Class");
    // The name is searched only after the "Class" keyword (5 characters) when the keyword is on
    // the line, so an earlier occurrence of the name is not taken.
    const size_t at = WordColumn(text, entry->Name, keyword == Str::npos ? 0 : keyword + 5);
    // Without a match start and end stay 0, an empty range at the line's start.
    if (at != Str::npos) found.start = at, found.end = at + entry->Name.size();
  }
  return found;
}

std::optional<Declaration> FindMemberDeclaration(Workspace& ws, const Project& project,
                                                 const MemberEntry& record) {
  const ClassEntry* owner = FindClass(project.model->ctx, record.Owner);
  if (!owner || owner->DeclarationFile.empty()) return std::nullopt;
  const SourceLineList& lines = WrittenLines(project, owner->DeclarationFile, ws.windows());
  // The line is the member's own, but the file is the owner class's declaration file.
  Declaration found{owner->DeclarationFile, record.DeclarationLine, 0, 0, MemberRowText(record)};
  if (record.DeclarationLine >= 0 && size_t(record.DeclarationLine) < lines.size()) {
    // Unlike the class case, the name is searched from the line's start.
    const size_t at = WordColumn(lines[size_t(record.DeclarationLine)].Text, record.Name);
    if (at != Str::npos) found.start = at, found.end = at + record.Name.size();
  }
  return found;
}

const MemberEntry* ResolveMemberAccess(const CursorLine& cursor, size_t wordStart, StrView word) {
  CollectingIde ide;
  // A fresh IDE collects the analysis output, and the cursor sits at the word's start so only the
  // text before the word is analysed.
  const CursorAnalysis analysis = AnalyseAt(cursor, int64_t(wordStart), ide);
  if (analysis.TargetClass.empty()) return nullptr;
  const ClassEntry* entry = FindClass(cursor.model->ctx, analysis.TargetClass);
  if (!entry) return nullptr;
  for (const MemberEntry& member : entry->AllMembers) {
    // Non-public members count only where the analysis allows them, and another class's private
    // members never do.
    if (!analysis.ShowNonPublic && member.Prefix != HiddenPrefix::None) continue;
    if (IsForeignPrivate(member, entry->Name)) continue;
    // The first member matching the word wins; the pointer refers into the found class's member
    // list in the cursor's model.
    if (SameText(member.Name, word)) return &member;
  }
  return nullptr;
}

}  // namespace qblx::lsp
