// Where calls stand in a file for the call hierarchy: the Procedure and
// Method bodies of its lines, and the calls of the project's procedures
// among its tokens (never inside a string or comment). Method calls are the
// member uses of the project's analysis.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/procedures.h"
#include "lsp/line_tokens.h"
#include "lsp/project.h"

namespace qblx::lsp {

// A Procedure or Method body: its name, the Class block around a method, and
// the lines of its keyword and of its end word (the last line of the file
// when it is not closed).
struct Body {
  Str className;  // "" for a procedure
  Str name;
  int64_t first = 0;
  int64_t last = 0;
};

std::vector<Body> BodiesOf(LineTokenizer& tokenizer, const SourceLineList& lines);
// The body holding `line`, or null for the file's main code.
const Body* BodyAt(const std::vector<Body>& bodies, int64_t line);
// The method record a Method body stands for: the member of its name in a
// class of the Class block's name (the block of a module that holds an
// exported class's bodies is no class of its own); null when there is none.
const MemberEntry* BodyMethod(const RunContext& model, const Body& body);

struct ProcedureCall {
  int64_t line = 0;
  size_t start = 0;
  size_t length = 0;
  const ProcedureEntry* procedure = nullptr;
};

// The calls, on lines `first` to `last` of `lines`, of the procedures
// `named` accepts among `procedures` (the first of each name counts).
template <typename Accept>
std::vector<ProcedureCall> ProcedureCalls(LineTokenizer& tokenizer, const SourceLineList& lines,
                                          const std::vector<ProcedureEntry>& procedures,
                                          int64_t first, int64_t last, Accept&& named);

// Whether token `i` of `tokens` is a call of a procedure: a name followed by
// "(", not behind "\", ".", "@" or "::", nor the name a Procedure, Declare or
// Method line gives.
bool IsPlainCall(const std::vector<PlacedToken>& tokens, size_t i);

template <typename Accept>
std::vector<ProcedureCall> ProcedureCalls(LineTokenizer& tokenizer, const SourceLineList& lines,
                                          const std::vector<ProcedureEntry>& procedures,
                                          int64_t first, int64_t last, Accept&& named) {
  std::vector<ProcedureCall> calls;
  if (procedures.empty()) return calls;
  for (int64_t line = std::max<int64_t>(first, 0); line <= last && size_t(line) < lines.size();
       ++line) {
    const Str& text = lines[size_t(line)].Text;
    if (text.find(u'(') == Str::npos) continue;
    const std::vector<PlacedToken>& tokens = tokenizer.Tokens(text);
    for (size_t i = 0; i < tokens.size(); ++i) {
      if (!IsPlainCall(tokens, i)) continue;
      for (const ProcedureEntry& procedure : procedures) {
        if (!SameText(procedure.Name, tokens[i].text)) continue;
        if (named(procedure))
          calls.push_back(ProcedureCall{line, tokens[i].column, tokens[i].text.size(), &procedure});
        break;
      }
    }
  }
  return calls;
}

}  // namespace qblx::lsp
