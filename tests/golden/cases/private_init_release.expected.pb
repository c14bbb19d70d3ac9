CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False : Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf : Prototype Session_Init(*This, user.s) : Declare Session_Init(*This, user.s) : Prototype Session_release(*This) : Declare Session_release(*This) : Prototype Session_QBLX_FreeObject(*This) : Declare Session_QBLX_FreeObject(*This) : Structure Session
   Privat_Session_Init.Session_Init : release.Session_release : Privat_Session_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Session_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Session_QBLX_NewObject() : Protected *NewObject.Session = AllocateMemory(SizeOf(Session)) : InitializeStructure(*NewObject, Session) : *NewObject\Privat_Session_Init=@Session_Init() : *NewObject\release=@Session_release() : *NewObject\QBLX_FreeObject=@Session_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure Session_Init(*This.Session, user.s)
  EndProcedure
   Procedure Session_release(*This.Session)
    Debug "closing"
  EndProcedure
  DisableDebugger : Procedure Session_QBLX_FreeObject(*This.Session) : *This\Release(*This) : ClearStructure(*This, Session) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
Prototype Plain_Helper(*This) : Declare Plain_Helper(*This) : Prototype Plain_QBLX_FreeObject(*This) : Declare Plain_QBLX_FreeObject(*This) : Structure Plain
   Protect_Helper.Plain_Helper : Privat_Plain_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Plain_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Plain_QBLX_NewObject() : Protected *NewObject.Plain = AllocateMemory(SizeOf(Plain)) : InitializeStructure(*NewObject, Plain) : *NewObject\Protect_Helper=@Plain_Helper() : *NewObject\QBLX_FreeObject=@Plain_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure Plain_Helper(*This.Plain)
  EndProcedure
  DisableDebugger : Procedure Plain_QBLX_FreeObject(*This.Plain) : ClearStructure(*This, Plain) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
*s.Session = Session_QBLX_NewObject()
*s = *s\QBLX_FreeObject(*s)
*p.Plain = Plain_QBLX_NewObject()
