CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False : Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf : Prototype Clock_Tick(*This) : Declare Clock_Tick(*This) : Prototype Clock_QBLX_FreeObject(*This) : Declare Clock_QBLX_FreeObject(*This) : Structure Clock
   
   minute.i : Tick.Clock_Tick : Privat_Clock_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Clock_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Clock_QBLX_NewObject() : Protected *NewObject.Clock = AllocateMemory(SizeOf(Clock)) : InitializeStructure(*NewObject, Clock) : *NewObject\Tick=@Clock_Tick() : *NewObject\QBLX_FreeObject=@Clock_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure Clock_Tick(*This.Clock)
    *This\minute + 1
  EndProcedure
  DisableDebugger : Procedure Clock_QBLX_FreeObject(*This.Clock) : ClearStructure(*This, Clock) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
global *clock.Clock = Clock_QBLX_NewObject()
Procedure Wait()
  *clock\Tick(*clock)
EndProcedure
