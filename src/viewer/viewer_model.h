// The class viewer's model and every decision it makes, free of any window:
// the source read into the class model, the rows of the class tree and of the
// member list, the analysis of the text before the editor's cursor, the
// settings and the editor's colours. The Win32 window only renders the rows
// and forwards events; the print mode writes the same rows as lines.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/procedures.h"
#include "foundation/run_context.h"

namespace qblx {

// The no-break space that separates the fields of a row text; the text before
// the first one is what a choice pastes into the editor.
inline constexpr char16_t kFieldSeparator = u'\u00A0';

// The palette colour a row is drawn in.
enum class RowRole { Class, Attribute, Method, Group };

// RowNumber: -2 a class header, -1 a group row or the member list's header,
// 0 or more the line a member or procedure row takes the editor to.
inline constexpr int64_t kClassHeaderRow = -2;
inline constexpr int64_t kGroupRow = -1;

struct TreeRow {
  int level = 0;
  Str text;
  RowRole role = RowRole::Group;
  int64_t RowNumber = kGroupRow;
};

struct TreeRows {
  std::vector<TreeRow> rows;  // in display order; every row is expanded
  int selected = -1;          // the row FillMemberList selects; -1 none
  bool memberList = false;    // made by FillMemberList (rows carry no line)
};

// The three check boxes under the tree.
struct TreeOptions {
  bool showProcedures = false;   // "Show Procedures"
  bool showInheritance = true;   // "Show Inheritance"
  bool onlyPublic = true;        // "Show Public Objects Only"
};

// The IDE beyond the viewer's own window: its log list and its editor.
class IdeLink {
 public:
  virtual ~IdeLink() = default;
  // Appends `line` to the IDE's log list; false when there is none.
  virtual bool AppendLogLine(StrView line) = 0;
  // Pastes `text` at the editor's cursor.
  virtual void InsertIntoEditor(StrView text) = 0;
};

// Everything one viewer run reads: the shared run context (class model,
// object variables, include files) and the viewer's procedures.
struct ViewerModel {
  explicit ViewerModel(Platform& platform) : ctx(platform, kViewerTitle) {}
  RunContext ctx;
  std::vector<ProcedureEntry> Procedures;
};

// Reads `file` and, first, every file it includes into the model. An
// unreadable file shows its box and ends the program (ProgramExit).
void WalkSource(ViewerModel& model, StrView file, int level, int64_t lineRef,
                StrView includePath);
// The class tree of the whole model under the three check boxes.
TreeRows FillClassTree(const ViewerModel& model, const TreeOptions& options);

struct CursorAnalysis {
  Str TargetClass;
  bool ShowNonPublic = false;
  bool AccessReported = false;
  // The NewObject case has pasted or reported and the program ends now,
  // without a window and without saving the settings.
  bool endProgram = false;
};

// Analyses the text before "PB_TOOL_Cursor" in the top source that WalkSource
// left in ctx.SourceLines; reports through `ide`.
CursorAnalysis AnalyseCursor(ViewerModel& model, IdeLink& ide);
// The member list of one class, its first member row (or the header) selected.
TreeRows FillMemberList(const ViewerModel& model, StrView className, bool showNonPublic);
// ">>>>>>>> " + text into the IDE's log list; true when placed.
bool ShowIdeMessage(IdeLink& ide, StrView text);

// The same analysis with the cursor given as "PB_TOOL_Cursor" would hold it
// ("LINExCOLUMN", both from 1); an empty text is a missing cursor.
CursorAnalysis AnalyseCursor(ViewerModel& model, IdeLink& ide, StrView cursorText);

// What choosing a member or procedure row pastes: the text before the first
// U+00A0, with every "Init(" (any letter case) turned into "(".
Str PasteText(StrView rowText);
// The class name a class header row pastes: its second U+00A0 field.
Str HeaderClassName(StrView rowText);
// The expand state after a right click on row `selected`: that row expanded,
// every other row of its level collapsed, rows of other levels unchanged.
std::vector<bool> AccordionExpanded(const std::vector<TreeRow>& rows,
                                    const std::vector<bool>& expanded, int selected);

}  // namespace qblx
