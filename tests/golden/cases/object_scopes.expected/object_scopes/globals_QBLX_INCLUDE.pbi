Prototype Shape_Draw(*This) : Declare Shape_Draw(*This) : Prototype Shape_QBLX_FreeObject(*This) : Declare Shape_QBLX_FreeObject(*This) : Structure Shape
   Draw.Shape_Draw : Privat_Shape_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Shape_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Shape_QBLX_NewObject() : Protected *NewObject.Shape = AllocateMemory(SizeOf(Shape)) : InitializeStructure(*NewObject, Shape) : *NewObject\Draw=@Shape_Draw() : *NewObject\QBLX_FreeObject=@Shape_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure Shape_Draw(*This.Shape)
  EndProcedure
  DisableDebugger : Procedure Shape_QBLX_FreeObject(*This.Shape) : ClearStructure(*This, Shape) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
Global *g.Shape = Shape_QBLX_NewObject()
Define *local.Shape = Shape_QBLX_NewObject()
