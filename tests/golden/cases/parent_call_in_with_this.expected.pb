CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False : Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf : ; A protected method of the parent called through Parent\ inside With This
Prototype.i Base_Count(*This, n.i) : Declare.i Base_Count(*This, n.i) : Prototype Base_QBLX_FreeObject(*This) : Declare Base_QBLX_FreeObject(*This) : Structure Base
   Protect_Count.Base_Count : Privat_Base_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Base_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Base_QBLX_NewObject() : Protected *NewObject.Base = AllocateMemory(SizeOf(Base)) : InitializeStructure(*NewObject, Base) : *NewObject\Protect_Count=@Base_Count() : *NewObject\QBLX_FreeObject=@Base_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure.i Base_Count(*This.Base, n.i)
    ProcedureReturn n + 1
  EndProcedure
  DisableDebugger : Procedure Base_QBLX_FreeObject(*This.Base) : ClearStructure(*This, Base) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 

Prototype Child_Run(*This) : Declare Child_Run(*This) : Prototype Child_QBLX_FreeObject(*This) : Declare Child_QBLX_FreeObject(*This) : Structure Child  
   
   Protect_Count.Base_Count : Privat_Base_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Child_QBLX_FreeObject : Protect_total.i : Run.Child_Run : Privat_Child_x64_Bug_QBLX_Workaround$[0] : EndStructure : DisableDebugger : Procedure Child_QBLX_NewObject() : Protected *NewObject.Child = AllocateMemory(SizeOf(Child)) : InitializeStructure(*NewObject, Child) : *NewObject\Protect_Count=@Base_Count() : *NewObject\QBLX_FreeObject=@Child_QBLX_FreeObject() : *NewObject\Run=@Child_Run() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure Child_Run(*This.Child)
    With *This
      \Protect_total = Base_Count(*This, 2)
      Debug \Protect_total
    EndWith
  EndProcedure
  DisableDebugger : Procedure Child_QBLX_FreeObject(*This.Child) : ClearStructure(*This, Child) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 

*c.Child = Child_QBLX_NewObject()
*c\Run(*c)
*c = *c\QBLX_FreeObject(*c)
