CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False : Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf : IncludeFile "object_scopes\globals_QBLX_INCLUDE.pbi"
Prototype Point_Show(*This) : Declare Point_Show(*This) : Prototype Point_QBLX_FreeObject(*This) : Declare Point_QBLX_FreeObject(*This) : Structure Point
   
   x.i : Show.Point_Show : Privat_Point_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Point_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Point_QBLX_NewObject() : Protected *NewObject.Point = AllocateMemory(SizeOf(Point)) : InitializeStructure(*NewObject, Point) : *NewObject\Show=@Point_Show() : *NewObject\QBLX_FreeObject=@Point_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure Point_Show(*This.Point)
  EndProcedure
  DisableDebugger : Procedure Point_QBLX_FreeObject(*This.Point) : ClearStructure(*This, Point) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
Procedure First()
  Protected *p.Point = Point_QBLX_NewObject()
  *p\Show(*p)
EndProcedure
Procedure Second()
  *p\Show()
  Protected *p.Shape = Shape_QBLX_NewObject()
  *p\Draw(*p)
EndProcedure
*g\Draw(*g)
*local\Draw(*local)
Define *top.Point
*top\Show(*top)
Procedure Third()
  *top\Show()
EndProcedure
