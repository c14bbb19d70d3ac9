CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False : Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf : Prototype.s Leaf_Name(*This) : Declare.s Leaf_Name(*This) : Prototype Leaf_QBLX_FreeObject(*This) : Declare Leaf_QBLX_FreeObject(*This) : Structure Leaf
   Name.Leaf_Name : Privat_Leaf_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Leaf_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Leaf_QBLX_NewObject() : Protected *NewObject.Leaf = AllocateMemory(SizeOf(Leaf)) : InitializeStructure(*NewObject, Leaf) : *NewObject\Name=@Leaf_Name() : *NewObject\QBLX_FreeObject=@Leaf_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure.s Leaf_Name(*This.Leaf)
    ProcedureReturn "leaf"
  EndProcedure
  DisableDebugger : Procedure Leaf_QBLX_FreeObject(*This.Leaf) : ClearStructure(*This, Leaf) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
Prototype.i Knot_A(*This) : Declare.i Knot_A(*This) : Prototype.i Knot_Add(*This, a.i, b.i) : Declare.i Knot_Add(*This, a.i, b.i) : Prototype Knot_Show(*This) : Declare Knot_Show(*This) : Prototype Knot_QBLX_FreeObject(*This) : Declare Knot_QBLX_FreeObject(*This) : Structure Knot
   
   
   v.s : *child.Leaf : A.Knot_A : Add.Knot_Add : Show.Knot_Show : Privat_Knot_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Knot_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Knot_QBLX_NewObject() : Protected *NewObject.Knot = AllocateMemory(SizeOf(Knot)) : InitializeStructure(*NewObject, Knot) : *NewObject\v="k" : *NewObject\A=@Knot_A() : *NewObject\Add=@Knot_Add() : *NewObject\Show=@Knot_Show() : *NewObject\QBLX_FreeObject=@Knot_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure.i Knot_A(*This.Knot)
    ProcedureReturn 7
  EndProcedure
   Procedure.i Knot_Add(*This.Knot, a.i, b.i)
    ProcedureReturn a + b
  EndProcedure
   Procedure Knot_Show(*This.Knot)
    With *This
      Debug \v + Str(\A(*This))
    EndWith
  EndProcedure
  DisableDebugger : Procedure Knot_QBLX_FreeObject(*This.Knot) : ClearStructure(*This, Knot) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
Define *k.Knot = Knot_QBLX_NewObject()
Define x.s
With *k
  Debug \v + Str(\A(*k))
  x = Str(\A(*k))
  x = UCase(\child\Name(*k\child))
  x = Str(Len(Str(\Add(*k, 1, \A(*k)))))
  Debug \A(*k)
  If \A(*k) > 3 And Str(\Add(*k, 2, 3)) = "5" : x = Str(\A(*k)) : EndIf
EndWith
