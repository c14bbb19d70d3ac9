#include "viewer/row_action.h"

#include "language/row_choice.h"

namespace qblx {

RowAction ChooseRow(const TreeRow* row, bool byReturn) {
  using Kind = RowAction::Kind;
  if (row && row->RowNumber >= 0)
    // Return on a member row ends without saving the settings.
    return {Kind::Insert, PasteText(row->text), -1, !byReturn};
  if (row && row->RowNumber == kClassHeaderRow)
    return {Kind::Insert, HeaderClassName(row->text), -1, true};
  // A group or header row: Return leaves without saving, a double-click
  // does nothing.
  if (byReturn) return {Kind::End, Str(), -1, false};
  return {};
}

RowAction RightClickRow(const TreeRow* row, bool memberList) {
  using Kind = RowAction::Kind;
  if (!row) return {};
  if (row->RowNumber < 0) return {Kind::Accordion, Str(), -1, true};
  if (memberList) return {};
  return {Kind::GoToLine, Str(), row->RowNumber, true};
}

}  // namespace qblx
