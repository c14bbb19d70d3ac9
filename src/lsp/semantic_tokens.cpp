#include "lsp/semantic_tokens.h"

#include <algorithm>
#include <vector>

#include "language/keyword_tables.h"
#include "lsp/class_names.h"
#include "lsp/line_tokens.h"
#include "lsp/resolve.h"

namespace qblx::lsp {
namespace {

// Indexes into the legend's lists (kSemanticTokenTypes).
enum TokenType : int { kClass = 0, kMethod = 1, kProperty = 2, kKeyword = 3 };
constexpr int kDeclaration = 1;  // bit 0 of the modifiers

struct Mark {
  int64_t line;
  size_t start;
  size_t length;
  int type;
  int modifiers;
};

int MemberType(const MemberEntry& member) {
  return member.Kind == MemberKind::Attribute ? kProperty : kMethod;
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

// The relative encoding of the protocol: per token the line and start as
// distances from the token before, its length, type and modifiers.
SemanticTokensAnswer Encode(std::vector<Mark>& marks) {
  std::sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) {
    return a.line != b.line ? a.line < b.line : a.start < b.start;
  });
  std::vector<int64_t> data;
  data.reserve(marks.size() * 5);
  int64_t line = 0;
  size_t start = 0, end = 0;
  for (const Mark& mark : marks) {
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
  return SemanticTokensAnswer{std::move(data)};
}

}  // namespace

SemanticTokensAnswer SemanticTokens(Workspace& ws, const DocumentRequest& request) {
  const Str& path = request.path;
  Project& project = ProjectContaining(ws, path);
  const FileView file = ViewOf(project, path, ws.windows());
  const RunContext& model = project.model->ctx;
  const auto declared = DeclaredMembers(file);
  LineTokenizer tokenizer(ws.platform());
  std::vector<Mark> marks;
  for (size_t line = 0; line < file.lines->size(); ++line) {
    const std::vector<PlacedToken>& tokens = tokenizer.Tokens((*file.lines)[line].Text);
    std::vector<const MemberEntry*> members = declared[line];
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
        marks.push_back(Mark{int64_t(line), column, name.size(), kClass,
                             naming == ClassNaming::Declaration ? kDeclaration : 0});
        continue;
      }
      // The member a line declares, at the first word of its name.
      for (auto it = members.begin(); it != members.end(); ++it) {
        if (!SameText((*it)->Name, name)) continue;
        marks.push_back(Mark{int64_t(line), column, name.size(), MemberType(**it), kDeclaration});
        members.erase(it);
        break;
      }
    }
  }
  // The members reached behind a backslash, as the member uses find them.
  project.ForEachUse([&](const MemberUse& use) {
    if (use.member && use.reach != MemberReach::NewObject && ws.SamePath(use.file, path))
      marks.push_back(
          Mark{use.line, size_t(use.column), size_t(use.length), MemberType(*use.member), 0});
  });
  return Encode(marks);
}

}  // namespace qblx::lsp
