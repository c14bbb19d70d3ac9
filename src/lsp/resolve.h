// What stands at a position of a document and where it is declared: the
// viewer's cursor analysis run at that position, and the file and line a
// class or member record carries.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "language/cursor_analysis.h"
#include "language/viewer_model.h"
#include "lsp/dispatch.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

struct TextPosition {
  int64_t line = 0;
  int64_t character = 0;  // UTF-16 code units
};

// params.position; RpcError when it is missing or not numbers.
TextPosition ReadPosition(const json& params);
json RangeJson(int64_t line, int64_t start, int64_t end);

// The IDE as the server plays it: log lines and pasted texts are kept.
class CollectingIde final : public IdeLink {
 public:
  bool AppendLogLine(StrView line) override {
    messages.emplace_back(line);
    return true;
  }
  void InsertIntoEditor(StrView text) override { inserted = Str(text); }
  std::vector<Str> messages;
  Str inserted;
};

// The document a request names, with the request's position and the line
// there cut at the cursor, as the cursor analysis reads it: the project the
// document belongs to and the model the analysis runs on. For the project's
// top source that is the project's model; for one of its include files a
// model sharing the project's records with the file's lines in place of the
// top source's (continued lines joined), read as a file the top source
// includes. Nothing without such a line.
struct CursorLine {
  Project& project;
  ViewerModel* model;
  std::shared_ptr<ViewerModel> own;  // an include file's model
  int64_t fileDepth = 1;
  TextPosition position;
  Str before;
};
std::optional<CursorLine> CursorLineOf(Workspace& ws, const json& params);

// The project `path` belongs to: the one of the first other open document
// that reaches it through its include files, else the one of the first top
// source of the workspace that includes it, else the one with `path` as its
// top.
Project& ProjectContaining(Workspace& ws, StrView path);

// The part of the project `path` belongs to that the file holds.
FileView FileOf(Workspace& ws, StrView path);

// The viewer's analysis with the cursor after `column` characters (from 0)
// of the cursor's line.
CursorAnalysis AnalyseAt(const CursorLine& cursor, int64_t column, CollectingIde& ide);

// The word (letters, digits, "_", "*" in front) around `character`.
struct WordSpan {
  Str word;
  size_t start = 0;
  size_t end = 0;
};
std::optional<WordSpan> WordAround(StrView line, size_t character);

// A declaration's place and the text the viewer shows for it.
struct Declaration {
  Str path;
  int64_t line = 0;
  size_t start = 0;
  size_t end = 0;
  Str rowText;
};

// The member row text of one record, as the member list shows it.
Str MemberRowText(const MemberEntry& record);
// The record as its declaration reads: "name$ = \"shape\"", "*Main.Circle",
// "Protect Hidden.l", "Method Init(w.d, h.d)", "Prototype.l Call(x.l)".
Str MemberDeclarationText(const MemberEntry& record);
// The header row text of a class, as the class tree shows it.
Str ClassRowText(const ViewerModel& model, StrView className);

// The first class of the name in the model (the walk's order), and the
// class declaring the record.
std::optional<Declaration> FindClassDeclaration(Workspace& ws, const Project& project,
                                                StrView className);
std::optional<Declaration> FindMemberDeclaration(Workspace& ws, const Project& project,
                                                 const MemberEntry& record);

// The member that `word` names after the backslash before `wordStart` on
// line `line`, resolved as the member list after that backslash is.
const MemberEntry* ResolveMemberAccess(const CursorLine& cursor, size_t wordStart, StrView word);

}  // namespace qblx::lsp
