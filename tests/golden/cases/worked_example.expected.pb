CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False : Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf : Prototype.d Shape_Area(*This) : Declare.d Shape_Area(*This) : Prototype Shape_Describe(*This) : Declare Shape_Describe(*This) : Prototype Shape_QBLX_FreeObject(*This) : Declare Shape_QBLX_FreeObject(*This) : Structure Shape
   
  Area.Shape_Area : Privat_Shape_Describe.Shape_Describe : Privat_Shape_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Shape_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Shape_QBLX_NewObject() : Protected *NewObject.Shape = AllocateMemory(SizeOf(Shape)) : InitializeStructure(*NewObject, Shape) : *NewObject\Privat_Shape_Describe=@Shape_Describe() : *NewObject\QBLX_FreeObject=@Shape_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure Shape_Describe(*This.Shape)
    Debug 1
  EndProcedure
  DisableDebugger : Procedure Shape_QBLX_FreeObject(*This.Shape) : ClearStructure(*This, Shape) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
Prototype.d Circle_Area(*This) : Declare.d Circle_Area(*This) : Prototype Circle_Grow(*This, f.d) : Declare Circle_Grow(*This, f.d) : Prototype Circle_QBLX_FreeObject(*This) : Declare Circle_QBLX_FreeObject(*This) : Structure Circle  
  
   Area.Circle_Area : Privat_Shape_Describe.Shape_Describe : Privat_Shape_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Circle_QBLX_FreeObject : Privat_Circle_radius.d : Grow.Circle_Grow : Privat_Circle_x64_Bug_QBLX_Workaround$[0] : EndStructure : DisableDebugger : Procedure Circle_QBLX_NewObject() : Protected *NewObject.Circle = AllocateMemory(SizeOf(Circle)) : InitializeStructure(*NewObject, Circle) : *NewObject\Area=@Circle_Area() : *NewObject\Privat_Shape_Describe=@Shape_Describe() : *NewObject\QBLX_FreeObject=@Circle_QBLX_FreeObject() : *NewObject\Privat_Circle_radius=1.5 : *NewObject\Grow=@Circle_Grow() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure.d Circle_Area(*This.Circle)
    ProcedureReturn 3.14 * *This\Privat_Circle_radius * *This\Privat_Circle_radius
  EndProcedure
   Procedure Circle_Grow(*This.Circle, f.d)
    *This\Privat_Circle_radius = *This\Privat_Circle_radius * f
    Shape_Describe(*This)
  EndProcedure
  DisableDebugger : Procedure Circle_QBLX_FreeObject(*This.Circle) : ClearStructure(*This, Circle) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
*c.Circle = Circle_QBLX_NewObject()
Debug *c\Area(*c)
*c\Grow(*c, 2)
*c = *c\QBLX_FreeObject(*c)
