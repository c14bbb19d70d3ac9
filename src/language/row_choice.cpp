// What the rows of the tree do when chosen: the text they paste and the
// expand rule of the right click.
#include "language/row_choice.h"

#include "foundation/class_model.h"
#include "foundation/run_context.h"

namespace qblx {

Str PasteText(StrView rowText) {
  const StrView field = rowText.substr(0, rowText.find(kFieldSeparator));
  // The Init method's row pastes its parameters alone, for behind
  // `NewObject.Class`; a method whose name merely holds "Init" (`ReInit`)
  // pastes whole.
  if (StartsWithNoCase(field, u"Init(")) return Str(field.substr(4));
  return Str(field);
}

Str DeclaredElsewhere(const ViewerModel& model, const TreeRow& row) {
  if (!row.member || row.RowNumber < 0) return Str();
  const ClassEntry* owner = FindClass(model.ctx, row.member->Owner);
  if (!owner || owner->DeclarationFile.empty() || row.member->DeclarationLine < 0 ||
      SameText(owner->DeclarationFile, model.ctx.sourceFile))
    return Str();
  return u"Quorbelix - Lumenscopia: \"" + row.member->Name + u"\" is declared in \"" +
         owner->DeclarationFile + u"\", line " + NumberText(row.member->DeclarationLine + 1) + u".";
}

Str HeaderClassName(StrView rowText) {
  const size_t first = rowText.find(kFieldSeparator);
  if (first == StrView::npos) return Str();
  const StrView rest = rowText.substr(first + 1);
  return Str(rest.substr(0, rest.find(kFieldSeparator)));
}

std::vector<bool> AccordionExpanded(const std::vector<TreeRow>& rows,
                                    const std::vector<bool>& expanded, int selected) {
  std::vector<bool> out = expanded;
  out.resize(rows.size(), true);
  if (selected < 0 || size_t(selected) >= rows.size()) return out;
  const int level = rows[size_t(selected)].level;
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].level == level) out[i] = i == size_t(selected);
  return out;
}

}  // namespace qblx
