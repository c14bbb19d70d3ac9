// Class blocks become plain PureBasic: prototypes and declares, one flat
// structure per class, a constructor procedure and the method procedures.
#pragma once

#include "text/text.h"

namespace qblx {

struct RunContext;

// Puts the generated release method QBLX_FreeObject (normal or Singleton
// form) and the workaround attribute in front of every EndClass.
void InjectReleaseMethods(RunContext& ctx);
// Rewrites every class block (two walks over ctx.SourceLines).
void GenerateClassDeclarations(RunContext& ctx);
// The Prototype and Declare statements of the class's own methods,
// prototypes and abstract methods.
Str BuildMethodDeclarations(RunContext& ctx, StrView className);
// The same, appended to `out`.
void BuildMethodDeclarations(RunContext& ctx, StrView className, Str& out);
// Puts the fallback macros in front of the first line (top file only).
void AddPrelude(RunContext& ctx);

}  // namespace qblx
