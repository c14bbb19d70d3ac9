/*
 * Gives each source line its module scope for name lookup, and handles the "Module::Name" form of
 * names. MarkModuleScopes walks the lines once, feeding the tokens of lines that hold a module
 * word to ReadStatements, which updates a running ScopeState. Each line then gets an index into a
 * table of distinct scopes, and scope 0 is always the main code. Closing statements are held back
 * until the line's index is stored. EnterLineScope and CurrentScope read the table later.
 */
#include "foundation/module_scopes.h"

#include <utility>

#include "foundation/line_store.h"
#include "foundation/line_words.h"
#include "foundation/run_context.h"
#include "foundation/scanner.h"

namespace qblx {

using namespace std::literals;

namespace {

// Spaces, tabs and no-break spaces (0xA0) count as blank, and so does empty text.
bool IsBlankText(StrView text) {
  for (char16_t c : text)
    if (c != u' ' && c != u'\t' && c != 0xA0) return false;
  return true;
}

// The used lists must match in order as well as in content.
bool SameScope(const ModuleScope& a, const ModuleScope& b) {
  if (a.declaring != b.declaring || !SameText(a.module, b.module) || a.used.size() != b.used.size())
    return false;
  for (size_t k = 0; k < a.used.size(); ++k)
    if (!SameText(a.used[k], b.used[k])) return false;
  return true;
}

// The state while the lines are read: the module open, and the modules
// opened by UseModule in the main code and in the module open.
struct ScopeState {
  Str module;
  bool declaring = false;
  std::vector<Str> mainUsed, moduleUsed;

