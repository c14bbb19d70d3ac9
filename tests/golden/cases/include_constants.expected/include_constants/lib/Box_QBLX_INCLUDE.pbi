XIncludeFile #PB_Compiler_FilePath + "Lid_QBLX_INCLUDE.pbi"
Prototype Box_Open(*This) : Declare Box_Open(*This) : Prototype Box_QBLX_FreeObject(*This) : Declare Box_QBLX_FreeObject(*This) : Structure Box
  Privat_Box_Open.Box_Open : Privat_Box_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Box_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Box_QBLX_NewObject() : Protected *NewObject.Box = AllocateMemory(SizeOf(Box)) : InitializeStructure(*NewObject, Box) : *NewObject\Privat_Box_Open=@Box_Open() : *NewObject\QBLX_FreeObject=@Box_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure Box_Open(*This.Box)
  EndProcedure
  DisableDebugger : Procedure Box_QBLX_FreeObject(*This.Box) : ClearStructure(*This, Box) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
