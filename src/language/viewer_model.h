// The class viewer's model, free of any window: the source read into the
// class model with the viewer's procedures, the rows a tree shows, and the
// IDE beyond the viewer's own window. The decisions live beside it
// (class_tree.h, autocomplete.h, row_choice.h, viewer_settings.h); the Win32
// window only renders the rows and forwards events, and the print mode writes
// the same rows as lines.
#pragma once

#include <cstdint>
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

struct MemberEntry;

struct TreeRow {
  int level = 0;
  Str text;
  RowRole role = RowRole::Group;
  int64_t RowNumber = kGroupRow;
  // A member row: the record it shows, valid while the model's classes live.
  const MemberEntry* member = nullptr;
};

struct TreeRows {
  std::vector<TreeRow> rows;  // in display order; every row is expanded
  int selected = -1;          // the row FillMemberList selects; -1 none
  bool memberList = false;    // made by FillMemberList (rows carry no line)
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




}  // namespace qblx