  // Outside a module, UseModule changes mainUsed. Inside one it changes moduleUsed, which each new
  // module opening clears.
  std::vector<Str>& Used() { return module.empty() ? mainUsed : moduleUsed; }
  ModuleScope Scope() const {
    return ModuleScope{module, declaring, module.empty() ? mainUsed : moduleUsed};
  }
};

// Only the first match is removed. That is enough because UseModule unuses a name before pushing
// it, so a name is never listed twice, and using it again moves it to the end.
void Unuse(std::vector<Str>& used, StrView name) {
  for (size_t k = 0; k < used.size(); ++k)
    if (SameText(used[k], name)) {
      used.erase(used.begin() + ptrdiff_t(k));
      return;
    }
}

// Applies the module statements of one line's tokens: what opens at once,
// what closes once the line is done (`closes`).
void ReadStatements(const std::vector<TokenView>& views, ScopeState& state,
                    std::vector<std::pair<int, Str>>& closes) {
  // Only the first non-blank token of each ":"-separated statement can be a module keyword, so "x
  // = 1 : UseModule Geo" is read but "x = UseModule" is not.
  bool statementStart = true;
  for (size_t i = 0; i < views.size(); ++i) {
    const TokenView& token = views[i];
    if (token.Type == kPbscTypeComment) return;
    if (token.Type == kPbscTypeOther && token.Text == u":"sv) {
      statementStart = true;
      continue;
    }
    if (IsBlankText(token.Text)) continue;
    const bool start = statementStart;
    statementStart = false;
    if (!start || token.Type != kPbscTypeIdentifier) continue;
    Str name;
    // The name is the next non-blank token when it is an identifier and empty otherwise, so a
    // UseModule or UnuseModule with no identifier after it does nothing.
    for (size_t k = i + 1; k < views.size(); ++k) {
      if (IsBlankText(views[k].Text)) continue;
      if (views[k].Type == kPbscTypeIdentifier) name = Str(views[k].Text);
      break;
    }
    const StrView word = token.Text;
    if (SameText(word, u"DeclareModule") || SameText(word, u"Module")) {
      state.module = name;
      state.declaring = SameText(word, u"DeclareModule");
      state.moduleUsed.clear();
    } else if (SameText(word, u"EndDeclareModule") || SameText(word, u"EndModule")) {
      // Kind 0 closes the module and kind 1 unuses a name. Both wait until the line's scope is
      // recorded.
      closes.emplace_back(0, Str());
    } else if (SameText(word, u"UseModule") && !name.empty()) {
      Unuse(state.Used(), name);
      state.Used().push_back(name);
    } else if (SameText(word, u"UnuseModule") && !name.empty()) {
      closes.emplace_back(1, name);
    }
  }
}

}  // namespace

void MarkModuleScopes(RunContext& ctx) {
  ModuleScopeTable& table = ctx.moduleScopes;
  // Resetting restores scopes to just the main code and empties lineScopes.
  table = ModuleScopeTable{};
  // Every module statement holds "module": a file without it keeps every
  // line in the main code.
  bool any = false;
  for (const SourceLine& line : ctx.SourceLines)
    if (HasLineWords(line, line_word::kModule)) {
      any = true;
      break;
    }
  // With no module word anywhere, lineScopes stays empty, and EnterLineScope puts every line in
  // scope 0.
  if (!any) return;
  table.lineScopes.assign(ctx.SourceLines.size(), 0);
  ScopeState state;
  std::vector<TokenView> views;
  std::vector<std::pair<int, Str>> closes;
  for (size_t line = 0; line < ctx.SourceLines.size(); ++line) {
    const Str& text = ctx.SourceLines[line].Text;
    // A line whose tokens cannot be scanned reads no statements and keeps the running scope.
    const bool statements =
        HasLineWords(ctx.SourceLines[line], line_word::kModule) && ScanLineTokens(ctx, text, views);
    closes.clear();
    if (statements) ReadStatements(views, state, closes);
    const ModuleScope scope = state.Scope();
    // Lines in the same scope as the last pushed entry share its index, and a scope equal to the
    // main code reuses 0. For example, main, "Module Geo", a body line, "EndModule", then main
    // gives scopes [main, Geo] and indexes 0, 1, 1, 1, 0. Reopening Geo later still matches the
    // back entry and reuses 1.
    if (!SameScope(scope, table.scopes.back())) {
      if (SameScope(scope, table.scopes.front())) {
        table.lineScopes[line] = 0;
      } else {
        table.scopes.push_back(scope);
        table.lineScopes[line] = uint32_t(table.scopes.size() - 1);
      }
    } else {
      table.lineScopes[line] = uint32_t(table.scopes.size() - 1);
    }
    // The closes apply after the index is stored, so the EndModule line still belongs to its
    // module, and the UnuseModule line still sees that module as used.
    for (const auto& [kind, name] : closes) {
      if (kind == 1) {
        Unuse(state.Used(), name);
      } else {
        state.module.clear();
        state.declaring = false;
        state.moduleUsed.clear();
      }
    }
  }
}

const ModuleScope& CurrentScope(const RunContext& ctx) {
  const ModuleScopeTable& table = ctx.moduleScopes;
  // When the current index is out of range, the main code's scope is returned.
  return table.current < table.scopes.size() ? table.scopes[table.current] : table.scopes.front();
}

Str QualifiedNameAt(const TokenList& tokens, size_t at, size_t* last) {
  if (last) *last = at;
  if (at >= tokens.size()) return Str();
  Str name = tokens[at].Text.str();
  // The two ":" tokens and the word must follow with no blanks between them. "Geo::Vec2" sets last
  // to at + 3, and "Geo :: Vec2" returns "Geo" alone.
  if (at + 3 < tokens.size() && IsOther(tokens[at + 1], u":") && IsOther(tokens[at + 2], u":") &&
      tokens[at + 3].Type == kPbscTypeIdentifier) {
    name += u"::";
    name += tokens[at + 3].Text;
    if (last) *last = at + 3;
  }
  return name;
}

StrView ModulePart(StrView name) {
  const size_t at = name.find(u"::"sv);
  return at == StrView::npos ? StrView() : name.substr(0, at);
}

StrView BarePart(StrView name) {
  const size_t at = name.find(u"::"sv);
  return at == StrView::npos ? name : name.substr(at + 2);
}

Str QualifiedFrom(StrView module, StrView name, StrView hereModule) {
  // An empty module, or the module the code already stands in, leaves the bare name.
  if (module.empty() || SameText(module, hereModule)) return Str(name);
  Str text;
  text.reserve(module.size() + 2 + name.size());
  text += module;
  text += u"::";
  text += name;
  return text;
}

}  // namespace qblx
