/*
 * Splits a file's lines into Procedure and Method bodies by scanning each line's tokens for class
 * and body block words, and maps a Method body back to its class member record. BodiesOf follows
 * the enclosing Class block so that method bodies carry its name; BodyAt and BodyMethod then look
 * up a line or a body in the list that BodiesOf returned. IsPlainCall is the test that the
 * ProcedureCalls template applies to each token.
 */
#include "lsp/call_sites.h"

#include "foundation/block_tracker.h"
#include "foundation/scanner.h"

namespace qblx::lsp {
namespace {

bool IsOther(const PlacedToken& token, StrView text) {
  return token.type == kPbscTypeOther && token.text == text;
}

bool IsIdentifier(const PlacedToken& token) { return token.type == kPbscTypeIdentifier; }

// Whether `word` opens a procedure's or method's declaration or body.
bool IsDeclaringWord(StrView word) {
  // The Declare forms are listed so that a declaration line's name is not taken for a call.
  static constexpr StrView kWords[] = {u"Procedure", u"ProcedureC", u"ProcedureDLL",
                                       u"ProcedureCDLL", u"Declare",  u"DeclareC",
                                       u"DeclareDLL", u"DeclareCDLL", u"Method"};
  for (StrView known : kWords)
    if (SameText(word, known)) return true;
  return false;
}

}  // namespace

std::vector<Body> BodiesOf(LineTokenizer& tokenizer, const SourceLineList& lines) {
  std::vector<Body> bodies;
  // The name after the last Class word, cleared at EndClass; only Method bodies take it.
  Str currentClass;
  bool open = false;
  for (size_t line = 0; line < lines.size(); ++line) {
    const std::vector<PlacedToken>& tokens = tokenizer.Tokens(lines[line].Text);
    for (size_t i = 0; i < tokens.size(); ++i) {
      if (!IsIdentifier(tokens[i])) continue;
      switch (ClassifyBlockWord(tokens[i].text)) {
        case BlockWord::kClass:
          // A Class word with no name after it leaves currentClass empty.
          currentClass = i + 1 < tokens.size() && IsIdentifier(tokens[i + 1]) ? Str(tokens[i + 1].text)
                                                                              : Str();
          break;
        case BlockWord::kEndClass:
          currentClass.clear();
          break;
        case BlockWord::kBody: {
          // A body word while one is still open closes the earlier body on the line before.
          if (open) bodies.back().last = int64_t(line) - 1;  // a body left open ends here
          // The name stands before the first "(" ("Procedure.l Name(").
          size_t name = i + 1;
          while (name + 1 < tokens.size() && !IsOther(tokens[name + 1], u"(")) ++name;
          // A body word with nothing after it, or with a non-identifier before "(", starts no
          // body; the earlier body still ends on the line before.
          if (name >= tokens.size() || !IsIdentifier(tokens[name])) {
            open = false;
            break;
          }
          const bool method = SameText(tokens[i].text, u"Method");
          // The end starts at the file's last line, so a body that is never closed reaches the end
          // of the file.
          bodies.push_back(Body{method ? currentClass : Str(), Str(tokens[name].text),
                                int64_t(line), int64_t(lines.size()) - 1});
          open = true;
          // Skipping to the name keeps the type word in "Procedure.l Name(" from being read as a
          // block word.
          i = name;
          break;
        }
        case BlockWord::kEndBody:
          // An end word with no body open is ignored.
          if (open) bodies.back().last = int64_t(line);
          open = false;
          break;
        default:
          break;
      }
    }
  }
  return bodies;
}

// Returns the first body, in list order, whose lines cover `line`.
const Body* BodyAt(const std::vector<Body>& bodies, int64_t line) {
  for (const Body& body : bodies)
    if (body.first <= line && line <= body.last) return &body;
  return nullptr;
}

// Procedure bodies have no class name and never map to a method; the first class of that name that
// holds a method-like member of the body's name wins.
const MemberEntry* BodyMethod(const RunContext& model, const Body& body) {
  if (body.className.empty()) return nullptr;
  for (const ClassEntry& entry : model.ClassEntries) {
    if (!SameText(entry.Name, body.className)) continue;
    for (const MemberEntry& member : entry.Members)
      if (IsMethodLike(member.Kind) && SameText(member.Name, body.name)) return &member;
  }
  return nullptr;
}

// `i` must be a valid index into `tokens`.
bool IsPlainCall(const std::vector<PlacedToken>& tokens, size_t i) {
  if (!IsIdentifier(tokens[i]) || i + 1 >= tokens.size() || !IsOther(tokens[i + 1], u"("))
    return false;
  if (i == 0) return true;
  const PlacedToken& before = tokens[i - 1];
  // ":" counts only as the second of "::", so a qualified Geo::Name( is no plain call.
  if (IsOther(before, u"\\") || IsOther(before, u".") || IsOther(before, u"@") ||
      (IsOther(before, u":") && i >= 2 && IsOther(tokens[i - 2], u":")))
    return false;
  if (IsIdentifier(before) && IsDeclaringWord(before.text)) return false;
  // "Procedure.l Name(": a type between the word and the name.
  return !(i >= 3 && IsOther(tokens[i - 2], u".") && IsIdentifier(tokens[i - 3]) &&
           IsDeclaringWord(tokens[i - 3].text));
}

}  // namespace qblx::lsp
