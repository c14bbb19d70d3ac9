/*
 * Answers the call hierarchy requests: it prepares an item for the procedure or method at a
 * position, lists the callers of a target, and lists the calls made inside a target. For incoming
 * calls, method callers come from the projects' member uses filtered by MethodReach, and procedure
 * callers come from ProcedureCalls over each file. Outgoing calls merge both kinds of call inside
 * the Region that RegionOf finds. CallList groups the call ranges under one item per target.
 */
#include "lsp/call_hierarchy.h"

#include <algorithm>
#include <map>

#include "foundation/class_model.h"
#include "lsp/call_sites.h"
#include "lsp/hierarchy_items.h"
#include "lsp/resolve.h"
#include "lsp/symbol_target.h"

namespace qblx::lsp {
namespace {

// The calls grouped by item, in the order each item was first met.
class CallList {
 public:
  // The workspace is held by reference for SameTarget, so it must outlive the list.
  explicit CallList(const Workspace& ws) : ws_(ws) {}
  // The call's place in the list.
  size_t Add(const HierarchyItem& item, const LineRange& range) {
    // A linear search by SameTarget: a target met again only gains a range and keeps its first
    // place.
    for (size_t k = 0; k < calls_.size(); ++k)
      if (SameTarget(ws_, calls_[k].item.target, item.target)) {
        AddTo(k, range);
        return k;
      }
    calls_.push_back(HierarchyCall{item, {range}});
    return calls_.size() - 1;
  }
  // Takes an index returned by Add; IncomingCallsOf uses it to skip the search for a body it has
  // already seen.
  void AddTo(size_t call, const LineRange& range) { calls_[call].ranges.push_back(range); }
  std::vector<HierarchyCall> Take() { return std::move(calls_); }

 private:
  const Workspace& ws_;
  std::vector<HierarchyCall> calls_;
};

// The range covers the name's columns on the use's line: column 8 with length 4 gives 8 to 12.
LineRange RangeOf(const MemberUse& use) {
  return LineRange{use.line, use.column, use.column + use.length};
}

LineRange RangeOf(const ProcedureCall& call) {
  return LineRange{call.line, int64_t(call.start), int64_t(call.start + call.length)};
}

// Whether a call may run `method`, the record its owner declares: a call
// through Parent\ reaches the very record it names; any other call reaches
// the record that the object's class, or a class below it, holds. The
// answers are kept by record and by class: a method is called many times
// through few classes.
class MethodReach {
 public:
  MethodReach(const Workspace& ws, const RunContext& model, const ClassEntry& owner,
              const MemberEntry& method)
      : ws_(ws), model_(model), owner_(owner), method_(method) {}

  bool operator()(const MemberUse& use) {
    if (!use.call || !use.member || !SameText(use.member->Name, method_.Name)) return false;
    if (use.reach == MemberReach::Parent) return OwnedBy(*use.member);
    // The cache key is lowercased to match the case-free name comparison; an unknown class is
    // cached as false.
    const Str key = Lower(use.className);
    if (const auto known = through_.find(key); known != through_.end()) return known->second;
    return through_[key] = Through(FindClass(model_, use.className));
  }

 private:
  // The name test is a cheap filter; SameClass then compares the class found under that name with
  // the method's owner.
  bool OwnedBy(const MemberEntry& record) {
    if (const auto known = owned_.find(&record); known != owned_.end()) return known->second;
    bool owned = SameText(record.Owner, owner_.Name);
    if (owned) {
      const ClassEntry* declaring = FindClass(model_, record.Owner);
      owned = declaring && SameClass(ws_, *declaring, owner_);
    }
    return owned_[&record] = owned;
  }

  // Looks at the named class and every class descending from it. A call counts when any of them
  // holds a method-like record of the method's name that OwnedBy accepts.
  bool Through(const ClassEntry* through) {
    if (!through) return false;
    for (const ClassEntry& entry : model_.ClassEntries) {
      if (&entry != through && !DescendsFrom(ws_, model_, entry, *through)) continue;
      for (const MemberEntry& record : entry.AllMembers)
        if (SameText(record.Name, method_.Name) && IsMethodLike(record.Kind) && OwnedBy(record))
          return true;
    }
    return false;
  }

