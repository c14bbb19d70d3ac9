CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False : Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf : Prototype Base_Area(*This) : Declare Base_Area(*This) : Prototype Base_QBLX_FreeObject(*This) : Declare Base_QBLX_FreeObject(*This) : Structure Base
   
  Area.Base_Area : Privat_Base_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Base_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Base_QBLX_NewObject() : Protected *NewObject.Base = AllocateMemory(SizeOf(Base)) : InitializeStructure(*NewObject, Base) : *NewObject\QBLX_FreeObject=@Base_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : DisableDebugger : Procedure Base_QBLX_FreeObject(*This.Base) : ClearStructure(*This, Base) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
Prototype Leaf_Grow(*This) : Declare Leaf_Grow(*This) : Prototype Leaf_QBLX_FreeObject(*This) : Declare Leaf_QBLX_FreeObject(*This) : Structure Leaf  
   Area.Base_Area : Privat_Base_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Leaf_QBLX_FreeObject : Grow.Leaf_Grow : Privat_Leaf_x64_Bug_QBLX_Workaround$[0] : EndStructure : DisableDebugger : Procedure Leaf_QBLX_NewObject() : Protected *NewObject.Leaf = AllocateMemory(SizeOf(Leaf)) : InitializeStructure(*NewObject, Leaf) : *NewObject\QBLX_FreeObject=@Leaf_QBLX_FreeObject() : *NewObject\Grow=@Leaf_Grow() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure Leaf_Grow(*This.Leaf)
    .
    .
  EndProcedure
  DisableDebugger : Procedure Leaf_QBLX_FreeObject(*This.Leaf) : ClearStructure(*This, Leaf) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
Prototype Orphan_Init(*This, x.i) : Declare Orphan_Init(*This, x.i) : Prototype Orphan_QBLX_FreeObject(*This) : Declare Orphan_QBLX_FreeObject(*This) : Structure Orphan
   Init.Orphan_Init : Privat_Orphan_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Orphan_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Orphan_QBLX_NewObject(x.i) : Protected *NewObject.Orphan = AllocateMemory(SizeOf(Orphan)) : InitializeStructure(*NewObject, Orphan) : *NewObject\Init=@Orphan_Init() : *NewObject\QBLX_FreeObject=@Orphan_QBLX_FreeObject() : *NewObject\Init(*NewObject, x.i) : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure Orphan_Init(*This.Orphan, x.i)
    .
  EndProcedure
  DisableDebugger : Procedure Orphan_QBLX_FreeObject(*This.Orphan) : ClearStructure(*This, Orphan) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
*b.Base = @Base_Area()
*l.Leaf = @Base_Area()
*x = .
*y = . Leaf
*z = ..
Debug @Base_Area()
