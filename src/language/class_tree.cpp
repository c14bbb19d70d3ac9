// The viewer's model of a source with its include files, and the class tree
// drawn from it.
#include "language/class_tree.h"

#include <vector>

#include "foundation/class_model.h"
#include "foundation/source_walk.h"
#include "language/member_rows.h"
#include "language/viewer_model.h"

namespace qblx {

// Hands the walk to SourceWalk in its model mode, with model.Procedures as the list that collects
// procedure headers; level, lineRef and includePath pass through untouched, so a top source starts
// at 0, -1 and an empty path.
void WalkSource(ViewerModel& model, StrView file, int level, int64_t lineRef,
                StrView includePath) {
  SourceWalk(model.ctx, file,
             SourceWalkOptions{.purpose = WalkPurpose::Model, .procedures = &model.Procedures},
             level, lineRef, includePath);
}

TreeRows FillClassTree(const ViewerModel& model, const TreeOptions& options) {
  TreeRows tree;
  std::vector<TreeRow>& rows = tree.rows;
  std::vector<const MemberEntry*> shown;
  // Classes come out in ctx.ClassEntries order, each as a level-0 header row followed by the
  // groups AppendMemberGroups builds from the members passing the filters below.
  for (const ClassEntry& entry : model.ctx.ClassEntries) {
    Str header = entry.Singleton ? u"Singleton Class:" : u"Class:";
    header += kFieldSeparator;
    header += QualifiedClassName(entry);  // "Geo::Vec2" for a class of a module
    if (!entry.Parent.empty()) header += Str(1, kFieldSeparator) + u"(Extends " + entry.Parent + u")";
    rows.push_back({0, std::move(header), RowRole::Class, kClassHeaderRow});

    shown.clear();
    // AllMembers also holds inherited members; members IsForeignPrivate flags for this class are
    // dropped either way, and onlyPublic keeps only those with no hidden prefix.
    for (const MemberEntry& member : options.showInheritance ? entry.AllMembers : entry.Members) {
      if (IsForeignPrivate(member, entry.Name)) continue;
      if (options.onlyPublic && member.Prefix != HiddenPrefix::None) continue;
      shown.push_back(&member);
    }
    AppendMemberGroups(rows, shown, MemberRowStyle{});
  }
  // The group appears only with its box on and at least one procedure; each procedure becomes a
  // level-1 method row carrying its own LineRef.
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
