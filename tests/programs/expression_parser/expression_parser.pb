XIncludeFile "lib/Lexer.pbi"
XIncludeFile "lib/Parser.pbi"

Procedure.i Calc(text$)
  Protected *p.Parser = NewObject.Parser(text$)
  Protected result.i = *p\Evaluate()
  *p = FreeObject
  ProcedureReturn result
EndProcedure

Debug Calc("1 + 2 * 3")
Debug Calc("(1 + 2) * 3")
Debug Calc("100 / 7 - 4")
Debug Calc("-(2 + 3) * -4")
Debug Calc("2 * (3 + (4 - 1)) * 5")
Debug Calc("42")

Define *lx.Lexer = NewObject.Lexer("12 + 345")
Define first = *lx\Number(), op$ = *lx\Take(), second = *lx\Number()
Debug Str(first) + " then " + op$ + " then " + Str(second) + ", end " + Str(*lx\AtEnd())
*lx = FreeObject
