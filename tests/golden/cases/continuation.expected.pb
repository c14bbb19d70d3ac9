CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False : Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf : Prototype Rect_Init(*This, w.i,                      h.i) : Declare Rect_Init(*This, w.i,                      h.i) : Prototype Rect_QBLX_FreeObject(*This) : Declare Rect_QBLX_FreeObject(*This) : Structure Rect
   Init.Rect_Init : Privat_Rect_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Rect_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Rect_QBLX_NewObject(w.i,                      h.i) : Protected *NewObject.Rect = AllocateMemory(SizeOf(Rect)) : InitializeStructure(*NewObject, Rect) : *NewObject\Init=@Rect_Init() : *NewObject\QBLX_FreeObject=@Rect_QBLX_FreeObject() : *NewObject\Init(*NewObject, w.i, h.i) : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure Rect_Init(*This.Rect, w.i,                      h.i)

  EndProcedure
  DisableDebugger : Procedure Rect_QBLX_FreeObject(*This.Rect) : ClearStructure(*This, Rect) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
*r.Rect = Rect_QBLX_NewObject(10,                          20)   ; width
; height
Debug "a" + _