  const Workspace& ws_;
  const RunContext& model_;
  const ClassEntry& owner_;
  const MemberEntry& method_;
  std::map<const MemberEntry*, bool> owned_;
  std::map<Str, bool> through_;
};

// The item of the body holding a call in `file`, or the file's main code.
HierarchyItem CallerItem(Workspace& ws, const Project& project, StrView file, const Body* body) {
  // No body means the call lies in the file's main code.
  if (!body) return FileItem(file);
  const RunContext& model = project.model->ctx;
  // A body without a class is a procedure, matched by its declaration line and file. A class body
  // goes through BodyMethod. Any failure falls back to the file item, so the call is still listed.
  if (body->className.empty()) {
    for (const ProcedureEntry& procedure : project.model->Procedures)
      if (procedure.DeclarationLine == body->first && ws.SamePath(procedure.DeclarationFile, file))
        return ProcedureItem(ws, project, procedure);
    return FileItem(file);
  }
  if (const MemberEntry* method = BodyMethod(model, *body))
    if (std::optional<HierarchyItem> item = MethodItem(ws, project, *method)) return *item;
  return FileItem(file);
}

// The procedure named at `position` of `path`: its Procedure line or a call.
std::optional<HierarchyItem> ProcedureAt(Workspace& ws, StrView path, const TextPosition& position) {
  Project& project = ProjectContaining(ws, path);
  if (!project.model) return std::nullopt;
  const SourceLineList& lines = WrittenLines(project, path, ws.windows());
  if (position.line < 0 || size_t(position.line) >= lines.size() || position.character < 0)
    return std::nullopt;
  LineTokenizer tokenizer(ws.platform());
  const std::vector<PlacedToken>& tokens = tokenizer.Tokens(lines[size_t(position.line)].Text);
  for (size_t i = 0; i < tokens.size(); ++i) {
    const PlacedToken& token = tokens[i];
    // A token counts when the cursor touches it, its end column included: a token at column 2 of
    // length 3 matches characters 2 to 5.
    if (size_t(position.character) < token.column ||
        size_t(position.character) > token.column + token.text.size())
      continue;
    for (const ProcedureEntry& procedure : project.model->Procedures) {
      if (!SameText(procedure.Name, token.text)) continue;
      // A name counts on its own Procedure line, or as a plain call anywhere.
      const bool declaration = procedure.DeclarationLine == position.line &&
                               ws.SamePath(procedure.DeclarationFile, path);
      if (declaration || IsPlainCall(tokens, i)) return ProcedureItem(ws, project, procedure);
    }
  }
  return std::nullopt;
}

// The lines that a target's body spans in one of `project`'s files, or
// nothing: a procedure's or method's body, or a file's main code (every
// line outside the bodies).
struct Region {
  Str file;
  std::vector<Body> bodies;  // the file's
  std::optional<size_t> body;  // its index in `bodies`; none: the main code
  bool Holds(int64_t line) const {
    return body ? bodies[*body].first <= line && line <= bodies[*body].last : !BodyAt(bodies, line);
  }
};

std::optional<Region> RegionOf(Workspace& ws, Project& project, const HierarchyTarget& target,
                               LineTokenizer& tokenizer) {
  const RunContext& model = project.model->ctx;
  // A method's body may lie in any file of the project, so every other file is searched after the
  // declaring one; procedures and files search only their own path.
  std::vector<Str> files{target.path};  // the declaring file first
  if (target.kind == HierarchyTarget::Kind::Method)
    for (const Str& file : project.files)
      if (!ws.SamePath(file, target.path)) files.push_back(file);
  const ClassEntry* owner = target.kind == HierarchyTarget::Kind::Method
                                ? ClassNamed(ws, model, target.className, target.path)
                                : nullptr;
  for (const Str& file : files) {
    Region region{file, BodiesOf(tokenizer, WrittenLines(project, file, ws.windows())), {}};
    // A file target takes its main code, with no body index.
    if (target.kind == HierarchyTarget::Kind::File) return region;
    for (size_t k = 0; k < region.bodies.size(); ++k) {
      const Body& body = region.bodies[k];
      // A procedure body must have no class, start on the target's line and have the target's
      // name; a method body needs the owner's class name and the method's name.
      const bool match =
          target.kind == HierarchyTarget::Kind::Procedure
              ? body.className.empty() && body.first == target.line && SameText(body.name, target.name)
              : owner && SameText(body.className, owner->Name) && SameText(body.name, target.name);
      if (match) {
        region.body = k;
        return region;
      }
    }
  }
  return std::nullopt;
}

}  // namespace

// Tries, in order, the member target at the position, then a procedure name or call, then the
// method body enclosing the position. A Declared target falls through to the procedure search; any
// other target that is not a method gives no item.
std::optional<std::vector<HierarchyItem>> PrepareCallHierarchy(Workspace& ws,
                                                               const PositionRequest& request) {
  // A declared name (a procedure's, among others) is looked up below.
  if (const std::optional<SymbolTarget> target =
          TargetAt(ws, request.path, request.position, false);
      target && target->kind != SymbolTarget::Kind::Declared) {
    if (target->kind != SymbolTarget::Kind::Member || !IsMethodLike(target->record->Kind))
      return std::nullopt;
    Project& project = ProjectContaining(ws, request.path);
    if (std::optional<HierarchyItem> item = MethodItem(ws, project, *target->record))
      return std::vector<HierarchyItem>{*item};
    return std::nullopt;
  }
  if (std::optional<HierarchyItem> item = ProcedureAt(ws, request.path, request.position))
    return std::vector<HierarchyItem>{*item};
  if (const MethodBody found = MethodBodyAt(ws, request.path, request.position); found.record)
    if (std::optional<HierarchyItem> item = MethodItem(ws, *found.project, *found.record))
      return std::vector<HierarchyItem>{*item};
  return std::nullopt;
}

IncomingCalls IncomingCallsOf(Workspace& ws, const HierarchyRequest& request) {
  const HierarchyTarget& target = request.target;
  CallList calls(ws);
  // Only methods and procedures have callers; a file target gets an empty answer.
  if (target.kind != HierarchyTarget::Kind::Method && target.kind != HierarchyTarget::Kind::Procedure)
    return {};
  LineTokenizer tokenizer(ws.platform());
  std::vector<Str> done;  // each file's calls come from the first project that has it
  for (Project* project : WorkspaceProjects(ws, target.path)) {
    if (!project->model) continue;
    const RunContext& model = project->model->ctx;
    const MemberEntry* method = nullptr;
    const ClassEntry* owner = nullptr;
    const ProcedureEntry* procedure = nullptr;
    if (target.kind == HierarchyTarget::Kind::Method) {
      method = MethodOf(ws, model, target);
      owner = method ? ClassNamed(ws, model, target.className, target.path) : nullptr;
      if (!owner) continue;
    } else {
      procedure = ProcedureOf(ws, project->model->Procedures, target);
      if (!procedure) continue;
    }
    // Keeps the project's files not yet scanned; indices into mine are the file numbers used by
    // add and by the hits.
    std::vector<Str> mine;
    for (const Str& file : project->files)
      if (std::none_of(done.begin(), done.end(), [&](const Str& d) { return ws.SamePath(d, file); }))
        mine.push_back(file);
    // Each file's bodies, and the place in `calls` of each body's item.
    std::map<size_t, std::vector<Body>> bodies;
    std::map<std::pair<size_t, const Body*>, size_t> slots;
    // Finds the body around a call, reading each file's bodies only once, and files the range
    // under that body's item. Body pointers make stable slot keys because each bodies vector is
    // left unchanged once placed; the main code is the key with a null body.
    auto add = [&](size_t file, int64_t line, const LineRange& range) {
      auto it = bodies.find(file);
      if (it == bodies.end())
        it = bodies.emplace(file, BodiesOf(tokenizer, WrittenLines(*project, mine[file], ws.windows())))
                 .first;
      const Body* body = BodyAt(it->second, line);
      const auto slot = slots.find({file, body});
      if (slot != slots.end()) return calls.AddTo(slot->second, range);
      slots[{file, body}] = calls.Add(CallerItem(ws, *project, mine[file], body), range);
    };
    if (method) {
      // One pass over the uses; the calls then in the order of the files.
      struct Hit {
        size_t file;
        const MemberUse* use;
      };
      std::vector<Hit> hits;
      MethodReach reaches(ws, model, *owner, *method);
      project->ForEachUse([&](const MemberUse& use) {
        if (!reaches(use)) return;
        // A use in another project's file, or in a file already scanned, is dropped.
        for (size_t k = 0; k < mine.size(); ++k)
          if (ws.SamePath(use.file, mine[k])) {
            hits.push_back(Hit{k, &use});
            break;
          }
      });
      // Sorted by file index, then line and column, so the callers come in file order as in the
      // procedure branch.
      std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.file != b.file) return a.file < b.file;
        return a.use->line != b.use->line ? a.use->line < b.use->line
                                          : a.use->column < b.use->column;
      });
      for (const Hit& hit : hits) add(hit.file, hit.use->line, RangeOf(*hit.use));
    } else {
      for (size_t file = 0; file < mine.size(); ++file) {
        const SourceLineList& lines = WrittenLines(*project, mine[file], ws.windows());
        for (const ProcedureCall& call :
             ProcedureCalls(tokenizer, lines, project->model->Procedures, 0, int64_t(lines.size()),
                            [&](const ProcedureEntry& p) { return &p == procedure; }))
          add(file, call.line, RangeOf(call));
      }
    }
    done.insert(done.end(), mine.begin(), mine.end());
  }
  return IncomingCalls{calls.Take()};
}

