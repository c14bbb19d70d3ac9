/*
 * Answers definition, hover and declaration requests. DeclarationAt resolves the target at the
 * position with TargetAt and pairs it with a declaration: for a declared name its own line and
 * hover text, else the declaration that the request's project gives a member or class. Definition
 * returns that declaration's span. Hover shows its text over the name's span and falls back to
 * BuiltinHover for built-in functions, constants and structures. DeclarationOf prefers a
 * procedure's Declare line and otherwise answers as Definition.
 */
#include "lsp/navigation.h"

#include "foundation/class_model.h"
#include "foundation/line_store.h"
#include "foundation/run_context.h"
#include "foundation/scanner.h"
#include "lsp/builtin_help.h"
#include "lsp/declaration_text.h"
#include "lsp/resolve.h"
#include "lsp/symbol_target.h"

namespace qblx::lsp {
namespace {

// The target stays with its declaration so Hover can use its span, name and kind.
struct Found {
  SymbolTarget target;
  Declaration declaration;
};

// The target at the position with its declaration: a member's own, the
// class of a class name or of an object variable.
std::optional<Found> DeclarationAt(Workspace& ws, const PositionRequest& request) {
  std::optional<SymbolTarget> target = TargetAt(ws, request.path, request.position, false);
  if (!target) return std::nullopt;
  if (target->kind == SymbolTarget::Kind::Declared) {
    const DeclaredTarget& named = target->declared;
    const DeclaredName& entry = *named.entry;
    Declaration declaration{named.file->path, entry.line, entry.start, entry.end,
                            DeclarationHover(*named.file, entry, ws.formats.hoverMarkdown)};
    // A variable of a class type: the class's row below.
    if (entry.kind == DeclKind::Variable && !entry.type.empty()) {
      // The class row is added only when the request's project model knows the type; otherwise the
      // hover shows the declaration alone.
      const Project& project = ProjectContaining(ws, request.path);
      if (project.model && FindClass(project.model->ctx, entry.type))
        declaration.rowText += u"\n" + ClassRowText(*project.model, entry.type);
    }
    return Found{std::move(*target), std::move(declaration)};
  }
  Project& project = ProjectContaining(ws, request.path);
  // Every kind but Member, object variables included, goes to its class's declaration through
  // className.
  std::optional<Declaration> declaration =
      target->kind == SymbolTarget::Kind::Member
          ? FindMemberDeclaration(ws, project, *target->record)
          : FindClassDeclaration(ws, project, target->className);
  if (!declaration) return std::nullopt;
  return Found{std::move(*target), std::move(*declaration)};
}

// A built-in named at the position: a function (its declaration,
// parameters and result), a constant behind "#" or a structure behind a
// type's "." (its fields). Only a name among the line's tokens counts, not
// a word of a string or comment.
std::optional<HoverAnswer> BuiltinHover(Workspace& ws, const PositionRequest& request) {
  const std::optional<CursorLine> cursor = CursorLineOf(ws, request);
  if (!cursor) return std::nullopt;
  RunContext& ctx = cursor->model->ctx;
  const Str text = ctx.SourceLines[size_t(request.position.line)].Text;
  std::optional<WordSpan> word = WordAround(text, size_t(request.position.character));
  // A pointer name ("*x") is never a built-in.
  if (!word || word->word.starts_with(u'*') || !TokenizeLine(ctx, text)) return std::nullopt;
  // The tokenizer keeps a constant's "#" with its name.
  const bool constant = word->start > 0 && text[word->start - 1] == u'#';
  if (constant) {
    --word->start;
    word->word.insert(0, u"#");
  }
  size_t at = 0;
  const Token* token = nullptr;
  // Column sums find the token starting exactly at the word. A word starting inside a token, such
  // as a string or comment, matches none.
  for (const Token& each : ctx.LineTokens.items) {
    if (at == word->start) token = &each;
    at += each.Text.size();
    if (at > word->start) break;
  }
  // The token must equal the word exactly, so a longer token containing it is rejected.
  if (!token || token->Type != kPbscTypeIdentifier || token->Text != word->word) return std::nullopt;
  const LineRange range{request.position.line, int64_t(word->start), int64_t(word->end)};
  if (constant) {
    const BuiltinConstant* found = FindBuiltinConstant(word->word);
    if (!found) return std::nullopt;
    return HoverAnswer{BuiltinConstantText(*found), range};
  }
  // A "." before the word names a type, as in "p.Point", so the built-in structure is shown.
  if (word->start > 0 && text[word->start - 1] == u'.') {
    const BuiltinStructure* found = FindBuiltinStructure(word->word);
    if (!found) return std::nullopt;
    return HoverAnswer{BuiltinStructureText(*found), range};
  }
  const BuiltinFunction* function = BuiltinNamed(*cursor->model, text, word->start, word->word);
  if (!function) return std::nullopt;
  return HoverAnswer{BuiltinHoverText(*function), range};
}

}  // namespace

std::optional<Location> Definition(Workspace& ws, const PositionRequest& request) {
  const std::optional<Found> found = DeclarationAt(ws, request);
  if (!found) return std::nullopt;
  const Declaration& d = found->declaration;
  return Location{d.path, LineRange{d.line, int64_t(d.start), int64_t(d.end)}};
}

std::optional<HoverAnswer> Hover(Workspace& ws, const PositionRequest& request) {
  const std::optional<Found> found = DeclarationAt(ws, request);
  if (!found) return BuiltinHover(ws, request);
  const WordSpan& span = found->target.span;
  Str text = found->declaration.rowText;
  // For an object variable, a "name.Class" line comes before the class's declaration text.
  if (found->target.kind == SymbolTarget::Kind::Object)
    text = found->target.name + u"." + found->target.className + u"\n" + text;
  return HoverAnswer{text, LineRange{request.position.line, int64_t(span.start), int64_t(span.end)},
                     found->target.kind == SymbolTarget::Kind::Declared && ws.formats.hoverMarkdown};
}

std::optional<Location> DeclarationOf(Workspace& ws, const PositionRequest& request) {
  const std::optional<SymbolTarget> target = TargetAt(ws, request.path, request.position, false);
  if (target && target->kind == SymbolTarget::Kind::Declared) {
    // A procedure's Declare line, when there is one.
    const DeclaredName& entry = *target->declared.entry;
    if (entry.kind == DeclKind::Procedure || entry.kind == DeclKind::Declare) {
      std::optional<Location> declare;
      // The first Declare line of the same module wins.
      ws.Declarations().ForEachNamed(entry.name, [&](const FileDeclarations& file, const DeclaredName& other) {
        if (!declare && other.kind == DeclKind::Declare && SameText(other.module, entry.module))
          declare = Location{file.path, LineRange{other.line, int64_t(other.start), int64_t(other.end)}};
      });
      if (declare) return declare;
    }
  }
  // Without a Declare line, or for any other target, the answer is the same as Definition.
  return Definition(ws, request);
}

}  // namespace qblx::lsp
