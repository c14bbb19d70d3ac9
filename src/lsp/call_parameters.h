// The parameters a call passes arguments to, as completion writes them into
// a call's placeholders and the inlay hints name them: a method's or
// prototype's (without the object pointer), a procedure's and a built-in
// function's.
#pragma once

#include <vector>

#include "foundation/class_model.h"
#include "foundation/procedures.h"
#include "language/builtins.h"
#include "text/text.h"

namespace qblx {
struct RunContext;
}

namespace qblx::lsp {

struct CallParameter {
  Str name;         // as the argument would say it: "*shape", "width", "text$"
  Str placeholder;  // the declaration's words: "*shape.Shape", "scale.d", "String$"
  bool optional = false;
};

std::vector<CallParameter> CallParameters(const MemberEntry& member);
// `ctx` tokenizes the header's parameter text.
std::vector<CallParameter> CallParameters(RunContext& ctx, const ProcedureEntry& procedure);
std::vector<CallParameter> CallParameters(const BuiltinFunction& function);

// The placeholders of the parameters a call must pass (the optional ones
// left out).
std::vector<Str> RequiredPlaceholders(const std::vector<CallParameter>& parameters);

}  // namespace qblx::lsp