OutgoingCalls OutgoingCallsOf(Workspace& ws, const HierarchyRequest& request) {
  const HierarchyTarget& target = request.target;
  Project& project = ProjectContaining(ws, target.path);
  if (!project.model) return {};
  LineTokenizer tokenizer(ws.platform());
  const std::optional<Region> region = RegionOf(ws, project, target, tokenizer);
  if (!region) return {};
  // The bounds given to ProcedureCalls are the body's lines; for main code they span the whole
  // file, with INT64_MAX - 1 as an open end, and Holds then drops the calls that lie inside
  // bodies.
  const int64_t first = region->body ? region->bodies[*region->body].first : 0;
  const int64_t last = region->body ? region->bodies[*region->body].last : INT64_MAX - 1;
  // The calls in line order: the member uses and the procedure calls merged.
  struct Call {
    LineRange range;
    HierarchyItem item;
  };
  std::vector<Call> found;
  // The project's member uses are narrowed to method calls on the region's lines of the region's
  // file.
  project.ForEachUse([&](const MemberUse& use) {
    if (!use.call || !use.member || !IsMethodLike(use.member->Kind) ||
        !ws.SamePath(use.file, region->file) || !region->Holds(use.line))
      return;
    if (std::optional<HierarchyItem> item = MethodItem(ws, project, *use.member))
      found.push_back(Call{RangeOf(use), std::move(*item)});
  });
  const SourceLineList& lines = WrittenLines(project, region->file, ws.windows());
  for (const ProcedureCall& call :
       ProcedureCalls(tokenizer, lines, project.model->Procedures, first, last,
                      [](const ProcedureEntry&) { return true; }))
    if (region->Holds(call.line))
      found.push_back(Call{RangeOf(call), ProcedureItem(ws, project, *call.procedure)});
  // Uses and procedure calls are merged by line, then start column; stable_sort keeps the
  // insertion order at equal positions.
  std::stable_sort(found.begin(), found.end(), [](const Call& a, const Call& b) {
    return a.range.line != b.range.line ? a.range.line < b.range.line : a.range.start < b.range.start;
  });
  CallList calls(ws);
  // Grouping after the sort puts each callee's item where its first call appears.
  for (const Call& call : found) calls.Add(call.item, call.range);
  return OutgoingCalls{calls.Take()};
}

}  // namespace qblx::lsp
