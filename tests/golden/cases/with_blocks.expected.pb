CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False : Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf : Prototype Counter_Run(*This) : Declare Counter_Run(*This) : Prototype Counter_Tidy(*This) : Declare Counter_Tidy(*This) : Prototype Counter_QBLX_FreeObject(*This) : Declare Counter_QBLX_FreeObject(*This) : Structure Counter
  
   Privat_Counter_count.i : Run.Counter_Run : Privat_Counter_Tidy.Counter_Tidy : Privat_Counter_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Counter_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Counter_QBLX_NewObject() : Protected *NewObject.Counter = AllocateMemory(SizeOf(Counter)) : InitializeStructure(*NewObject, Counter) : *NewObject\Run=@Counter_Run() : *NewObject\Privat_Counter_Tidy=@Counter_Tidy() : *NewObject\QBLX_FreeObject=@Counter_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure Counter_Run(*This.Counter)
    With *This
      \Privat_Counter_count + 1
      \Privat_Counter_Tidy(*This)
      \Run(*This)
    EndWith
  EndProcedure
  Procedure Counter_Tidy(*This.Counter)
  EndProcedure
  DisableDebugger : Procedure Counter_QBLX_FreeObject(*This.Counter) : ClearStructure(*This, Counter) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
Prototype Holder_QBLX_FreeObject(*This) : Declare Holder_QBLX_FreeObject(*This) : Structure Holder
   
  *inner.Counter : Privat_Holder_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Holder_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Holder_QBLX_NewObject() : Protected *NewObject.Holder = AllocateMemory(SizeOf(Holder)) : InitializeStructure(*NewObject, Holder) : *NewObject\QBLX_FreeObject=@Holder_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : DisableDebugger : Procedure Holder_QBLX_FreeObject(*This.Holder) : ClearStructure(*This, Holder) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
Define *h.Holder = Holder_QBLX_NewObject()
With *h\inner
  \Run(*h\inner)
  Debug \Run(*h\inner)
EndWith
With *h
  \inner\Run(*h\inner)
EndWith
