Prototype Lid_Close(*This) : Declare Lid_Close(*This) : Prototype Lid_QBLX_FreeObject(*This) : Declare Lid_QBLX_FreeObject(*This) : Structure Lid
  Privat_Lid_Close.Lid_Close : Privat_Lid_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Lid_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Lid_QBLX_NewObject() : Protected *NewObject.Lid = AllocateMemory(SizeOf(Lid)) : InitializeStructure(*NewObject, Lid) : *NewObject\Privat_Lid_Close=@Lid_Close() : *NewObject\QBLX_FreeObject=@Lid_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure Lid_Close(*This.Lid)
  EndProcedure
  DisableDebugger : Procedure Lid_QBLX_FreeObject(*This.Lid) : ClearStructure(*This, Lid) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
