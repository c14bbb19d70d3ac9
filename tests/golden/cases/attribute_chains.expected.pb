CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False : Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf : Prototype Node_Draw(*This) : Declare Node_Draw(*This) : Prototype Node_QBLX_FreeObject(*This) : Declare Node_QBLX_FreeObject(*This) : Structure Node
   
   
   *next.Node : Value.i : Draw.Node_Draw : Privat_Node_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Node_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Node_QBLX_NewObject() : Protected *NewObject.Node = AllocateMemory(SizeOf(Node)) : InitializeStructure(*NewObject, Node) : *NewObject\Draw=@Node_Draw() : *NewObject\QBLX_FreeObject=@Node_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure Node_Draw(*This.Node)
  EndProcedure
  DisableDebugger : Procedure Node_QBLX_FreeObject(*This.Node) : ClearStructure(*This, Node) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
Prototype Tree_QBLX_FreeObject(*This) : Declare Tree_QBLX_FreeObject(*This) : Structure Tree
   
   
  *root.Node : Array *kids.Node(4) : Privat_Tree_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Tree_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Tree_QBLX_NewObject() : Protected *NewObject.Tree = AllocateMemory(SizeOf(Tree)) : InitializeStructure(*NewObject, Tree) : *NewObject\QBLX_FreeObject=@Tree_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : DisableDebugger : Procedure Tree_QBLX_FreeObject(*This.Tree) : ClearStructure(*This, Tree) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
*t.Tree = Tree_QBLX_NewObject()
*t\root\Draw(*t\root)
*t\root\next\next\Draw(*t\root\next\next)
*t\root\Value = 1
Dim *list.Node(3)
*list(1)\Draw(*list(1))
*t\root\next = *t\root\next\QBLX_FreeObject(*t\root\next)
*list(2) = *list(2)\QBLX_FreeObject(*list(2))
*c = *c\QBLX_FreeObject(*c)
