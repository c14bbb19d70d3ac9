CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False : Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf : ; Objects reached through parameters, return values and every declaring word
Prototype.i Counter_Bump(*This, by.i = 1) : Declare.i Counter_Bump(*This, by.i = 1) : Prototype Counter_QBLX_FreeObject(*This) : Declare Counter_QBLX_FreeObject(*This) : Structure Counter
   
   n.i : Bump.Counter_Bump : Privat_Counter_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Counter_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Counter_QBLX_NewObject() : Protected *NewObject.Counter = AllocateMemory(SizeOf(Counter)) : InitializeStructure(*NewObject, Counter) : *NewObject\Bump=@Counter_Bump() : *NewObject\QBLX_FreeObject=@Counter_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure.i Counter_Bump(*This.Counter, by.i = 1)
    *This\n + by
    ProcedureReturn *This\n
  EndProcedure
  DisableDebugger : Procedure Counter_QBLX_FreeObject(*This.Counter) : ClearStructure(*This, Counter) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
Structure Entry
  *counter.Counter
EndStructure
Procedure.i Total(List entries.Entry(), *extra.Counter)
  Protected sum.i
  ForEach entries()
    sum + entries()\counter\Bump(entries()\counter, 0)
  Next
  ProcedureReturn sum + *extra\Bump(*extra, 0)
EndProcedure
Procedure.i MakeCounter(start.i)
  protected *c.Counter = Counter_QBLX_NewObject()
  *c\Bump(*c, start)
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
  *main\Bump(*main)
  entries()\counter\Bump(entries()\counter)
  *shared\Bump(*shared)
  *perThread\Bump(*perThread)
  *kept\Bump(*kept)
  others()\counter\Bump(others()\counter)
EndProcedure
define.Counter *a, *b
*a\Bump(*a) : *b\Bump(*b, 2)
Debug Total(entries(), *main)
*main = *main\QBLX_FreeObject(*main)
