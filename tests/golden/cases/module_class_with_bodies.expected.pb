CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False : Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf : ; Method bodies inside DeclareModule are refused at the Class line
DeclareModule Geo
  Prototype Point_Twice(*This) : Declare Point_Twice(*This) : Prototype Point_QBLX_FreeObject(*This) : Declare Point_QBLX_FreeObject(*This) : Structure Point
     
     x.i : Twice.Point_Twice : Privat_Point_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Point_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Point_QBLX_NewObject() : Protected *NewObject.Point = AllocateMemory(SizeOf(Point)) : InitializeStructure(*NewObject, Point) : *NewObject\Twice=@Point_Twice() : *NewObject\QBLX_FreeObject=@Point_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure Point_Twice(*This.Point)
      ProcedureReturn *This\x * 2
    EndProcedure
    DisableDebugger : Procedure Point_QBLX_FreeObject(*This.Point) : ClearStructure(*This, Point) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
EndDeclareModule

Module Geo
EndModule
