CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False : Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf :  Prototype Logger_Init(*This, prefix.s) : Declare Logger_Init(*This, prefix.s) : Prototype Logger_Log(*This, text.s) : Declare Logger_Log(*This, text.s) : Prototype Logger_Release(*This) : Declare Logger_Release(*This) : Prototype Logger_QBLX_FreeObject(*This) : Declare Logger_QBLX_FreeObject(*This) : Structure Logger
  
   Privat_Logger_Lines.i : Init.Logger_Init : Log.Logger_Log : Release.Logger_Release : Privat_Logger_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Logger_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Logger_QBLX_NewObject(prefix.s) : Static *NewObject.Logger : If *NewObject = 0 : *NewObject = AllocateMemory(SizeOf(Logger)) : InitializeStructure(*NewObject, Logger) : *NewObject\Init=@Logger_Init() : *NewObject\Log=@Logger_Log() : *NewObject\Release=@Logger_Release() : *NewObject\QBLX_FreeObject=@Logger_QBLX_FreeObject() : *NewObject\Init(*NewObject, prefix.s) : EndIf : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure Logger_Init(*This.Logger, prefix.s)
    *This\Privat_Logger_Lines = 0
  EndProcedure
   Procedure Logger_Log(*This.Logger, text.s)
    *This\Privat_Logger_Lines + 1
    Debug text
  EndProcedure
   Procedure Logger_Release(*This.Logger)
    Debug "never called for a singleton"
  EndProcedure
  DisableDebugger : Procedure Logger_QBLX_FreeObject(*This.Logger) : ProcedureReturn *This : EndProcedure : EnableDebugger : 
*log.Logger = Logger_QBLX_NewObject("app")
*log\Log(*log, "started")
*same.Logger = Logger_QBLX_NewObject("ignored")
*log = *log\QBLX_FreeObject(*log)
