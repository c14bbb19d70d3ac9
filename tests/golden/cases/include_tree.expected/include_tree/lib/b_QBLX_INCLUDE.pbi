Prototype Base_Describe(*This) : Declare Base_Describe(*This) : Prototype Base_QBLX_FreeObject(*This) : Declare Base_QBLX_FreeObject(*This) : Structure Base
   
   Protect_Name.s : Describe.Base_Describe : Privat_Base_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Base_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Base_QBLX_NewObject() : Protected *NewObject.Base = AllocateMemory(SizeOf(Base)) : InitializeStructure(*NewObject, Base) : *NewObject\Describe=@Base_Describe() : *NewObject\QBLX_FreeObject=@Base_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure Base_Describe(*This.Base)
    Debug "Base " + *This\Protect_Name
  EndProcedure
  DisableDebugger : Procedure Base_QBLX_FreeObject(*This.Base) : ClearStructure(*This, Base) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
