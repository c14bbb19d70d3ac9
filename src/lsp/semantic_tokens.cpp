#include "lsp/semantic_tokens.h"

#include <algorithm>
#include <vector>

#include "foundation/class_model.h"
#include "language/keyword_tables.h"
#include "lsp/class_names.h"
#include "lsp/line_tokens.h"
#include "lsp/resolve.h"
#include "lsp/semantic_marks.h"
#include "lsp/semantic_names.h"

namespace qblx::lsp {
namespace {

int MemberType(const MemberEntry& member) {
  return member.Kind == MemberKind::Attribute ? kProperty : kMethod;
}

int MemberModifiers(const MemberEntry& member) {
  return member.Kind == MemberKind::Abstract ? kAbstract : 0;
}

// A singleton class is static (one object for the program); a class left
// with an abstract method of its own or of a parent is abstract.
int ClassModifiers(const RunContext& model, StrView name) {
  const ClassEntry* entry = FindClass(model, name);
  if (!entry) return 0;
  int modifiers = entry->Singleton ? kStatic : 0;
  for (const MemberEntry& member : entry->AllMembers)
    if (member.Kind == MemberKind::Abstract) modifiers |= kAbstract;
  return modifiers;
}

// The members each line of the file declares.
std::vector<std::vector<const MemberEntry*>> DeclaredMembers(const FileView& file) {
  std::vector<std::vector<const MemberEntry*>> byLine(file.lines->size());
  for (const ClassEntry* entry : file.classes)
    for (const MemberEntry& member : entry->Members)
      if (member.DeclarationLine >= 0 && size_t(member.DeclarationLine) < byLine.size())
        byLine[size_t(member.DeclarationLine)].push_back(&member);
  return byLine;
}

// The declarations of the files the project reads, the document's first.
std::vector<const FileDeclarations*> ProjectDeclarations(const DeclarationIndex& index,
                                                         const Project& project, const Str& path) {
  std::vector<const FileDeclarations*> files;
  if (const FileDeclarations* own = index.Find(path)) files.push_back(own);
  for (const auto& [file, lines] : project.written)
    if (const FileDeclarations* found = index.Find(file);
        found && std::find(files.begin(), files.end(), found) == files.end())
      files.push_back(found);
  return files;
}

std::vector<Mark> Marks(Workspace& ws, const Str& path) {
  Project& project = ProjectContaining(ws, path);
  const FileView file = ViewOf(project, path, ws.windows());
  const RunContext& model = project.model->ctx;
  const auto declared = DeclaredMembers(file);
  std::vector<Mark> marks;
  // The members reached behind a backslash, as the member uses find them;
  // they come before a name of the same place.
  project.ForEachUse([&](const MemberUse& use) {
    if (use.member && use.reach != MemberReach::NewObject && ws.SamePath(use.file, path))
      marks.push_back(Mark{use.line, size_t(use.column), size_t(use.length),
                           MemberType(*use.member), MemberModifiers(*use.member)});
  });
  // The index is brought up to date once: its records stay while the request runs.
  const DeclarationIndex& index = ws.Declarations();
  NameMarks names(index.Find(path), ProjectDeclarations(index, project, path));
  LineTokenizer tokenizer(ws.platform());
  for (size_t line = 0; line < file.lines->size(); ++line) {
    const std::vector<PlacedToken>& tokens = tokenizer.Tokens((*file.lines)[line].Text);
    std::vector<const MemberEntry*> members = declared[line];
    names.StartLine(int64_t(line), tokens,
                    std::any_of(members.begin(), members.end(), [](const MemberEntry* member) {
                      return member->Kind == MemberKind::Method;
                    }));
    for (size_t i = 0; i < tokens.size(); ++i) {
      const PlacedToken& token = tokens[i];
      if (token.type != kPbscTypeIdentifier) continue;
      // A pointer's "*" is not part of its name.
      const size_t star = token.text.starts_with(u'*') ? 1 : 0;
      const StrView name = token.text.substr(star);
      const size_t column = token.column + star;
      if (IsToolsetKeyword(name)) {
        marks.push_back(Mark{int64_t(line), column, name.size(), kKeyword, 0});
        continue;
      }
      const ClassNaming naming = ClassNameAt(tokens, i, model);
      if (naming != ClassNaming::None) {
        const int modifiers = ClassModifiers(model, name);
        marks.push_back(Mark{int64_t(line), column, name.size(), kClass,
                             modifiers | (naming == ClassNaming::Declaration ? kDeclaration : 0)});
        continue;
      }
      // The member a line declares, at the first word of its name.
      const auto member = std::find_if(members.begin(), members.end(), [&](const MemberEntry* m) {
        return SameText(m->Name, name);
      });
      if (member != members.end()) {
        marks.push_back(Mark{int64_t(line), column, name.size(), MemberType(**member),
                             MemberModifiers(**member) | kDeclaration});
        members.erase(member);
        continue;
      }
      names.Add(tokens, i, marks);
    }
  }
  return marks;
}

// The relative encoding of the protocol: per token the line and start as
// distances from the token before, its length, type and modifiers. Only the
// marks on lines first .. last are written.
SemanticTokensAnswer Encode(std::vector<Mark>& marks, int64_t first, int64_t last) {
  // Of two marks at one place the one found first stays.
  std::stable_sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) {
    return a.line != b.line ? a.line < b.line : a.start < b.start;
  });
  std::vector<int64_t> data;
  data.reserve(marks.size() * 5);
  int64_t line = 0;
  size_t start = 0, end = 0;
  for (const Mark& mark : marks) {
    if (mark.line < first || mark.line > last) continue;
    if (mark.line == line && mark.start < end && !data.empty()) continue;  // overlaps the last
    const int64_t deltaLine = mark.line - line;
    data.push_back(deltaLine);
    data.push_back(int64_t(deltaLine == 0 ? mark.start - start : mark.start));
    data.push_back(int64_t(mark.length));
    data.push_back(mark.type);
    data.push_back(mark.modifiers);
    line = mark.line;
    start = mark.start;
    end = mark.start + mark.length;
  }
  return SemanticTokensAnswer{std::move(data), {}};
}

SemanticTokensAnswer Whole(Workspace& ws, const Str& path) {
  std::vector<Mark> marks = Marks(ws, path);
  SemanticTokensAnswer answer = Encode(marks, 0, INT64_MAX);
  ws.semanticResults().Keep(path, answer);
  return answer;
}

}  // namespace

SemanticTokensAnswer SemanticTokens(Workspace& ws, const SemanticTokensRequest& request) {
  if (request.firstLine == 0 && request.lastLine == INT64_MAX) return Whole(ws, request.path);
  std::vector<Mark> marks = Marks(ws, request.path);
  return Encode(marks, request.firstLine, request.lastLine);
}

SemanticTokensDelta SemanticTokensEdits(Workspace& ws, const SemanticTokensRequest& request) {
  // The tokens sent before are copied: keeping the new ones replaces them.
  const std::vector<int64_t>* sent =
      ws.semanticResults().Find(request.path, request.previousResultId.value_or(std::string()));
  const std::optional<std::vector<int64_t>> before =
      sent ? std::optional<std::vector<int64_t>>(*sent) : std::nullopt;
  SemanticTokensDelta delta;
  delta.full = Whole(ws, request.path);
  delta.resultId = delta.full.resultId;
  if (before) delta.edits = TokenEdits(*before, delta.full.data);
  return delta;
}

}  // namespace qblx::lsp
