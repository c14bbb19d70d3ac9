; Objects reached through parameters, return values and every declaring word
Class Counter
  Public n.i
  Public Method.i Bump(by.i = 1)
    This\n + by
    MethodReturn This\n
  EndMethod
EndClass
Structure Entry
  *counter.Counter
EndStructure
Procedure.i Total(List entries.Entry(), *extra.Counter)
  Protected sum.i
  ForEach entries()
    sum + entries()\counter\Bump(0)
  Next
  ProcedureReturn sum + *extra\Bump(0)
EndProcedure
Procedure.i MakeCounter(start.i)
  protected *c.Counter = NewObject.Counter()
  *c\Bump(start)
  ProcedureReturn *c
EndProcedure
Define *main.Counter = MakeCounter(5)
NewList entries.Entry()
GLOBAL *shared.Counter = MakeCounter(1)
Threaded *perThread.Counter
Procedure Touch()
  Shared *main, entries()
  STATIC *kept.Counter
  Static NewList others.Entry()
  *main\Bump()
  entries()\counter\Bump()
  *shared\Bump()
  *perThread\Bump()
  *kept\Bump()
  others()\counter\Bump()
EndProcedure
define.Counter *a, *b
*a\Bump() : *b\Bump(2)
Debug Total(entries(), *main)
*main = FreeObject
