Prototype Counter_Increment(*This) : Declare Counter_Increment(*This) : Prototype Counter_QBLX_FreeObject(*This) : Declare Counter_QBLX_FreeObject(*This) : Structure Counter
   
   Count.i : Increment.Counter_Increment : Privat_Counter_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Counter_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Counter_QBLX_NewObject() : Protected *NewObject.Counter = AllocateMemory(SizeOf(Counter)) : InitializeStructure(*NewObject, Counter) : *NewObject\Increment=@Counter_Increment() : *NewObject\QBLX_FreeObject=@Counter_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure Counter_Increment(*This.Counter)
    *This\Count + 1
  EndProcedure
  DisableDebugger : Procedure Counter_QBLX_FreeObject(*This.Counter) : ClearStructure(*This, Counter) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
