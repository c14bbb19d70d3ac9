/*
 * Finds what the name under a cursor stands for and every place that writes it. TargetAt first
 * asks the declaration index alone about a plain name. Failing that, it loads the file's project
 * model and tries, in order, a member use at the cursor, a member declared on that line, a class,
 * the index again and an object variable, filling one SymbolTarget. PlacesOf takes that target
 * back: declared names go to the NameResolver. Classes and members are searched file by file in
 * the cursor's project and in each other top project that includes a file declaring one of their
 * classes, each file once.
 */
#include "lsp/symbol_target.h"

#include <algorithm>

#include "foundation/class_model.h"
#include "language/keyword_tables.h"
#include "lsp/class_names.h"
#include "lsp/line_tokens.h"

namespace qblx::lsp {
namespace {

StrView WithoutStar(StrView word) { return word.starts_with(u'*') ? word.substr(1) : word; }

// The use whose name covers `character` on `line` of `path`, or null. The
// class name of a "NewObject.Class(" is no member's use.
const MemberUse* MemberUseAt(Workspace& ws, Project& project, StrView path, int64_t line,
                             int64_t character) {
  // ForEachUse visits every use, and only the first that fits is kept. The range is closed at both
  // ends, so a use at column 4 of length 4 covers characters 4 to 8, including the cursor just
  // after its last letter.
  const MemberUse* found = nullptr;
  project.ForEachUse([&](const MemberUse& use) {
    if (!found && use.reach != MemberReach::NewObject && use.line == line &&
        use.column <= character && character <= use.column + use.length &&
        ws.SamePath(use.file, path))
      found = &use;
  });
  return found;
}

// The member that `file` declares on `line` under `name`.
const MemberEntry* DeclaredOn(const FileView& file, int64_t line, StrView name) {
  // Only each class's own Members are searched, not the merged ones, and the first member with
  // that declaration line and name answers.
  for (const ClassEntry* entry : file.classes)
    for (const MemberEntry& member : entry->Members)
      if (member.DeclarationLine == line && SameText(member.Name, name)) return &member;
  return nullptr;
}

// The first word of `tokens` that is `name` (a pointer's "*" left out).
const PlacedToken* FirstWord(const std::vector<PlacedToken>& tokens, StrView name) {
  // Only tokens typed as identifiers are compared.
  for (const PlacedToken& token : tokens)
    if (token.type == kPbscTypeIdentifier && SameText(WithoutStar(token.text), name)) return &token;
  return nullptr;
}

// The object variable written `name` ("*" included), the first the model
// knows under it.
const ObjectVariable* ObjectNamed(const RunContext& model, StrView name) {
  for (const ObjectVariable& object : model.ObjectVariables)
    if (SameText(object.VarName, name)) return &object;
  return nullptr;
}

// The slot of the same member of the same classes in another project's
// model, whose classes descending from them may differ.
MemberSlot SlotIn(const RunContext& model, const MemberSlot& slot) {
  // The first class of the slot that this model also knows decides: its first merged member with
  // the slot's name gives the slot. When none is found, a slot with the name and no classes comes
  // back.
  for (const ClassEntry* entry : slot.classes)
    if (const ClassEntry* there = FindClass(model, entry->Name))
      for (const MemberEntry& member : there->AllMembers)
        if (SameText(member.Name, slot.name)) return SlotOf(model, member);
  return MemberSlot{slot.name, {}};
}

// Whether `before` ends in a word that declares a class or a member
// ("Class", "Extends", "Method", "Method.i"), whose name comes next.
bool DeclaresClassOrMember(StrView before) {
  // Blanks before the word are skipped first. With "  Public Method.i " the walk stops on "i",
  // sees the dot, and steps back once more to read "Method". "Singleton" is accepted as well.
  size_t end = before.size();
  while (end > 0 && (before[end - 1] == u' ' || before[end - 1] == u'\t')) --end;
  size_t start = end;
  while (start > 0 && IsWordChar(before[start - 1])) --start;
  // "Method.i": the type after the word.
  if (start > 1 && before[start - 1] == u'.') {
    end = start - 1;
    start = end;
    while (start > 0 && IsWordChar(before[start - 1])) --start;
  }
  const StrView last = before.substr(start, end - start);
  return SameText(last, u"Class") || SameText(last, u"Extends") || SameText(last, u"Method") ||
         SameText(last, u"Singleton");
}

NamePlace Place(StrView path, size_t line, const PlacedToken& token, bool declaration) {
  // A pointer's "*" belongs to the token but not to the name: "*c" at column 0 gives a place at
  // column 1 of length 1.
  const size_t star = token.text.starts_with(u'*') ? 1 : 0;
  return NamePlace{Str(path), int64_t(line), token.column + star, token.text.size() - star,
                   declaration};
}

void ClassPlaces(LineTokenizer& tokenizer, const RunContext& model, const FileView& file,
                 StrView name, std::vector<NamePlace>& out) {
  for (size_t line = 0; line < file.lines->size(); ++line) {
    const Str& text = (*file.lines)[line].Text;
    // A line without the name in any letter case is not tokenized at all.
    if (FindNoCase(text, name) == Str::npos) continue;
    const std::vector<PlacedToken>& tokens = tokenizer.Tokens(text);
    for (size_t i = 0; i < tokens.size(); ++i) {
      if (!SameText(tokens[i].text, name)) continue;
      // ClassNameAt decides whether this token names the class and whether it declares it.
      const ClassNaming naming = ClassNameAt(tokens, i, model);
      if (naming != ClassNaming::None)
        out.push_back(Place(file.path, line, tokens[i], naming == ClassNaming::Declaration));
    }
  }
}

void MemberDeclarations(LineTokenizer& tokenizer, const FileView& file, const MemberSlot& slot,
                        std::vector<NamePlace>& out) {
  for (const ClassEntry* entry : file.classes) {
    for (const MemberEntry& member : entry->Members) {
      // A member is skipped unless the slot holds it under this class, and also when its
      // declaration line is negative or past the file's end.
      if (!slot.Holds(entry->Name, member.Name) || member.DeclarationLine < 0 ||
          size_t(member.DeclarationLine) >= file.lines->size())
        continue;
      const size_t line = size_t(member.DeclarationLine);
      if (const PlacedToken* token = FirstWord(tokenizer.Tokens((*file.lines)[line].Text), member.Name))
        out.push_back(Place(file.path, line, *token, true));
    }
  }
}

}  // namespace

std::optional<SymbolTarget> TargetAt(Workspace& ws, StrView path, const TextPosition& position,
                                     bool refuseKeywords) {
  // A name the declaration index resolves on its own, neither behind a
  // backslash nor behind a dot (where classes and their members are named):
  // no analysis of the project is needed.
  if (position.line >= 0 && position.character >= 0) {
    NameResolver resolver(ws);
    const FileDeclarations* indexed = resolver.File(path);
    if (indexed && size_t(position.line) < indexed->lines.size()) {
      const Str& text = indexed->lines[size_t(position.line)];
      std::optional<WordSpan> word = WordAround(text, size_t(position.character));
      // Dropping the "*" moves the start onto the name, so the character checked before the name
      // is never the star.
      if (word && word->word.starts_with(u'*')) {
        word->word.erase(0, 1);
        ++word->start;
      }
      // In "*obj\Draw" the character before Draw is a backslash, and in "Class Shape" the text
      // before Shape ends in Class, so neither takes the quick path.
      const bool behind = word && ((word->start > 0 && (text[word->start - 1] == u'\\' ||
                                                        text[word->start - 1] == u'.')) ||
                                   DeclaresClassOrMember(StrView(text).substr(0, word->start)));
      if (word && !behind && !IsPureBasicKeyword(word->word) && !IsToolsetKeyword(word->word))
        if (const std::optional<DeclaredTarget> found =
                resolver.At(*indexed, position.line, size_t(position.character))) {
          SymbolTarget target;
          target.kind = SymbolTarget::Kind::Declared;
          target.span = *word;
          target.name = found->entry->name;
          target.declared = *found;
          return target;
        }
    }
  }
  Project& project = ProjectContaining(ws, path);
  const FileView file = ViewOf(project, path, ws.windows());
  // A line outside the view's lines, or a negative character, gives no target.
  if (position.line < 0 || size_t(position.line) >= file.lines->size() || position.character < 0)
    return std::nullopt;
  const Str& text = (*file.lines)[size_t(position.line)].Text;
  std::optional<WordSpan> word = WordAround(text, size_t(position.character));
  if (!word) return std::nullopt;
  // ObjectNamed matches object variables by their written name, star included, so the unstripped
  // word is kept for it.
  const Str written = word->word;  // with a pointer's "*"
  if (word->word.starts_with(u'*')) {
    word->word.erase(0, 1);
    ++word->start;
  }
  const Str& name = word->word;
  if (IsPureBasicKeyword(name) || IsToolsetKeyword(name)) {
    // With refuseKeywords the request fails with kRequestFailed naming the word; otherwise a
    // keyword just gives no target.
    if (refuseKeywords)
      throw RpcError(error::kRequestFailed, "\"" + ToUtf8(name) + "\" is a keyword, not a name");
    return std::nullopt;
  }
  const RunContext& model = project.model->ctx;
  const bool afterDot = word->start > 0 && text[word->start - 1] == u'.';
  const bool afterBackslash = word->start > 0 && text[word->start - 1] == u'\\';
  SymbolTarget target;
  target.span = *word;
  // A name of the declaration index: a structure's field, a variable, a
  // procedure, a constant, …
  auto declared = [&]() -> std::optional<SymbolTarget> {
    NameResolver resolver(ws);
    const FileDeclarations* indexed = resolver.File(path);
    if (!indexed) return std::nullopt;
    const std::optional<DeclaredTarget> found =
        resolver.At(*indexed, position.line, size_t(position.character));
    if (!found) return std::nullopt;
    target.kind = SymbolTarget::Kind::Declared;
    target.name = found->entry->name;
    target.declared = *found;
    return target;
  };
  // The use is looked up at the name's start, after any "*", so the column lines up with the use's
  // own column.
  const MemberUse* use = MemberUseAt(ws, project, path, position.line, int64_t(word->start));
  // A use that the model could not tie to a member record falls to the declaration index.
  if (use && !use->member) return declared();
  if (use) {
    target.kind = SymbolTarget::Kind::Member;
    target.record = use->member;
    target.memberClass = use->className;
  } else if (const MemberEntry* member = afterDot ? nullptr : DeclaredOn(file, position.line, name)) {
    target.kind = SymbolTarget::Kind::Member;
    // The record as the model merged it into its class.
    if (const ClassEntry* owner = FindClass(model, member->Owner))
      for (const MemberEntry& merged : owner->AllMembers)
        if (SameText(merged.Name, member->Name) && SameText(merged.Owner, member->Owner)) {
          target.record = &merged;
          target.memberClass = QualifiedClassName(*owner);
        }
    if (!target.record) return std::nullopt;
  } else if (const ClassEntry* entry = FindClass(model, name)) {
    target.kind = SymbolTarget::Kind::Class;
    target.name = entry->Name;
    target.className = entry->Name;
    return target;
  } else if (std::optional<SymbolTarget> named = declared()) {
    return named;
  } else if (const ObjectVariable* object = afterBackslash ? nullptr : ObjectNamed(model, written)) {
    const ClassEntry* type = FindClass(model, object->ClassName);
    if (!type) return std::nullopt;
    target.kind = SymbolTarget::Kind::Object;
    target.name = written;
    target.className = type->Name;
    return target;
  } else {
    return std::nullopt;
  }
  // Member targets end here: the slot gathers the classes that share this member, and with none
  // there is no target.
  target.slot = SlotOf(model, *target.record);
  if (target.slot.classes.empty()) return std::nullopt;
  target.name = target.slot.name;
  return target;
}

std::vector<NamePlace> PlacesOf(Workspace& ws, StrView path, const SymbolTarget& target) {
  // Declared targets need no model: the resolver's places are copied, with each end turned into a
  // length.
  if (target.kind == SymbolTarget::Kind::Declared) {
    NameResolver resolver(ws);
    std::vector<NamePlace> places;
    for (const DeclaredPlace& place : resolver.Places(target.declared))
      places.push_back(NamePlace{place.file->path, place.line, place.start, place.end - place.start,
                                 place.declaration});
    return places;
  }
  // With no top sources, only the cursor's project is searched.
  const std::vector<Str> tops = ws.Tops();
  Project& origin = ProjectContaining(ws, path);
  // The files that declare the target's classes: every top source that
  // includes one of them may name the target too.
  std::vector<Project*> projects{&origin};
  if (!tops.empty()) {
    std::vector<StrView> classes;
    if (target.kind == SymbolTarget::Kind::Class) classes.push_back(target.name);
    for (const ClassEntry* entry : target.slot.classes) classes.push_back(entry->Name);
    std::vector<Str> declaring;
    // The files that declare the target's classes are collected from the origin's model.
    for (const ClassEntry& entry : origin.model->ctx.ClassEntries)
      if (std::any_of(classes.begin(), classes.end(),
                      [&](StrView name) { return SameText(entry.Name, name); }))
        declaring.push_back(entry.DeclarationFile);
    for (const Str& top : tops) {
      Project& project = ws.ProjectOf(top);
      if (&project == &origin) continue;
      // A top whose project lists any of those files, compared with SamePath, is searched as well.
      const bool reaches = std::any_of(project.files.begin(), project.files.end(), [&](const Str& file) {
        return std::any_of(declaring.begin(), declaring.end(),
                           [&](const Str& d) { return ws.SamePath(d, file); });
      });
      if (reaches) projects.push_back(&project);
    }
  }

  LineTokenizer tokenizer(ws.platform());
  std::vector<NamePlace> places;
  std::vector<Str> done;  // each file's places come from the first project that has it
  for (Project* project : projects) {
    const RunContext& model = project->model->ctx;
    // Another project's model may merge different descendants, so a member's slot is rebuilt there
    // by SlotIn. Classes, and the origin project, keep the target's slot.
    const MemberSlot slot = project == &origin || target.kind != SymbolTarget::Kind::Member
                                ? target.slot
                                : SlotIn(model, target.slot);
    for (const Str& file : project->files) {
      if (std::any_of(done.begin(), done.end(), [&](const Str& d) { return ws.SamePath(d, file); }))
        continue;
      done.push_back(file);
      const FileView view = ViewOf(*project, file, ws.windows());
      // Sorting and deduplication cover only this file's new places, so the list stays grouped
      // file by file in visiting order.
      const size_t first = places.size();
      if (target.kind == SymbolTarget::Kind::Class) {
        ClassPlaces(tokenizer, model, view, target.name, places);
      } else {
        MemberDeclarations(tokenizer, view, slot, places);
        // Uses are filtered to this file and this slot. A NewObject use names a class, not a
        // member, and a use without a record is skipped.
        project->ForEachUse([&](const MemberUse& use) {
          if (use.reach != MemberReach::NewObject && use.member && ws.SamePath(use.file, file) &&
              slot.Holds(use.className, use.member->Name))
            places.push_back(NamePlace{file, use.line, size_t(use.column), size_t(use.length), false});
        });
      }
      std::sort(places.begin() + ptrdiff_t(first), places.end(),
                [](const NamePlace& a, const NamePlace& b) {
                  return a.line != b.line ? a.line < b.line : a.start < b.start;
                });
      // Places that share a line and start, whether they come from the declaration scan or from
      // the uses, collapse into one.
      places.erase(std::unique(places.begin() + ptrdiff_t(first), places.end(),
                               [](const NamePlace& a, const NamePlace& b) {
                                 return a.line == b.line && a.start == b.start;
                               }),
                   places.end());
    }
  }
  return places;
}

}  // namespace qblx::lsp
